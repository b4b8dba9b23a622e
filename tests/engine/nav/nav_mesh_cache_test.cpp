// Baked nav meshes: a level whose floors and blockers were built before reads its mesh back and
// walks exactly as a built one; a changed level, or a damaged, truncated, foreign or stale file,
// is built again and the file replaced.
#include "engine/nav/nav_mesh_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/nav/nav.h"
#include "engine/world/world.h"

namespace tw::testing {
namespace {

namespace fs = std::filesystem;
using Source = NavService::MeshSource;

// Each test works in a temporary folder of its own, which is deleted at the end. A Level builds
// the same small world in its constructor, and its service then tells whether the mesh was built
// or read from the cache. Tests create several levels over one folder, altering the crate or the
// stored file in between, and compare what walks() returns to prove that the meshes answer alike.
// The last tests use the cache class directly, without any world.
struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "tw-navcache-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so it needs a writable buffer,
    // and the path may be taken from it only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
  }
  ~ScratchDir() {
    // The overload with an error code reports failure without throwing, which matters in a
    // destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

// A small level of its own world: a floor, a wall with a gap and a turned crate.
struct Level {
  World world;
  NavService& nav = world.ensureService<NavService>();

  // The folder must be set before rebuild(), which reads or builds the mesh. An empty path leaves
  // the level without a cache, and another crateX gives a different mesh.
  Level(const fs::path& cacheDir, float crateX = 3.0f) {
    nav.setMeshCacheDir(cacheDir);
    box<NavSurface>({0, -0.05f, 0}, {16, 0.1f, 16});
    box<NavBlocker>({-3, 0.5f, 0}, {6, 1, 0.4f});
    box<NavBlocker>({crateX, 0.5f, 3}, {1.2f, 1, 1.2f}, 30);
    nav.rebuild();
  }
  template <class T>
  void box(glm::vec3 at, glm::vec3 size, float yaw = 0) {
    GameObject& o = world.createObject("Box");
    o.setPosition(at);
    o.setEulerAngles({0, yaw, 0});
    o.addComponent<T>().size = size;
  }
  // Paths between points of a grid and the mesh points nearest to them, every float as it is.
  std::vector<glm::vec3> walks() {
    std::vector<glm::vec3> out;
    for (float x = -7; x <= 7; x += 3.5f)
      for (float z = -7; z <= 7; z += 3.5f) {
        for (glm::vec3 c : nav.findPath({-6, 0, -6}, {x, 0, z})) out.push_back(c);
        if (auto p = nav.samplePosition({x, 0.3f, z}, 2)) out.push_back(*p);
      }
    // Fills all three components with the polygon count, so one comparison of the lists covers it
    // too.
    out.emplace_back(static_cast<float>(nav.polygonCount()));
    return out;
  }
};

// Directory order is unspecified, so callers rely only on the number of files or on there being a
// single one.
std::vector<fs::path> meshFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".navmesh") files.push_back(e.path());
  return files;
}

