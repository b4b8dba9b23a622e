// Building object trees from scene and template files.
#include "engine/scene/scene_loader.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/reflect/field_traits.h"
#include "engine/scene/json_file.h"
#include "engine/world/type_info.h"
#include "engine/world/world.h"

namespace tw {

namespace fs = std::filesystem;

namespace {

std::string joinProblems(const std::vector<std::string>& problems) {
  std::string out;
  for (const auto& p : problems) out += (out.empty() ? "" : "\n") + p;
  return out;
}

constexpr int kMaxTemplateDepth = 16;
// Limits that keep a hostile file from exhausting the stack, the memory or the patience of the
// checker. The template depth alone limits nesting, not copies: a template that includes itself
// twice would make 2^16 copies, so the objects of one build are counted too. A shipped level
// has one to two thousand objects and is nested about a dozen deep; the staff benchmark's forty
// wards of a first-aid room come to about 25,000.
constexpr int kMaxObjectDepth = 64;  // objects inside objects, through templates too
constexpr int kMaxObjects = 50000;
constexpr std::size_t kMaxProblems = 200;
const JsonLimits kContentLimits{std::size_t{8} << 20, 64};

const char* const kObjectKeys[] = {"name",  "tag",        "active",   "position", "rotation",
                                   "scale", "components", "children", "template", "set"};

// Where the paths of one file are looked up: the scene's roots, or one template instance.
struct Scope {
  const std::vector<std::unique_ptr<GameObject>>* sceneRoots = nullptr;
  GameObject* templateRoot = nullptr;
  std::string templateRootName;  // the root's name as written in the template file
};

class ScopeResolver final : public RefResolver {
 public:
  explicit ScopeResolver(const Scope& scope) : scope_(scope) {}
  GameObject* resolveObject(std::string_view path) const override {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (scope_.templateRoot) {
      if (head != scope_.templateRootName) return nullptr;
      return rest.empty() ? scope_.templateRoot : scope_.templateRoot->findChild(rest);
    }
    for (const auto& r : *scope_.sceneRoots) {
      if (r->name() != head) continue;
      if (rest.empty()) return r.get();
      if (GameObject* found = r->findChild(rest)) return found;
    }
    return nullptr;
  }

 private:
  Scope scope_;
};

class NoReferences final : public RefResolver {
 public:
  GameObject* resolveObject(std::string_view) const override { return nullptr; }
};

class Builder {
 public:
  Builder(World& world, const fs::path& contentRoot) : world_(world), contentRoot_(contentRoot) {}

  std::vector<std::unique_ptr<GameObject>> buildScene(const fs::path& file) {
    const std::string display = displayName(file);
    const Json doc = readJson(file, display);
    if (doc.is_null()) return {};
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
      problem(display, "", "", "expected an object with an \"objects\" list");
      return {};
    }
    Scope scope{&roots_, nullptr, {}};
    for (const Json& entry : doc["objects"]) {
      if (stopped_) break;
      if (auto object = buildObject(entry, display, "", scope, 0)) roots_.push_back(std::move(object));
    }
    if (!stopped_) resolvePending();
    return std::move(roots_);
  }

  std::vector<std::string>& problems() { return problems_; }

 private:
  struct PendingRef {
    Component* component;
    const FieldInfo* field;
    Json value;
    Scope scope;
    std::string file, objectPath;
  };

  void problem(const std::string& file, const std::string& objectPath, const std::string& field,
               const std::string& message) {
    if (stopped_) return;
    std::string line = file;
    if (!objectPath.empty()) line += ": " + objectPath;
    if (!field.empty()) line += ": " + field;
    problems_.push_back(line + ": " + message);
    if (problems_.size() >= kMaxProblems)
      stop(file, "more than " + std::to_string(kMaxProblems) + " problems; the rest are not listed");
  }

  // Ends the build: nothing more is made or reported after this last line.
  void stop(const std::string& file, const std::string& why) {
    if (stopped_) return;
    problems_.push_back(file + ": " + why);
    stopped_ = true;
  }

  // Counts an object about to be made; false (and the build stopped) past the limit.
  bool makeRoomForObject(const std::string& file, const std::string& path) {
    if (++objectsMade_ <= kMaxObjects) return true;
    stop(file, path + ": more than " + std::to_string(kMaxObjects) +
                   " objects (a template that includes itself?); loading stopped");
    return false;
  }

