// Reading controller documents. Every problem is collected, not just the first, so one run of
// the content checker shows all that is wrong with a file.
#include "engine/anim/animation_controller.h"

#include <climits>
#include <cmath>
#include <initializer_list>

namespace tw {

using Json = nlohmann::json;

namespace {

// Turns a JSON document into an AnimationController whose conditions and transitions refer to
// parameters and states by index instead of by name. The small readers at the top each check one
// value and add what is wrong to a shared Problems list, returning nothing when the value can't be
// used. parse runs them in dependency order: parameters and states first, then the default state
// and the transitions, which look names up in those two lists. A controller is returned only if
// the list of problems is still empty at the end; otherwise all of them leave together in one
// ControllerError.
constexpr std::string_view kAnyStateName = "any";

// Gives one line per problem, each starting with the file name. An empty list still yields a
// message, so the exception text is never blank.
std::string joinProblems(const std::string& file, const std::vector<std::string>& problems) {
  std::string out;
  for (const auto& p : problems) out += (out.empty() ? "" : "\n") + file + ": " + p;
  if (out.empty()) out = file + ": unusable controller";
  return out;
}

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Collects problems; `at` says where the reader is, for the message.
struct Problems {
  std::vector<std::string> list;
  void add(const std::string& at, const std::string& what) {
    // An empty `at` stands for the document as a whole, so the message then has no place in front.
    list.push_back(at.empty() ? what : at + ": " + what);
  }
};

// Keys outside `allowed` are reported: a misspelt "exitTime" would otherwise silently make a
// transition fire at once.
void rejectUnknownKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                       const std::string& at, Problems& problems) {
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || key == a;
    if (!known) problems.add(at, "unknown key " + inQuotes(key));
  }
}

// Goes through animParamKindName, so each type name is spelled in one place. A new kind must also
// be added to the list here, or its name is reported as an unknown type. The match is
// case-sensitive.
std::optional<AnimParamKind> kindFromName(std::string_view name) {
  for (AnimParamKind k :
       {AnimParamKind::Bool, AnimParamKind::Int, AnimParamKind::Float, AnimParamKind::Trigger})
    if (animParamKindName(k) == name) return k;
  return std::nullopt;
}

// Every kind ends up as a double, with true as 1 and false as 0, so defaults and condition values
// share one representation. `error` is written only when nothing is returned; the caller adds the
// place to it.
std::optional<double> readValue(const Json& j, AnimParamKind kind, std::string& error) {
  switch (kind) {
    case AnimParamKind::Bool:
      if (j.is_boolean()) return j.get<bool>() ? 1.0 : 0.0;
      error = "expected true or false";
      return std::nullopt;
    case AnimParamKind::Int:
      // The JSON number type decides, not the value: 3 is accepted, while 3.0 is stored as a
      // floating-point number and refused.
      if (j.is_number_integer()) {
        // Read in the wider type first, so that 3000000000 is seen whole and refused instead of
        // being cut down to an int.
        const auto v = j.get<long long>();
        if (v >= INT_MIN && v <= INT_MAX) return static_cast<double>(v);
        error = "whole number out of range";
        return std::nullopt;
      }
      error = "expected a whole number";
      return std::nullopt;
    case AnimParamKind::Float:
      // Passing through float rounds the value to what a float can hold: 0.1 comes back as about
      // 0.1000000015.
      if (j.is_number() && std::isfinite(j.get<double>())) return static_cast<double>(j.get<float>());
      error = "expected a number";
      return std::nullopt;
    case AnimParamKind::Trigger:
      error = "a trigger has no value";
      return std::nullopt;
  }
  return std::nullopt;
}

// An empty result means the problem has already been reported, so callers just skip the entry.
std::optional<std::string> readName(const Json& j, const char* key, const std::string& at,
                                    Problems& problems) {
  if (!j.contains(key)) {
    problems.add(at, std::string("needs ") + inQuotes(key));
    return std::nullopt;
  }
  const Json& v = j.at(key);
  if (!v.is_string() || v.get<std::string>().empty()) {
    problems.add(at, inQuotes(key) + " must be a non-empty text");
    return std::nullopt;
  }
  return v.get<std::string>();
}

