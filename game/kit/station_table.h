// The station table: what a character does on each kind of station, by trigger name. Each game
// module adds rows for its own stations when it registers ("MoneyTrigger", "PickEggTrigger"...),
// and the character looks up the name of the volume it entered, stands in or left, so a new level
// adds rows rather than branches in the character.
//
// A row belongs to one module and one character class: its handlers receive the character as
// that class and the volume, and do nothing for a character of another class (a farm station met
// by another level's player). A trigger name belongs to one module: adding a row again for the
// same module replaces it (registration runs again in tests), adding one under a name another
// module holds throws, since one of the two stations would silently never act.
// Depends on engine_core.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tw {

class Component;
class GameObject;

class StationTable {
 public:
  // A station's reactions for characters of class `Character`; any of them may be left empty.
  template <class Character>
  struct Handlers {
    std::function<void(Character&, GameObject& volume)> enter = {};
    std::function<void(Character&, GameObject& volume)> stay = {};
    std::function<void(Character&, GameObject& volume)> exit = {};
  };

  template <class Character>
  void add(std::string_view trigger, std::string_view module, Handlers<Character> handlers) {
    addRow(trigger, {fit<Character>(std::move(handlers.enter)), fit<Character>(std::move(handlers.stay)),
                     fit<Character>(std::move(handlers.exit)), std::string(module)});
  }

  void enter(Component& character, GameObject& volume) const;
  void stay(Component& character, GameObject& volume) const;
  void exit(Component& character, GameObject& volume) const;

  bool has(std::string_view trigger) const { return rows_.find(trigger) != rows_.end(); }

 private:
  using Handler = std::function<void(Component&, GameObject&)>;
  struct Row {
    Handler enter, stay, exit;
    std::string module;
  };

  template <class Character>
  static Handler fit(std::function<void(Character&, GameObject&)> handler) {
    if (!handler) return {};
    return [handler = std::move(handler)](Component& character, GameObject& volume) {
      if (auto* fitting = dynamic_cast<Character*>(&character)) handler(*fitting, volume);
    };
  }

  void addRow(std::string_view trigger, Row row);
  const Row* rowFor(const GameObject& volume) const;

  std::map<std::string, Row, std::less<>> rows_;
};

}  // namespace tw
