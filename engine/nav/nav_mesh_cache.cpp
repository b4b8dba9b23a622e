// The nav mesh cache's file: magic "twNM", format version, key, mesh size, mesh bytes, and the
// checksum of all of that. Depends on the standard library.
#include "engine/nav/nav_mesh_cache.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace tw {

namespace fs = std::filesystem;

namespace {

// Keeps each mesh as one checksummed file named after its 64-bit key. store() assembles the whole
// file in memory, writes it under a temporary name, renames it and then trims the folder; load()
// reads the file whole and hands out the mesh bytes only after every check has passed. Numbers are
// raw copies in the machine's byte order, so the offsets 4, 8 and 16 in load() must follow the
// order of the put() calls in store().
constexpr std::array<char, 4> kMagic = {'t', 'w', 'N', 'M'};
// Magic, version, key, size.
constexpr std::size_t kHeaderSize = 4 + 4 + 8 + 8;
// A single-tile mesh of a very large level is a few megabytes; anything past this is not ours.
constexpr std::uint64_t kMaxMeshBytes = 256ull << 20;

template <class T>
void put(std::vector<unsigned char>& out, const T& value) {
  const std::size_t at = out.size();
  out.resize(at + sizeof value);
  std::memcpy(out.data() + at, &value, sizeof value);
}

// Copies because `at` may be unaligned for T; it checks no bounds, so the caller must have checked
// the size first.
template <class T>
T get(const std::vector<unsigned char>& in, std::size_t at) {
  T value;
  std::memcpy(&value, in.data() + at, sizeof value);
  return value;
}

std::uint64_t checksumOf(const unsigned char* bytes, std::size_t size) {
  NavHash h;
  h.add(bytes, size);
  return h.value();
}

}  // namespace

// The state carries on between calls: adding bytes in pieces gives the same hash as adding them at
// once, but another order gives another key.
void NavHash::add(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    hash_ ^= p[i];
    hash_ *= 0x100000001b3ull;
  }
}

fs::path NavMeshCache::defaultDir() {
  const fs::path relative = fs::path("thumbworks") / "navmesh";
  // The XDG rules ignore a relative XDG_CACHE_HOME.
  if (const char* cacheHome = std::getenv("XDG_CACHE_HOME");
      cacheHome && *cacheHome && fs::path(cacheHome).is_absolute())
    return fs::path(cacheHome) / relative;
  const char* home = std::getenv("HOME");
  // The empty path makes load() and store() return early.
  if (!home || !*home) return {};
  return fs::path(home) / ".cache" / relative;
}

fs::path NavMeshCache::fileFor(std::uint64_t key) const {
  // 16 hex digits, 8 characters of suffix and the terminator need 25 bytes.
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(key));
  return dir_ / name;
}

std::optional<std::vector<unsigned char>> NavMeshCache::load(std::uint64_t key) const {
  if (dir_.empty()) return std::nullopt;
  std::ifstream in(fileFor(key), std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // At least 32 bytes, which keeps the fixed header reads below in bounds.
  if (file.size() < kHeaderSize + 8) return std::nullopt;
  if (std::memcmp(file.data(), kMagic.data(), kMagic.size()) != 0) return std::nullopt;
  if (get<std::uint32_t>(file, 4) != kFormatVersion || get<std::uint64_t>(file, 8) != key)
    return std::nullopt;
  const auto size = get<std::uint64_t>(file, 16);
  // The limit is tested before the sum, so a corrupt size cannot wrap it. A 100-byte mesh needs a
  // file of exactly 132 bytes.
  if (size == 0 || size > kMaxMeshBytes || file.size() != kHeaderSize + size + 8) return std::nullopt;
  if (get<std::uint64_t>(file, kHeaderSize + size) != checksumOf(file.data(), kHeaderSize + size))
    return std::nullopt;
  return std::vector<unsigned char>(file.begin() + kHeaderSize,
                                    file.begin() + static_cast<long>(kHeaderSize + size));
}

bool NavMeshCache::store(std::uint64_t key, const std::vector<unsigned char>& mesh) const {
  if (dir_.empty() || mesh.empty()) return false;
  std::error_code error;
  fs::create_directories(dir_, error);
  if (error) return false;
  std::vector<unsigned char> file(kMagic.begin(), kMagic.end());
  put(file, kFormatVersion);
  put(file, key);
  put(file, static_cast<std::uint64_t>(mesh.size()));
  file.insert(file.end(), mesh.begin(), mesh.end());
  // The checksum is computed before put() grows the vector, so it covers header and mesh but not
  // itself.
  put(file, checksumOf(file.data(), file.size()));

  // Named after the process, so two games storing the same mesh never write into one file.
  const fs::path target = fileFor(key);
  const fs::path temporary = target.string() + ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // Closing flushes the buffer, so a late write error shows in the test below, as does a failed
    // open.
    out.close();
    if (!out) {
      fs::remove(temporary, error);
      return false;
    }
  }
  fs::rename(temporary, target, error);
  if (error) {
    fs::remove(temporary, error);
    return false;
  }
  trim();
  return true;
}

void NavMeshCache::trim() const {
  std::error_code error;
  std::vector<std::pair<fs::file_time_type, fs::path>> files;
  for (const auto& entry : fs::directory_iterator(dir_, error)) {
    // Also skips temporary files, whose extension starts with ".tmp-".
    if (entry.path().extension() != ".navmesh") continue;
    files.emplace_back(entry.last_write_time(error), entry.path());
  }
  if (files.size() <= kMaxFiles) return;
  std::sort(files.begin(), files.end());
  // Oldest come first after the sort: with 35 files, indexes 0 to 2 go and the newest 32 stay.
  for (std::size_t i = 0; i + kMaxFiles < files.size(); ++i) fs::remove(files[i].second, error);
}

}  // namespace tw