// Nothing is returned both for a missing key, which is allowed, and for a bad value, which is
// reported. A caller that must tell them apart has to look at whether the problem list grew.
std::optional<double> readSeconds(const Json& j, const char* key, const std::string& at, Problems& problems) {
  if (!j.contains(key)) return std::nullopt;
  const Json& v = j.at(key);
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0) {
    problems.add(at, inQuotes(key) + " must be a number of seconds, 0 or more");
    return std::nullopt;
  }
  return v.get<double>();
}

}  // namespace

std::string_view animParamKindName(AnimParamKind kind) {
  switch (kind) {
    case AnimParamKind::Bool:
      return "bool";
    case AnimParamKind::Int:
      return "int";
    case AnimParamKind::Float:
      return "float";
    case AnimParamKind::Trigger:
      return "trigger";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

// The base class is initialised before file_, so joinProblems reads `file` before it is moved
// from.
ControllerError::ControllerError(std::string file, const std::vector<std::string>& problems)
    : std::runtime_error(joinProblems(file, problems)), file_(std::move(file)) {}

// Returns the position in the parameter list, the same index that conditions store, or -1 when
// there is none.
int AnimationController::findParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimationController::findState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i] == name) return static_cast<int>(i);
  return -1;
}

namespace {

void readParameters(const Json& doc, std::vector<AnimParameter>& out, Problems& problems) {
  // Parameters are optional; without them the list stays empty, and any condition naming one is
  // reported later.
  if (!doc.contains("parameters")) return;
  const Json& list = doc.at("parameters");
  if (!list.is_array()) {
    problems.add("", "\"parameters\" must be a list");
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& p = list[i];
    std::string at = "parameter " + std::to_string(i + 1);
    if (!p.is_object()) {
      problems.add(at, "must be an object with \"name\" and \"type\"");
      continue;
    }
    rejectUnknownKeys(p, {"name", "type", "default"}, at, problems);
    auto name = readName(p, "name", at, problems);
    // From here on, messages carry the name as well as the number, as in: parameter 2 ("speed").
    if (name) at += " (" + inQuotes(*name) + ")";
    auto typeName = readName(p, "type", at, problems);
    // Checked only after both reads, so an entry lacking name and type gets both reported.
    if (!name || !typeName) continue;
    auto kind = kindFromName(*typeName);
    if (!kind) {
      problems.add(at, "unknown type " + inQuotes(*typeName) + "; expected bool, int, float or trigger");
      continue;
    }
    // Without a "default" the value is 0, which for a bool is false.
    AnimParameter param{*name, *kind, 0};
    if (p.contains("default")) {
      std::string error;
      // A bad default is reported but the parameter is still listed, so conditions that use it
      // don't add misleading "unknown parameter" messages.
      if (auto v = readValue(p.at("default"), *kind, error))
        param.defaultValue = *v;
      else
        problems.add(at, "\"default\": " + error);
    }
    bool duplicate = false;
    for (const auto& other : out) duplicate = duplicate || other.name == param.name;
    if (duplicate)
      problems.add(at, "a parameter of that name is listed already");
    else
      out.push_back(std::move(param));
  }
}

void readStates(const Json& doc, std::vector<std::string>& out, Problems& problems) {
  if (!doc.contains("states") || !doc.at("states").is_array() || doc.at("states").empty()) {
    problems.add("", "\"states\" must be a list of at least one state");
    return;
  }
  const Json& list = doc.at("states");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& s = list[i];
    const std::string at = "state " + std::to_string(i + 1);
    std::optional<std::string> name;
    // An empty string fails this test and, not being an object, falls to the last branch.
    if (s.is_string() && !s.get<std::string>().empty()) {
      name = s.get<std::string>();
    } else if (s.is_object()) {
      rejectUnknownKeys(s, {"name"}, at, problems);
      name = readName(s, "name", at, problems);
    } else {
      problems.add(at, "must be a name or an object with \"name\"");
    }
    if (!name) continue;
    if (*name == kAnyStateName) {
      problems.add(at, inQuotes(kAnyStateName) + " is reserved for transitions from any state");
      continue;
    }
    bool duplicate = false;
    for (const auto& other : out) duplicate = duplicate || other == *name;
    if (duplicate)
      problems.add(at, "the state " + inQuotes(*name) + " is listed already");
    else
      out.push_back(*name);
  }
}

