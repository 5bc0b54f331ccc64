#pragma once
// Splitting an outline into the convex pieces Box2D takes as polygon shapes.
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// The most corners a piece may have (Box2D's b2_maxPolygonVertices).
constexpr int kMaxPieceCorners = 8;

// A simple polygon (either winding) as a few convex pieces, each counter-clockwise with 3 to
// kMaxPieceCorners corners that Box2D accepts as they are: no two corners closer than its weld
// distance, no straight corner, no sliver. Together they cover the outline's area.
//
// Every fixture is a broad-phase proxy, and a pile of overlapping proxies costs the broad phase
// the square of their number, so the outline is first cut into triangles (ear clipping) and then
// neighbours are joined back across their shared diagonal while the join stays convex and small
// enough. Points closer than the weld distance are one point; points on a straight run are
// dropped; a piece too thin for Box2D is left out (it holds next to no area). Only IEEE
// arithmetic and a fixed order of work: the same outline gives the same pieces on every build.
// An outline that crosses itself is cut as far as ear clipping gets; the rest is left out.
std::vector<std::vector<Vector2>> SplitConvex(const std::vector<Vector2>& outline);

}  // namespace eng
