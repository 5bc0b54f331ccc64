#pragma once
// RemovePiece: the one way a piece leaves the field with its vanish event. A piece may be
// reached twice in one frame (a beam of several parts, a tool and a match at once, a drain
// and a burn-out); only the first removal raises `Disappear` and destroys it, so that every
// removed piece is reported exactly once.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace piece {

// Raises `Disappear` at `at` (the piece's position unless given) and destroys the piece at the
// end of the frame; false, doing nothing, when it is already on its way out. Pieces it holds
// as children (a magnet ball's gripped cats) go with it, each with a `Disappear` of its own.
bool Remove(eng::GameObject& g, bool burnt = false);
bool Remove(eng::GameObject& g, eng::Vector3 at, bool burnt = false);

}  // namespace piece
