// The broadphase grid: building it by counting sort.
#include "engine/physics/volume_grid.h"

#include <algorithm>
#include <cmath>

namespace tw {

void VolumeGrid::begin(float cellSize, std::size_t count) {
  cellSize_ = cellSize;
  inverseCell_ = 1.0f / cellSize;
  entries_.clear();
  items_.clear();
  everywhere_.clear();
  inserted_.clear();
  if (seen_.size() < count) seen_.resize(count, 0u);
}

bool VolumeGrid::cellRange(const Aabb& bounds, CellRange& range) const {
  // Far beyond any level, cell coordinates would overflow int: such bounds take the slow path.
  constexpr float kLimit = 1e9f;
  const glm::vec3 lo = glm::floor(bounds.min * inverseCell_);
  const glm::vec3 hi = glm::floor(bounds.max * inverseCell_);
  std::int64_t cells = 1;
  for (int i = 0; i < 3; ++i) {
    if (!(lo[i] > -kLimit && hi[i] < kLimit)) return false;
    range.lo[i] = static_cast<int>(lo[i]);
    range.hi[i] = static_cast<int>(hi[i]);
    cells *= std::int64_t{range.hi[i]} - range.lo[i] + 1;
    if (cells > kMaxCellsPerEntry) return false;
  }
  return true;
}

void VolumeGrid::insert(std::uint32_t volume, const Aabb& bounds) {
  inserted_.push_back(volume);
  CellRange range;
  if (!cellRange(bounds, range)) {
    everywhere_.push_back(volume);
    return;
  }
  // The table size depends on the number of entries, so the full hash is kept until finish().
  for (int x = range.lo.x; x <= range.hi.x; ++x)
    for (int y = range.lo.y; y <= range.hi.y; ++y)
      for (int z = range.lo.z; z <= range.hi.z; ++z) entries_.push_back({cellHash(x, y, z), volume});
}

void VolumeGrid::finish() {
  std::uint32_t buckets = 64;
  while (buckets < 2 * entries_.size()) buckets *= 2;
  mask_ = buckets - 1;
  bucketStart_.assign(buckets + 1, 0u);
  for (Entry& e : entries_) {
    e.bucket &= mask_;
    ++bucketStart_[e.bucket + 1];
  }
  for (std::uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  items_.resize(entries_.size());
  // Filled back to front from each bucket's end, which keeps entries in insertion order.
  fillCursor_.assign(bucketStart_.begin() + 1, bucketStart_.end());
  for (std::size_t i = entries_.size(); i-- > 0;)
    items_[--fillCursor_[entries_[i].bucket]] = entries_[i].volume;
}

}  // namespace tw
