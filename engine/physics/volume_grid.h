// The broadphase: a uniform grid of cubic cells over the volumes' bounds.
//
// Rebuilt every physics step from the volumes' current bounds, which costs a counting sort and
// no allocation once the buffers have grown, so moving or scaled volumes need no bookkeeping.
// Cells are keyed by their integer coordinates and hashed into a bucket table; two cells that
// share a bucket only cost a few extra candidates, which the exact tests reject. A volume
// spanning too many cells is kept in a list every query meets; a query spanning too many
// cells meets every volume. Depends on shapes.h.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/shapes.h"

namespace tw {

class VolumeGrid {
 public:
  static constexpr int kMaxCellsPerEntry = 64;

  // Starts a build with cells `cellSize` metres wide, for volumes numbered below `count`.
  void begin(float cellSize, std::size_t count);
  void insert(std::uint32_t volume, const Aabb& bounds);
  void finish();

  // Calls visit(volume) once for each inserted volume whose cells meet `bounds`: every volume
  // whose bounds overlap `bounds`, and some that do not.
  template <class Visit>
  void query(const Aabb& bounds, Visit&& visit);

  float cellSize() const { return cellSize_; }

 private:
  struct CellRange {
    glm::ivec3 lo;
    glm::ivec3 hi;
  };
  // False when `bounds` spans more than kMaxCellsPerEntry cells or lies beyond int range.
  bool cellRange(const Aabb& bounds, CellRange& range) const;
  static std::uint32_t cellHash(int x, int y, int z) {
    return static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
           static_cast<std::uint32_t>(z) * 83492791u;
  }
  bool markSeen(std::uint32_t volume) {
    if (seen_[volume] == queryStamp_) return false;
    seen_[volume] = queryStamp_;
    return true;
  }

  float cellSize_ = 4.0f;
  float inverseCell_ = 0.25f;
  std::uint32_t mask_ = 0;
  struct Entry {
    std::uint32_t bucket;
    std::uint32_t volume;
  };
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> bucketStart_;  // bucket -> first index in items_; one past the end
  std::vector<std::uint32_t> items_;
  std::vector<std::uint32_t> fillCursor_;
  std::vector<std::uint32_t> everywhere_;  // volumes too large for cells
  std::vector<std::uint32_t> inserted_;    // every volume, for queries too large for cells
  std::vector<std::uint32_t> seen_;        // per volume: the stamp of the last query that met it
  std::uint32_t queryStamp_ = 0;
};

template <class Visit>
void VolumeGrid::query(const Aabb& bounds, Visit&& visit) {
  if (++queryStamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0u);
    queryStamp_ = 1;
  }
  CellRange range;
  if (!cellRange(bounds, range)) {
    for (std::uint32_t v : inserted_)
      if (markSeen(v)) visit(v);
    return;
  }
  if (!items_.empty()) {
    for (int x = range.lo.x; x <= range.hi.x; ++x)
      for (int y = range.lo.y; y <= range.hi.y; ++y)
        for (int z = range.lo.z; z <= range.hi.z; ++z) {
          const std::uint32_t b = cellHash(x, y, z) & mask_;
          for (std::uint32_t i = bucketStart_[b]; i < bucketStart_[b + 1]; ++i)
            if (markSeen(items_[i])) visit(items_[i]);
        }
  }
  for (std::uint32_t v : everywhere_)
    if (markSeen(v)) visit(v);
}

}  // namespace tw
