#include "Scripts/PlayPart/PieceRemoval.h"

#include "Scripts/EventHandler.h"
#include "engine/core/World.h"

namespace piece {

bool Remove(eng::GameObject& g, bool burnt) {
    return Remove(g, g.transform().position(), burnt);
}

bool Remove(eng::GameObject& g, eng::Vector3 at, bool burnt) {
    if (g.IsPendingDestroy()) return false;
    EventHandler::CallDisappear(at, burnt);
    eng::Destroy(g);
    return true;
}

}  // namespace piece