  // The object nesting of the whole build, counted on the way down and back.
  struct Nesting {
    explicit Nesting(int& depth) : depth_(depth) { ++depth_; }
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    int& depth_;
  };
  bool tooDeep(const std::string& file, const std::string& path) {
    if (nesting_ <= kMaxObjectDepth) return false;
    problem(file, path, "children", "objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
    return true;
  }

  std::string displayName(const fs::path& file) const {
    std::error_code ec;
    const fs::path rel = fs::relative(file, contentRoot_, ec);
    return !ec && !rel.empty() && rel.native().rfind("..", 0) != 0 ? rel.generic_string()
                                                                   : file.generic_string();
  }

  Json readJson(const fs::path& file, const std::string& display) {
    std::string error;
    std::optional<Json> doc = readJsonFile(file, kContentLimits, error);
    if (!doc) {
      problem(display, "", "", error);
      return nullptr;
    }
    return std::move(*doc);
  }

  // A template is read once per build however many instances it has; a file that failed is
  // reported once.
  const Json& readTemplate(const fs::path& file, const std::string& display) {
    auto found = templates_.find(file);
    if (found == templates_.end()) found = templates_.emplace(file, readJson(file, display)).first;
    return found->second;
  }

  // The object's name when it has a usable one; a problem otherwise.
  std::string readName(const Json& j, const std::string& file, const std::string& path) {
    if (!j.contains("name")) return {};
    const Json& name = j["name"];
    if (name.is_string()) return name.get<std::string>();
    problem(file, path, "name", "expected a text, got " + detail::jsonTypeName(name));
    return {};
  }

  // Template paths stay inside the content folder.
  std::optional<fs::path> templatePath(const std::string& name) const {
    const fs::path p = fs::path(name).lexically_normal();
    if (p.is_absolute() || p.empty() || *p.begin() == "..") return std::nullopt;
    return contentRoot_ / p;
  }

  std::unique_ptr<GameObject> buildObject(const Json& j, const std::string& file,
                                          const std::string& parentPath, const Scope& scope, int depth) {
    if (stopped_) return nullptr;
    if (!j.is_object()) {
      problem(file, parentPath, "", "an object entry must be a JSON object");
      return nullptr;
    }
    const bool namedByText = j.contains("name") && j["name"].is_string();
    const std::string name = namedByText ? j["name"].get<std::string>() : std::string();
    const std::string shownName = name.empty() ? "<unnamed>" : name;
    const std::string path = parentPath.empty() ? shownName : parentPath + "/" + shownName;
    const Nesting nesting(nesting_);
    if (tooDeep(file, path)) return nullptr;
    if (j.contains("name") && !namedByText) {
      readName(j, file, path);
      if (!j.contains("template")) return nullptr;
    } else if (name.empty()) {
      problem(file, path, "name", "every object needs a non-empty name");
      if (!j.contains("template")) return nullptr;
    }
    checkObjectKeys(j, file, path);

    std::unique_ptr<GameObject> object;
    if (j.contains("template")) {
      object = buildFromTemplate(j, file, path, depth);
      if (!object) return nullptr;
      if (!name.empty()) object->setName(name);
    } else {
      if (!makeRoomForObject(file, path)) return nullptr;
      object = std::make_unique<GameObject>(world_, name);
    }
    readObjectValues(*object, j, file, path);

    Scope own = scope;
    if (j.contains("components")) readComponents(*object, j["components"], file, path, own);
    readChildren(*object, j, file, path, own, depth);
    if (j.contains("set") && j.contains("template"))
      applyOverrides(*object, j["set"], file, path, scope);
    else if (j.contains("set"))
      problem(file, path, "set", "only an object made from a template can set values");
    return object;
  }

  // The keys of an object entry, a scene's or a template root's.
  void checkObjectKeys(const Json& j, const std::string& file, const std::string& path) {
    for (const auto& [key, value] : j.items())
      if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
        problem(file, path, key,
                "unknown key; an object has name, tag, active, position, rotation, scale, "
                "components, children, template and set");
  }

  void readChildren(GameObject& object, const Json& j, const std::string& file, const std::string& path,
                    const Scope& scope, int depth) {
    if (!j.contains("children")) return;
    if (!j["children"].is_array()) {
      problem(file, path, "children", "expected a list of objects");
      return;
    }
    for (const Json& c : j["children"]) {
      if (stopped_) return;
      if (auto child = buildObject(c, file, path, scope, depth)) object.buildChild(std::move(child));
    }
  }

  void readObjectValues(GameObject& object, const Json& j, const std::string& file, const std::string& path) {
    static const NoReferences none;
    auto read = [&](const char* key, auto&& apply) {
      if (!j.contains(key)) return;
      try {
        apply(j[key]);
      } catch (const FieldError& e) {
        problem(file, path, key, e.what());
      }
    };
    read("tag", [&](const Json& v) { object.setTag(FieldTraits<std::string>::fromJson(v, none)); });
    read("active", [&](const Json& v) { object.setActive(FieldTraits<bool>::fromJson(v, none)); });
    read("position", [&](const Json& v) { object.setLocalPosition(detail::readVec3(v)); });
    read("rotation", [&](const Json& v) { object.setLocalEulerAngles(detail::readVec3(v)); });
    read("scale", [&](const Json& v) {
      object.setLocalScale(v.is_number() ? glm::vec3(detail::readNumber(v)) : detail::readVec3(v));
    });
  }

  std::unique_ptr<GameObject> buildFromTemplate(const Json& j, const std::string& file,
                                                const std::string& path, int depth) {
    if (!j["template"].is_string()) {
      problem(file, path, "template", "expected the template's file name");
      return nullptr;
    }
    const std::string name = j["template"].get<std::string>();
    if (depth >= kMaxTemplateDepth) {
      problem(file, path, "template", "templates nested too deep (a template that includes itself?)");
      return nullptr;
    }
    const auto tpath = templatePath(name);
    if (!tpath) {
      problem(file, path, "template", "\"" + name + "\" must be a path inside the content folder");
      return nullptr;
    }
    const std::string display = displayName(*tpath);
    if (std::find(expanding_.begin(), expanding_.end(), *tpath) != expanding_.end()) {
      problem(file, path, "template", "\"" + name + "\" includes itself");
      return nullptr;
    }
    const Json& doc = readTemplate(*tpath, display);
    if (doc.is_null()) {
      problem(file, path, "template", "template \"" + name + "\" could not be loaded");
      return nullptr;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() ||
        doc["objects"].size() != 1) {
      problem(display, "", "", "a template holds exactly one root object in \"objects\"");
      return nullptr;
    }
    const Json& rootEntry = doc["objects"][0];
    if (!rootEntry.is_object()) {
      problem(display, "", "objects", "the template's root must be a JSON object");
      return nullptr;
    }
    const std::string rootName = readName(rootEntry, display, path);
    if (!makeRoomForObject(display, path)) return nullptr;
    // The template's own paths start at its root, whatever name the instance gets.
    auto placeholder = std::make_unique<GameObject>(world_, rootName);
    Scope scope{nullptr, placeholder.get(), rootName};
    expanding_.push_back(*tpath);
    auto object = buildTemplateRoot(rootEntry, display, path, scope, depth + 1, std::move(placeholder));
    expanding_.pop_back();
    return object;
  }

  // Builds the template root into the given object so its scope can point at it up front.
  std::unique_ptr<GameObject> buildTemplateRoot(const Json& j, const std::string& file,
                                                const std::string& path, Scope scope, int depth,
                                                std::unique_ptr<GameObject> object) {
    checkObjectKeys(j, file, path);
    if (j.contains("template")) {
      auto inner = buildFromTemplate(j, file, path, depth);
      if (!inner) return nullptr;
      object = std::move(inner);
      if (j.contains("name") && j["name"].is_string()) object->setName(j["name"].get<std::string>());
      scope.templateRoot = object.get();
    }
    readObjectValues(*object, j, file, path);
    if (j.contains("components")) readComponents(*object, j["components"], file, path, scope);
    readChildren(*object, j, file, path, scope, depth);
    if (j.contains("set") && j.contains("template")) applyOverrides(*object, j["set"], file, path, scope);
    return object;
  }

  void readComponents(GameObject& object, const Json& list, const std::string& file, const std::string& path,
                      const Scope& scope) {
    if (!list.is_array()) {
      problem(file, path, "components", "expected a list of components");
      return;
    }
    for (const Json& cj : list) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
        problem(file, path, "components", "each component needs a \"type\"");
        continue;
      }
      const std::string type = cj["type"].get<std::string>();
      const TypeInfo* info = TypeRegistry::global().find(type);
      if (!info || !info->create) {
        problem(file, path, type, "unknown component type");
        continue;
      }
      Component& c = object.addComponent(info->create());
      for (const auto& [key, value] : cj.items()) {
        if (key == "type") continue;
        if (key == "enabled") {
          if (value.is_boolean())
            c.setEnabled(value.get<bool>());
          else
            problem(file, path, type + ".enabled", "expected true or false");
          continue;
        }
        setField(c, *info, key, value, file, path, scope);
      }
    }
  }

