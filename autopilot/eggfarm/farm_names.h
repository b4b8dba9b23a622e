// What the report calls the farm's locks and hens: the words a player reads in the world, not
// object paths. A lock is called by the text on its sign ("NEW CHICKEN") and its area's sign
// ("FARM 2"); a hen by its row and area. A lock "opens an area" when what it reveals holds a
// cash pile of its own (a new yard with its customers), not just one more hen.
// Depends on the shell's ObjectLock and MoneyGroup, the farm's EggBlock and engine/visual's
// WorldLabel; reads, never writes.
#pragma once

#include <string>

namespace tw {

class Chicken;
class ObjectLock;

std::string shownName(const ObjectLock& lock);
std::string shownName(const Chicken& chicken);
bool opensArea(const ObjectLock& lock);

}  // namespace tw
