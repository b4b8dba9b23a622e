// Animation controllers: the content that says which states a character has, which parameters
// game code sets by name, and which transitions move from state to state (docs/engine/anim.md).
//
// A controller is read once from JSON and then shared, unchanged, by every Animator that plays
// it. Depends on nlohmann-json only.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tw {

enum class AnimParamKind { Bool, Int, Float, Trigger };

std::string_view animParamKindName(AnimParamKind kind);

// A missing or unreadable controller file, or one that says something impossible. The message
// starts with the file, one line per problem found.
class ControllerError : public std::runtime_error {
 public:
  ControllerError(std::string file, const std::vector<std::string>& problems);
  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

struct AnimParameter {
  std::string name;
  AnimParamKind kind = AnimParamKind::Bool;
  // Bools and triggers hold 0 or 1; ints hold whole numbers (every int is exact in a double).
  double defaultValue = 0;
};

enum class AnimConditionOp { Equals, NotEquals, Greater, Less, TriggerSet };

struct AnimCondition {
  int parameter = 0;  // index into the controller's parameters
  AnimConditionOp op = AnimConditionOp::TriggerSet;
  double value = 0;
};

struct AnimTransition {
  static constexpr int kAnyState = -1;

  int from = kAnyState;  // a state index, or kAnyState
  int to = 0;
  std::vector<AnimCondition> conditions;
  // Seconds of state time before the transition may fire.
  std::optional<double> exitTime;
  // Seconds over which the previous state blends out; only reported, nothing waits for it.
  double duration = 0;
};

class AnimationController {
 public:
  // Reads a controller document; `source` names it in error messages. Throws ControllerError
  // listing every problem found.
  static AnimationController parse(const nlohmann::json& document, const std::string& source);

  const std::string& source() const { return source_; }
  const std::vector<AnimParameter>& parameters() const { return parameters_; }
  const std::vector<std::string>& states() const { return states_; }
  const std::vector<AnimTransition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }

  int findParameter(std::string_view name) const;  // -1 when none
  int findState(std::string_view name) const;      // -1 when none

  // Transition indices in evaluation order: the any-state ones first, then those leaving
  // `state`, each group in file order.
  const std::vector<int>& anyStateTransitions() const { return anyState_; }
  const std::vector<int>& transitionsFrom(int state) const { return byState_[state]; }

 private:
  std::string source_;
  std::vector<AnimParameter> parameters_;
  std::vector<std::string> states_;
  std::vector<AnimTransition> transitions_;
  int defaultState_ = 0;
  std::vector<int> anyState_;
  std::vector<std::vector<int>> byState_;
};

}  // namespace tw