  void setField(Component& c, const TypeInfo& info, const std::string& key, const Json& value,
                const std::string& file, const std::string& path, const Scope& scope) {
    const FieldInfo* field = info.field(key);
    if (!field) {
      std::string known;
      for (const auto& f : info.fields) known += (known.empty() ? "" : ", ") + f.name;
      problem(file, path, info.name + "." + key,
              "unknown field" + (known.empty() ? std::string(" (it has none)") : "; known: " + known));
      return;
    }
    if (field->holdsReferences) {
      pending_.push_back({&c, field, value, scope, file, path});
      return;
    }
    static const NoReferences none;
    try {
      field->set(c, value, none);
    } catch (const FieldError& e) {
      problem(file, path, info.name + "." + key, e.what());
    } catch (const Json::exception& e) {
      problem(file, path, info.name + "." + key, e.what());
    }
  }

  // "Child/Path:Type.field": value, the path relative to the template instance ("" for itself).
  void applyOverrides(GameObject& object, const Json& set, const std::string& file, const std::string& path,
                      const Scope& scope) {
    if (!set.is_object()) {
      problem(file, path, "set", "expected an object of \"Path:Component.field\": value");
      return;
    }
    for (const auto& [key, value] : set.items()) {
      const auto colon = key.find(':');
      const auto dot = key.rfind('.');
      if (colon == std::string::npos || dot == std::string::npos || dot < colon) {
        problem(file, path, "set", "\"" + key + "\" should read \"Child/Path:Component.field\"");
        continue;
      }
      const std::string childPath = key.substr(0, colon);
      const std::string type = key.substr(colon + 1, dot - colon - 1);
      const std::string fieldName = key.substr(dot + 1);
      GameObject* target = childPath.empty() ? &object : object.findChild(childPath);
      const std::string targetPath = childPath.empty() ? path : path + "/" + childPath;
      if (!target) {
        problem(file, targetPath, "set", "the template has no object \"" + childPath + "\"");
        continue;
      }
      Component* component = nullptr;
      for (std::size_t i = 0; i < target->componentCount() && !component; ++i)
        if (target->componentAt(i).typeInfo().name == type) component = &target->componentAt(i);
      if (!component) {
        problem(file, targetPath, type, "no such component to set \"" + fieldName + "\" on");
        continue;
      }
      setField(*component, component->typeInfo(), fieldName, value, file, targetPath, scope);
    }
  }