std::vector<char> bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// next level opens it.
void writeBytes(const fs::path& file, const std::vector<char>& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(NavMeshCache, aLevelBuiltBeforeReadsItsMeshBackAndWalksExactlyAsTheBuiltOne) {
  ScratchDir dir;
  Level built(dir.path);
  ASSERT_EQ(built.nav.meshSource(), Source::Built);
  ASSERT_EQ(meshFiles(dir.path).size(), 1u);
  Level loaded(dir.path);
  EXPECT_EQ(loaded.nav.meshSource(), Source::Cache);
  Level uncached(fs::path{});
  EXPECT_EQ(uncached.nav.meshSource(), Source::Built);
  const auto walks = built.walks();
  // The 5 by 5 grid gives at most 25 sampled points and one count, 26 in all, so passing 30 needs
  // corners from real paths.
  ASSERT_GT(walks.size(), 30u);
  EXPECT_EQ(loaded.walks(), walks);
  EXPECT_EQ(uncached.walks(), walks);
}

TEST(NavMeshCache, aMovedBlockerIsAnotherMeshAndIsBuilt) {
  ScratchDir dir;
  Level before(dir.path);
  Level moved(dir.path, 3.5f);
  EXPECT_EQ(moved.nav.meshSource(), Source::Built);
  // The moved crate leads to a second file beside the first, which stays in place.
  EXPECT_EQ(meshFiles(dir.path).size(), 2u);
  EXPECT_NE(moved.walks(), before.walks());
  EXPECT_EQ(Level(dir.path, 3.5f).nav.meshSource(), Source::Cache);
}

// The function edits the file's bytes in place; the second argument is an intact file of another
// level, for damage that swaps whole contents.
struct Damage {
  const char* name;
  void (*apply)(std::vector<char>& bytes, const std::vector<char>& otherFile);
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedCacheFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedCacheFile, isNeverTrustedTheMeshIsBuiltAndTheFileReplaced) {
  ScratchDir dir;
  ScratchDir otherDir;
  // This level and the next one are temporaries, gone at the end of their statements; only their
  // files are needed later.
  const auto walks = Level(dir.path).walks();
  Level(otherDir.path, 3.5f);
  const fs::path file = meshFiles(dir.path).at(0);
  const std::vector<char> good = bytesOf(file);
  std::vector<char> bad = good;
  GetParam().apply(bad, bytesOf(meshFiles(otherDir.path).at(0)));
  writeBytes(file, bad);

  Level again(dir.path);
  EXPECT_EQ(again.nav.meshSource(), Source::Built);
  EXPECT_EQ(again.walks(), walks);
  // Compared byte for byte, which also requires that building the same level twice writes
  // identical files.
  EXPECT_EQ(bytesOf(file), good) << "the rebuilt mesh replaces the bad file";
  EXPECT_EQ(Level(dir.path).nav.meshSource(), Source::Cache);
}

// Offsets as the file lays them out: magic 0, version 4, key 8, size 16, mesh 24, checksum last.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedCacheFile,
    ::testing::Values(
        Damage{"empty", [](std::vector<char>& b, const std::vector<char>&) { b.clear(); }},
        Damage{"truncated", [](std::vector<char>& b, const std::vector<char>&) { b.resize(b.size() / 2); }},
        Damage{"one mesh byte flipped",
               [](std::vector<char>& b, const std::vector<char>&) { b[b.size() / 2] ^= 0x10; }},
        Damage{"checksum flipped", [](std::vector<char>& b, const std::vector<char>&) { b.back() ^= 1; }},
        Damage{"another format version",
               [](std::vector<char>& b,
                  const std::vector<char>&) { b[4] = static_cast<char>(NavMeshCache::kFormatVersion + 1); }},
        Damage{"not a cache file", [](std::vector<char>& b, const std::vector<char>&) { b[0] = 'X'; }},
        Damage{"a whole file of another level under this one's name",
               [](std::vector<char>& b, const std::vector<char>& other) { b = other; }},
        Damage{"bytes appended", [](std::vector<char>& b, const std::vector<char>&) { b.push_back(0); }}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "not a cache
      // file" becomes "not_a_cache_file". The cast is needed because isalnum is undefined for
      // negative char values.
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(NavMeshCache, storesAndLoadsBytesUnderTheirKeyOnly) {
  ScratchDir dir;
  // Neither folder exists yet, so a successful store also shows that missing parents are created.
  const NavMeshCache cache(dir.path / "nested" / "folder");
  const std::vector<unsigned char> mesh = {1, 2, 3, 250};
  ASSERT_TRUE(cache.store(42, mesh));
  EXPECT_EQ(cache.load(42), mesh);
  EXPECT_EQ(cache.load(43), std::nullopt);
  // A cache without a folder refuses to store and finds nothing, and does not treat either as an
  // exception.
  EXPECT_FALSE(NavMeshCache().store(42, mesh));
  EXPECT_EQ(NavMeshCache().load(42), std::nullopt);
}

TEST(NavMeshCache, keepsTheNewestFilesOnly) {
  ScratchDir dir;
  const NavMeshCache cache(dir.path);
  // Five files more than the limit are stored, so storing must also remove some. The bytes need
  // not form a mesh, since the cache does not interpret them.
  for (std::uint64_t key = 0; key < NavMeshCache::kMaxFiles + 5; ++key) cache.store(key, {1, 2, 3});
  EXPECT_EQ(meshFiles(dir.path).size(), NavMeshCache::kMaxFiles);
}

TEST(NavMeshCache, defaultsToTheUsersCacheFolder) {
  const char* saved = std::getenv("XDG_CACHE_HOME");
  // Copied because the pointer from getenv may no longer be valid once setenv changes the
  // variable.
  const std::string keep = saved ? saved : "";
  setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
  EXPECT_EQ(NavMeshCache::defaultDir(), fs::path("/somewhere/cache/thumbworks/navmesh"));
  // A relative value is ignored in favour of the folder under HOME.
  setenv("XDG_CACHE_HOME", "relative", 1);
  EXPECT_EQ(NavMeshCache::defaultDir(), fs::path(std::getenv("HOME")) / ".cache/thumbworks/navmesh");
  // A variable that was unset is unset again and not left empty. The checks above are EXPECTs, so
  // this restoring is reached even when one fails.
  if (saved)
    setenv("XDG_CACHE_HOME", keep.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
}

}  // namespace
}  // namespace tw::testing
