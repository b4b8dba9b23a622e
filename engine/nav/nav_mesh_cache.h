// Baked nav meshes: the bytes of a built mesh, kept in a cache folder under the hash of the floors,
// blockers and settings it was built from, so a level loads its mesh instead of building it again.
//
// A file is used only when it is exactly what this build wrote for that hash: its format version,
// its hash and a checksum over everything in it must match, else it is ignored (and replaced by
// the next store). Writes go to a temporary file renamed into place, so a reader never sees half a
// file, even with several games sharing the folder. Nothing here fails a load: an unreadable or
// unwritable folder only means building. Depends on the standard library alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tw {

// FNV-1a, 64 bits: the key of a mesh's inputs and the checksum of a cache file.
class NavHash {
 public:
  void add(const void* bytes, std::size_t size);
  template <class T>
  void addValue(const T& value) {
    add(&value, sizeof value);
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

class NavMeshCache {
 public:
  // Raised whenever the mesh a build makes from the same inputs could change (the build's
  // parameters, the Recast or Detour version, the file layout): old files are then never used.
  static constexpr std::uint32_t kFormatVersion = 1;
  // Files kept in the folder; the least recently written go first.
  static constexpr std::size_t kMaxFiles = 32;

  // No folder: nothing is cached.
  NavMeshCache() = default;
  explicit NavMeshCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

  // $XDG_CACHE_HOME/thumbworks/navmesh when that is an absolute path, else
  // $HOME/.cache/thumbworks/navmesh; empty (no caching) without a home folder.
  static std::filesystem::path defaultDir();

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path fileFor(std::uint64_t key) const;
  // The mesh bytes stored under `key`, or nothing when there are none or the file is damaged,
  // of another format version or of another key.
  std::optional<std::vector<unsigned char>> load(std::uint64_t key) const;
  // False when the folder or the file cannot be written (the mesh is then simply built again).
  bool store(std::uint64_t key, const std::vector<unsigned char>& mesh) const;

 private:
  void trim() const;
  std::filesystem::path dir_;
};

}  // namespace tw
