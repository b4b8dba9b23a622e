// The station table: rows by trigger name, the one-module-per-name rule, and the look-up.
#include "game/kit/station_table.h"

#include <stdexcept>

#include "engine/world/game_object.h"

namespace tw {

// Maps trigger names to handlers and calls the one that fits a volume's name. Rows go in through
// addRow; enter, stay and exit share rowFor, and do nothing when there is no row or its handler is
// empty.
void StationTable::addRow(std::string_view trigger, Row row) {
  auto it = rows_.find(trigger);
  if (it == rows_.end()) {
    rows_.emplace(std::string(trigger), std::move(row));
    return;
  }
  // Checked before anything is written, so a clash leaves the held row as it was.
  if (it->second.module != row.module)
    throw std::logic_error("station \"" + std::string(trigger) + "\" of module " + row.module +
                           " is already the station of module " + it->second.module);
  // Replaces the whole row: a handler left empty now also drops the earlier one.
  it->second = std::move(row);
}

const StationTable::Row* StationTable::rowFor(const GameObject& volume) const {
  auto it = rows_.find(volume.name());
  return it == rows_.end() ? nullptr : &it->second;
}

void StationTable::enter(Component& character, GameObject& volume) const {
  if (const Row* row = rowFor(volume); row && row->enter) row->enter(character, volume);
}

void StationTable::stay(Component& character, GameObject& volume) const {
  if (const Row* row = rowFor(volume); row && row->stay) row->stay(character, volume);
}

void StationTable::exit(Component& character, GameObject& volume) const {
  if (const Row* row = rowFor(volume); row && row->exit) row->exit(character, volume);
}

}  // namespace tw
