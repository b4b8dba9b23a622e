// Builds one single-tile Detour nav mesh from floor and blocker boxes with Recast, and the
// queries the service needs on it. Depends on Recast and Detour.
#include "engine/nav/nav_mesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/nav/nav_mesh_cache.h"
#include "engine/platform/log.h"

namespace tw {
namespace {

constexpr unsigned short kWalkableFlag = 1;
constexpr int kMaxVertsPerPoly = 6;
constexpr int kQueryNodes = 2048;
constexpr int kMaxCorridor = 256;
constexpr int kMaxStraightPath = 256;

// Owners for Recast's intermediate results.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// The triangles of a set of boxes, each wound so that its normal points out of its box (Recast
// tells walkable from steep by the normal).
struct TriangleSoup {
  std::vector<float> verts;
  std::vector<int> tris;

  void addBox(const NavBox& box) {
    const int base = static_cast<int>(verts.size() / 3);
    const glm::vec3 h = box.size * 0.5f;
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
      corners[i] = glm::vec3(box.toWorld * glm::vec4(local, 1.0f));
      verts.insert(verts.end(), {corners[i].x, corners[i].y, corners[i].z});
    }
    const glm::vec3 centre = glm::vec3(box.toWorld * glm::vec4(0, 0, 0, 1));
    // Each face as two triangles of corner indices; the winding is fixed below.
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : kFaces) {
      const int quads[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
      for (const auto& t : quads) {
        const glm::vec3 a = corners[t[0]], b = corners[t[1]], c = corners[t[2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        const bool outward = glm::dot(n, (a + b + c) / 3.0f - centre) >= 0;
        tris.insert(tris.end(),
                    {base + t[0], base + (outward ? t[1] : t[2]), base + (outward ? t[2] : t[1])});
      }
    }
  }
  int vertCount() const { return static_cast<int>(verts.size() / 3); }
  int triCount() const { return static_cast<int>(tris.size() / 3); }
};

// The outline of a box seen from above (convex, counter-clockwise), and its height range.
struct Footprint {
  std::vector<float> verts;  // x, y, z per corner, as Recast's area marking takes them
  float minY = 0, maxY = 0;
};

Footprint footprintOf(const NavBox& box) {
  const glm::vec3 h = box.size * 0.5f;
  std::vector<glm::vec2> pts;
  Footprint f;
  f.minY = INFINITY;
  f.maxY = -INFINITY;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    const glm::vec3 w = glm::vec3(box.toWorld * glm::vec4(local, 1.0f));
    pts.emplace_back(w.x, w.z);
    f.minY = std::min(f.minY, w.y);
    f.maxY = std::max(f.maxY, w.y);
  }
  // Monotone chain hull.
  std::sort(pts.begin(), pts.end(),
            [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<glm::vec2> hull(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  hull.resize(k > 1 ? k - 1 : k);
  for (glm::vec2 p : hull) f.verts.insert(f.verts.end(), {p.x, f.minY, p.y});
  return f;
}

void growBounds(const TriangleSoup& soup, float* bmin, float* bmax) {
  for (std::size_t i = 0; i < soup.verts.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      bmin[k] = std::min(bmin[k], soup.verts[i + k]);
      bmax[k] = std::max(bmax[k], soup.verts[i + k]);
    }
}

}  // namespace

std::unique_ptr<NavMesh> NavMesh::build(const std::vector<NavBox>& surfaces,
                                        const std::vector<NavBox>& blockers, const NavBuildSettings& s) {
  const std::vector<unsigned char> data = buildData(surfaces, blockers, s);
  return data.empty() ? nullptr : fromData(data);
}

std::uint64_t NavMesh::key(const std::vector<NavBox>& surfaces, const std::vector<NavBox>& blockers,
                           const NavBuildSettings& s) {
  NavHash h;
  h.addValue(NavMeshCache::kFormatVersion);
  h.addValue(DT_NAVMESH_VERSION);
  for (float f : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlopeDegrees, s.cellSize, s.cellHeight})
    h.addValue(f);
  // The counts keep a surface from passing for a blocker.
  for (const auto* boxes : {&surfaces, &blockers}) {
    h.addValue(boxes->size());
    for (const NavBox& b : *boxes) {
      for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) h.addValue(b.toWorld[c][r]);
      for (int k = 0; k < 3; ++k) h.addValue(b.size[k]);
    }
  }
  return h.value();
}

std::unique_ptr<NavMesh> NavMesh::fromData(const std::vector<unsigned char>& bytes) {
  if (bytes.empty()) return nullptr;
  // Detour frees the tile's bytes with the mesh, so it gets a copy of its own.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(bytes.size()), DT_ALLOC_PERM));
  if (!data) return nullptr;
  std::memcpy(data, bytes.data(), bytes.size());
  std::unique_ptr<NavMesh> mesh(new NavMesh);
  mesh->mesh_ = dtAllocNavMesh();
  if (!mesh->mesh_ ||
      dtStatusFailed(mesh->mesh_->init(data, static_cast<int>(bytes.size()), DT_TILE_FREE_DATA))) {
    dtFree(data);
    return nullptr;
  }
  mesh->query_ = dtAllocNavMeshQuery();
  if (!mesh->query_ || dtStatusFailed(mesh->query_->init(mesh->mesh_, kQueryNodes))) return nullptr;
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh->mesh_)->getTile(0);
  if (!tile || !tile->header) return nullptr;
  mesh->polygons_ = tile->header->polyCount;
  return mesh;
}

std::vector<unsigned char> NavMesh::buildData(const std::vector<NavBox>& surfaces,
                                              const std::vector<NavBox>& blockers,
                                              const NavBuildSettings& s) {
  if (surfaces.empty()) return {};
  TriangleSoup floor, blocked;
  for (const NavBox& b : surfaces) floor.addBox(b);
  for (const NavBox& b : blockers) blocked.addBox(b);

  rcConfig cfg{};
  cfg.cs = std::max(s.cellSize, 0.01f);
  cfg.ch = std::max(s.cellHeight, 0.01f);
  cfg.walkableSlopeAngle = s.maxSlopeDegrees;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  // The heightfield spans the floors; blockers matter only where they stand over a floor.
  for (int k = 0; k < 3; ++k) {
    cfg.bmin[k] = floor.verts[k];
    cfg.bmax[k] = floor.verts[k];
  }
  growBounds(floor, cfg.bmin, cfg.bmax);
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    logWarning("nav mesh: cannot allocate the heightfield");
    return {};
  }
  std::vector<unsigned char> areas(floor.triCount(), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, floor.verts.data(), floor.vertCount(),
                          floor.tris.data(), floor.triCount(), areas.data());
  rcRasterizeTriangles(&ctx, floor.verts.data(), floor.vertCount(), floor.tris.data(), areas.data(),
                       floor.triCount(), *solid, cfg.walkableClimb);
  // Blockers go in after the floors and all unwalkable: a span merged with a later walkable
  // triangle would take its area, and a blocker's top would become an island.
  if (blocked.triCount() > 0) {
    std::vector<unsigned char> none(blocked.triCount(), RC_NULL_AREA);
    rcRasterizeTriangles(&ctx, blocked.verts.data(), blocked.vertCount(), blocked.tris.data(), none.data(),
                         blocked.triCount(), *solid, cfg.walkableClimb);
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return {};
  solid.reset();
  // The footprint of every blocker is cut out as well, so a low or floor-flush blocker (whose top
  // the rasterizer would merge with the floor) still blocks. Then the erosion keeps agents a radius
  // away from it.
  for (const NavBox& b : blockers) {
    const Footprint f = footprintOf(b);
    if (f.verts.size() < 9) continue;
    // The range is in whole cells rounded down: a margin keeps the top cell of a low blocker in.
    rcMarkConvexPolyArea(&ctx, f.verts.data(), static_cast<int>(f.verts.size() / 3), f.minY - s.agentHeight,
                         f.maxY + 2 * cfg.ch, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
  if (!rcBuildDistanceField(&ctx, *chf)) return {};
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return {};

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return {};
  RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
  if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
    logWarning("nav mesh: the polygon mesh could not be built (too many vertices for one tile?)");
    return {};
  }
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    return {};
  if (poly->npolys == 0) return {};
  // Recast gives even a flat floor a span one cell thick, so polygons lie a cell above the floor's
  // top, and it lifts the detail samples one more cell. Put both back onto the floor (within a
  // cell below it when its top falls between cells).
  poly->bmin[1] -= cfg.ch;
  poly->bmax[1] -= cfg.ch;
  for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= 2 * cfg.ch;

  // Detour's default filter only walks polygons that carry a flag.
  for (int i = 0; i < poly->npolys; ++i)
    poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = poly->verts;
  params.vertCount = poly->nverts;
  params.polys = poly->polys;
  params.polyAreas = poly->areas;
  params.polyFlags = poly->flags;
  params.polyCount = poly->npolys;
  params.nvp = poly->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  rcVcopy(params.bmin, poly->bmin);
  rcVcopy(params.bmax, poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    logWarning("nav mesh: Detour refused the polygon mesh");
    return {};
  }
  std::vector<unsigned char> bytes(data, data + dataSize);
  dtFree(data);
  return bytes;
}

NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

std::optional<NavPoint> NavMesh::nearest(glm::vec3 position, glm::vec3 halfExtents) const {
  NavPoint p;
  if (dtStatusFailed(query_->findNearestPoly(asFloats(position), asFloats(halfExtents), &filter_, &p.ref,
                                             asFloats(p.position))) ||
      p.ref == 0)
    return std::nullopt;
  return p;
}

glm::vec3 NavMesh::moveAlongSurface(const NavPoint& from, glm::vec3 desiredTo) const {
  constexpr int kMaxVisited = 16;
  dtPolyRef visited[kMaxVisited];
  int visitedCount = 0;
  glm::vec3 result = from.position;
  if (dtStatusFailed(query_->moveAlongSurface(from.ref, asFloats(from.position), asFloats(desiredTo),
                                              &filter_, asFloats(result), visited, &visitedCount,
                                              kMaxVisited)) ||
      visitedCount == 0)
    return from.position;
  // The slide stays in the plane of the start; the height comes from the polygon it ends on.
  float y = result.y;
  if (dtStatusSucceed(query_->getPolyHeight(visited[visitedCount - 1], asFloats(result), &y))) result.y = y;
  return result;
}

std::vector<dtPolyRef> NavMesh::findCorridor(const NavPoint& from, const NavPoint& to, bool& complete) const {
  std::vector<dtPolyRef> path(kMaxCorridor);
  int count = 0;
  complete = false;
  if (dtStatusFailed(query_->findPath(from.ref, to.ref, asFloats(from.position), asFloats(to.position),
                                      &filter_, path.data(), &count, kMaxCorridor)))
    return {};
  path.resize(count);
  complete = count > 0 && path.back() == to.ref;
  return path;
}

std::vector<glm::vec3> NavMesh::straightPath(glm::vec3 from, glm::vec3 to, const dtPolyRef* corridor,
                                             int count) const {
  if (count <= 0) return {};
  std::vector<glm::vec3> corners(kMaxStraightPath);
  int n = 0;
  if (dtStatusFailed(query_->findStraightPath(asFloats(from), asFloats(to), corridor, count,
                                              asFloats(corners[0]), nullptr, nullptr, &n, kMaxStraightPath)))
    return {};
  corners.resize(n);
  return corners;
}

float NavMesh::length(const std::vector<glm::vec3>& corners) {
  float total = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
  return total;
}

}  // namespace tw
