#include "Scripts/PlayPart/PieceRemoval.h"

#include "Scripts/EventHandler.h"
#include "Scripts/PieceKinds.h"
#include "engine/core/World.h"

namespace piece {

bool Remove(eng::GameObject& g, bool burnt) {
    return Remove(g, g.transform().position(), burnt);
}

namespace {
// The pieces held below this one (the cats a magnet ball grips are its children): they go
// with it, each a removed piece of its own. Unburnt: only the holder burnt out.
void RaiseForHeld(eng::Transform& t) {
    for (int k = 0; k < t.childCount(); ++k) {
        eng::GameObject& c = t.GetChild(k)->gameObject();
        if (c.IsPendingDestroy()) continue;
        if (c.CompareTag(kTag)) EventHandler::CallDisappear(c.transform().position(), false);
        RaiseForHeld(c.transform());
    }
}
}  // namespace

bool Remove(eng::GameObject& g, eng::Vector3 at, bool burnt) {
    if (g.IsPendingDestroy()) return false;
    EventHandler::CallDisappear(at, burnt);
    RaiseForHeld(g.transform());
    eng::Destroy(g);  // and with it everything it holds
    return true;
}

}  // namespace piece