// Needs the finished parameter list, since the condition keeps an index into it.
std::optional<AnimCondition> readCondition(const Json& c, const std::vector<AnimParameter>& params,
                                           const std::string& at, Problems& problems) {
  if (!c.is_object()) {
    problems.add(at, "must be an object with \"parameter\"");
    return std::nullopt;
  }
  rejectUnknownKeys(c, {"parameter", "equals", "notEquals", "greater", "less"}, at, problems);
  auto name = readName(c, "parameter", at, problems);
  if (!name) return std::nullopt;
  int index = -1;
  for (std::size_t i = 0; i < params.size(); ++i)
    if (params[i].name == *name) index = static_cast<int>(i);
  if (index < 0) {
    problems.add(at, "unknown parameter " + inQuotes(*name));
    return std::nullopt;
  }
  const AnimParamKind kind = params[index].kind;

  struct OpKey {
    const char* key;
    AnimConditionOp op;
  };
  static constexpr OpKey kOps[] = {{"equals", AnimConditionOp::Equals},
                                   {"notEquals", AnimConditionOp::NotEquals},
                                   {"greater", AnimConditionOp::Greater},
                                   {"less", AnimConditionOp::Less}};
  // With several operators present this holds the last one found, but the count check below
  // returns before it is used.
  const OpKey* chosen = nullptr;
  int count = 0;
  for (const OpKey& o : kOps)
    if (c.contains(o.key)) {
      chosen = &o;
      ++count;
    }
  if (count > 1) {
    problems.add(at, "give one of \"equals\", \"notEquals\", \"greater\" or \"less\", not several");
    return std::nullopt;
  }

  // As it stands this is the complete condition for a trigger; the other kinds overwrite the
  // operator and value below.
  AnimCondition cond{index, AnimConditionOp::TriggerSet, 0};
  const std::string kindText = std::string(animParamKindName(kind)) + " " + inQuotes(*name);
  switch (kind) {
    case AnimParamKind::Trigger:
      if (chosen) {
        problems.add(at, "the trigger " + inQuotes(*name) + " takes no comparison: it holds when set");
        return std::nullopt;
      }
      return cond;
    case AnimParamKind::Bool:
      // "notEquals" is refused for a bool, as "equals" with the opposite value says the same.
      if (!chosen || chosen->op != AnimConditionOp::Equals) {
        problems.add(at, "the " + kindText + " needs \"equals\": true or false");
        return std::nullopt;
      }
      break;
    case AnimParamKind::Int:
      if (!chosen) {
        problems.add(at, "the " + kindText + " needs \"equals\", \"notEquals\", \"greater\" or \"less\"");
        return std::nullopt;
      }
      break;
    case AnimParamKind::Float:
      // Floats are compared by order only: equality on accumulated reals is never dependable.
      if (!chosen || (chosen->op != AnimConditionOp::Greater && chosen->op != AnimConditionOp::Less)) {
        problems.add(at, "the " + kindText + " needs \"greater\" or \"less\"");
        return std::nullopt;
      }
      break;
  }
  // `chosen` can't be null here: triggers have returned, and each other kind has refused a missing
  // operator.
  cond.op = chosen->op;
  std::string error;
  // Uses the same rules as parameter defaults, so an int compared with 2.5 is refused.
  auto value = readValue(c.at(chosen->key), kind, error);
  if (!value) {
    problems.add(at, inQuotes(chosen->key) + ": " + error);
    return std::nullopt;
  }
  cond.value = *value;
  return cond;
}

}  // namespace