  void resolvePending() {
    for (const PendingRef& p : pending_) {
      ScopeResolver resolver(p.scope);
      try {
        p.field->set(*p.component, p.value, resolver);
      } catch (const FieldError& e) {
        problem(p.file, p.objectPath, p.component->typeInfo().name + "." + p.field->name, e.what());
      } catch (const Json::exception& e) {
        problem(p.file, p.objectPath, p.component->typeInfo().name + "." + p.field->name, e.what());
      }
    }
    pending_.clear();
  }

  World& world_;
  const fs::path& contentRoot_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<PendingRef> pending_;
  std::vector<std::string> problems_;
  std::map<fs::path, Json> templates_;
  std::vector<fs::path> expanding_;  // the templates being built, outermost first
  int nesting_ = 0;
  int objectsMade_ = 0;
  bool stopped_ = false;
};

}  // namespace

SceneError::SceneError(std::vector<std::string> problems)
    : std::runtime_error(joinProblems(problems)), problems_(std::move(problems)) {}

SceneLoader::SceneLoader(fs::path contentRoot) : contentRoot_(std::move(contentRoot)) {}

std::vector<std::unique_ptr<GameObject>> SceneLoader::build(World& world, const fs::path& file) const {
  Builder builder(world, contentRoot_);
  auto roots = builder.buildScene(file.is_absolute() ? file : contentRoot_ / file);
  if (!builder.problems().empty()) throw SceneError(std::move(builder.problems()));
  return roots;
}

