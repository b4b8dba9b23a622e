// The content root and the controller cache. Both are process-wide; a mutex keeps them sound
// should a tool load content from another thread.
#include "engine/anim/controller_library.h"

#include <map>
#include <mutex>

#include "engine/scene/json_file.h"

namespace tw {
namespace {

// Turns a controller path into a parsed controller that its users share. loadContentController
// applies the confinement rule, then loadController resolves the path against the root and parses
// the file only when the cache has no entry for it. Entries are keyed by resolved path, so
// changing the root leaves old ones in place. A failed load throws ControllerError and caches
// nothing, so the next call reads the file again.
struct Library {
  std::mutex mutex;
  std::filesystem::path root;
  bool confined = false;
  std::map<std::string, std::shared_ptr<const AnimationController>, std::less<>> cache;
};

Library& library() {
  static Library instance;
  return instance;
}

std::filesystem::path resolve(std::string_view path, const std::filesystem::path& root) {
  std::filesystem::path p{std::string(path)};
  // Normalizing gives "a/../b.json" and "b.json" the same cache key. An absolute path ignores the
  // root.
  if (p.is_absolute() || root.empty()) return p.lexically_normal();
  return (root / p).lexically_normal();
}

}  // namespace

void setAnimationContentRoot(std::filesystem::path root) {
  Library& lib = library();
  std::lock_guard lock(lib.mutex);
  lib.root = std::move(root);
}

std::filesystem::path animationContentRoot() {
  Library& lib = library();
  std::lock_guard lock(lib.mutex);
  return lib.root;
}

AnimationController readControllerFile(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::error_code ec;
  // The error_code overload reports a failed query as false instead of throwing filesystem_error,
  // which callers catching ControllerError would miss.
  if (!std::filesystem::exists(file, ec)) throw ControllerError(name, {"no such file"});
  std::string error;
  const std::optional<Json> doc = readJsonFile(file, JsonLimits{}, error);
  if (!doc) throw ControllerError(name, {error});
  return AnimationController::parse(*doc, name);
}

std::shared_ptr<const AnimationController> loadController(std::string_view path) {
  if (path.empty()) throw ControllerError("(no file)", {"no controller file given"});
  Library& lib = library();
  std::filesystem::path file;
  {
    std::lock_guard lock(lib.mutex);
    file = resolve(path, lib.root);
    if (auto it = lib.cache.find(file.string()); it != lib.cache.end()) return it->second;
  }
  // Parsed outside the lock: a slow disk must not hold up other lookups. Two threads racing on
  // one file both parse it and the first to finish is kept.
  auto parsed = std::make_shared<const AnimationController>(readControllerFile(file));
  std::lock_guard lock(lib.mutex);
  return lib.cache.emplace(file.string(), std::move(parsed)).first->second;
}

void confineAnimationContent(bool confined) {
  Library& lib = library();
  std::lock_guard lock(lib.mutex);
  lib.confined = confined;
}

std::shared_ptr<const AnimationController> loadContentController(std::string_view path) {
  bool confined = false;
  {
    // This lock must end before loadController takes the same non-recursive mutex.
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    confined = lib.confined;
  }
  if (confined) {
    const std::filesystem::path p = std::filesystem::path(std::string(path)).lexically_normal();
    // Normalizing moves any surplus ".." to the front, so the first element decides: "a/../../b"
    // becomes "../b" and is refused, "a/../b" becomes "b" and passes.
    const bool escapes = !p.empty() && *p.begin() == "..";
    if (p.is_absolute() || p.has_root_name() || escapes)
      throw ControllerError(std::string(path), {"must be a path inside the content folder"});
  }
  return loadController(path);
}

void clearControllerCache() {
  Library& lib = library();
  std::lock_guard lock(lib.mutex);
  // Controllers still held through a shared_ptr stay alive; only later loads parse again.
  lib.cache.clear();
}

}  // namespace tw