AnimationController AnimationController::parse(const Json& doc, const std::string& source) {
  Problems problems;
  AnimationController c;
  c.source_ = source;
  // Thrown at once, because the readers below look up keys and need an object.
  if (!doc.is_object()) throw ControllerError(source, {"a controller must be a JSON object"});
  rejectUnknownKeys(doc, {"parameters", "states", "defaultState", "transitions"}, "", problems);
  readParameters(doc, c.parameters_, problems);
  readStates(doc, c.states_, problems);

  if (doc.contains("defaultState")) {
    const Json& d = doc.at("defaultState");
    const int index = d.is_string() ? c.findState(d.get<std::string>()) : -1;
    if (index < 0)
      problems.add("\"defaultState\"", "must name one of the states");
    else
      c.defaultState_ = index;
  }

  if (doc.contains("transitions")) {
    const Json& list = doc.at("transitions");
    if (!list.is_array()) problems.add("", "\"transitions\" must be a list");
    // The array test is repeated in the loop condition because size() also counts an object's
    // members and gives 1 for a plain value such as a number.
    for (std::size_t i = 0; list.is_array() && i < list.size(); ++i) {
      const Json& t = list[i];
      std::string at = "transition " + std::to_string(i + 1);
      if (!t.is_object()) {
        problems.add(at, "must be an object with \"from\" and \"to\"");
        continue;
      }
      rejectUnknownKeys(t, {"from", "to", "conditions", "exitTime", "duration"}, at, problems);
      auto from = readName(t, "from", at, problems);
      auto to = readName(t, "to", at, problems);
      if (!from || !to) continue;
      at += " (" + *from + " -> " + *to + ")";
      AnimTransition tr;
      bool ok = true;
      // For "any" the lookup is skipped and `from` keeps its initial value, which the sorting at
      // the end compares with kAnyState.
      if (*from != kAnyStateName) {
        tr.from = c.findState(*from);
        if (tr.from < 0) {
          problems.add(at, "unknown state " + inQuotes(*from));
          ok = false;
        }
      }
      // "any" fails as a target, since readStates never lets a state have that name.
      tr.to = c.findState(*to);
      if (tr.to < 0) {
        problems.add(at, "unknown state " + inQuotes(*to));
        ok = false;
      }
      // Remembers the count so that failures in the optional parts can be noticed. With
      // "exitTime": -1, tr.exitTime is as empty as if the key were missing; only the longer list
      // shows the difference.
      const std::size_t before = problems.list.size();
      tr.exitTime = readSeconds(t, "exitTime", at, problems);
      tr.duration = readSeconds(t, "duration", at, problems).value_or(0);
      if (t.contains("conditions")) {
        const Json& conds = t.at("conditions");
        if (!conds.is_array()) problems.add(at, "\"conditions\" must be a list");
        for (std::size_t k = 0; conds.is_array() && k < conds.size(); ++k) {
          auto cond =
              readCondition(conds[k], c.parameters_, at + ": condition " + std::to_string(k + 1), problems);
          // A refused condition is left out, which would make the transition easier to fire; the
          // count check below keeps such a transition from being accepted.
          if (cond) tr.conditions.push_back(*cond);
        }
      }
      ok = ok && problems.list.size() == before;
      // With nothing to wait for, such a transition would fire on the first frame in its
      // state, every time: almost certainly a condition was forgotten.
      if (ok && tr.conditions.empty() && !tr.exitTime) {
        problems.add(at, "has neither conditions nor an \"exitTime\"");
        ok = false;
      }
      if (ok) c.transitions_.push_back(std::move(tr));
    }
  }

  // Must come before the indexing below, which relies on each `from` being kAnyState or a valid
  // state index.
  if (!problems.list.empty()) throw ControllerError(source, problems.list);

  // One list per state, left empty for states without outgoing transitions.
  c.byState_.resize(c.states_.size());
  // Stores indices into transitions_, in document order. With states idle, walk, hit and
  // transitions idle -> walk, any -> hit, walk -> idle, byState_[0] holds 0, anyState_ holds 1,
  // byState_[1] holds 2 and byState_[2] is empty.
  for (std::size_t i = 0; i < c.transitions_.size(); ++i) {
    const AnimTransition& t = c.transitions_[i];
    if (t.from == AnimTransition::kAnyState)
      c.anyState_.push_back(static_cast<int>(i));
    else
      c.byState_[t.from].push_back(static_cast<int>(i));
  }
  return c;
}

}  // namespace tw