void SceneLoader::load(World& world, const fs::path& file) const { world.adoptScene(build(world, file)); }

namespace {
void checkTree(const GameObject& object, std::vector<std::string>& out, const std::string& file) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    std::vector<std::string> found;
    object.componentAt(i).checkContent(found);
    for (const auto& f : found)
      out.push_back(file + ": " + object.path() + ": " + object.componentAt(i).typeInfo().name + ": " + f);
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) checkTree(*object.child(i), out, file);
}
}  // namespace

std::vector<std::string> SceneLoader::check(const fs::path& file) const {
  World scratch;
  try {
    // Adopted into a world so paths read as in the game; woken objects would run game code,
    // so the tree is checked before it is adopted.
    auto roots = build(scratch, file);
    std::vector<std::string> problems;
    const std::string display = file.generic_string();
    for (const auto& r : roots) checkTree(*r, problems, display);
    return problems;
  } catch (const SceneError& e) {
    return e.problems();
  }
}

namespace {

// A level's value: its build index, or an object that may also make it playable and title it.
void readLevel(BuildList& list, const std::string& name, const Json& value) {
  if (value.is_number_integer()) {
    list.levels.emplace_back(name, value.get<int>());
    return;
  }
  if (!value.is_object())
    throw std::invalid_argument("level \"" + name + "\": expected a build index or an object");
  for (const auto& [key, v] : value.items())
    if (key != "index" && key != "playable" && key != "title")
      throw std::invalid_argument("level \"" + name + "\": unknown key \"" + key + "\"");
  if (!value.contains("index") || !value["index"].is_number_integer())
    throw std::invalid_argument("level \"" + name + "\": \"index\" must be a build index");
  const int index = value["index"].get<int>();
  list.levels.emplace_back(name, index);
  if (value.contains("title") && !value["title"].is_string())
    throw std::invalid_argument("level \"" + name + "\": \"title\" must be a text");
  if (value.contains("playable") && !value["playable"].is_boolean())
    throw std::invalid_argument("level \"" + name + "\": \"playable\" must be true or false");
  if (!value.value("playable", false)) return;
  if (index < 0 || index >= static_cast<int>(list.scenes.size()))
    throw std::invalid_argument("level \"" + name + "\": index " + std::to_string(index) +
                                " is not a scene of the build list");
  std::string title = value.value("title", std::string());
  list.playable.push_back({name, title.empty() ? name : std::move(title), index});
}

}  // namespace

BuildList BuildList::read(const fs::path& contentRoot) {
  const fs::path file = contentRoot / "scenes" / "build.json";
  std::ifstream in(file);
  if (!in) throw SceneError({file.generic_string() + ": cannot be read"});
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), file.generic_string());
}

BuildList BuildList::parse(std::string_view text, const std::string& where) {
  BuildList list;
  try {
    const Json doc = Json::parse(text);
    for (const Json& s : doc.at("scenes")) list.scenes.push_back(s.get<std::string>());
    if (doc.contains("levels"))
      for (const auto& [name, value] : doc["levels"].items()) readLevel(list, name, value);
  } catch (const Json::exception& e) {
    throw SceneError({where + ": " + e.what()});
  } catch (const std::invalid_argument& e) {
    throw SceneError({where + ": " + e.what()});
  }
  // The menu lists levels in the order of their scenes, whatever the order of their names.
  std::stable_sort(
      list.playable.begin(), list.playable.end(),
      [](const PlayableLevel& a, const PlayableLevel& b) { return a.buildIndex < b.buildIndex; });
  return list;
}

int BuildList::levelIndex(std::string_view level) const {
  for (const auto& [name, index] : levels)
    if (name == level) return index;
  return -1;
}

const BuildList::PlayableLevel* BuildList::playableLevel(std::string_view name) const {
  for (const PlayableLevel& level : playable)
    if (level.name == name) return &level;
  return nullptr;
}

const BuildList::PlayableLevel* BuildList::playableAtBuildIndex(int buildIndex) const {
  for (const PlayableLevel& level : playable)
    if (level.buildIndex == buildIndex) return &level;
  return nullptr;
}

fs::path findContentRoot() {
  if (const char* env = std::getenv("THUMBWORKS_CONTENT"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
      if (fs::exists(dir / "content" / "scenes" / "build.json")) return dir / "content";
  }
  return fs::current_path() / "content";
}

}  // namespace tw
