#include "Scripts/PlayPart/PreventPenetration.h"

#include "Scripts/PieceKinds.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

void PreventPenetration::OnTriggerStay2D(eng::Collider2D& other) {
    // Reports reach disabled behaviours too; switched off in scene data means no push.
    if (!IsEnabled()) return;
    eng::GameObject& piece = other.gameObject();
    if (!piece.CompareTag(piece::kTag)) return;
    // Through the transform, past the body: the next step takes the new place over as it
    // stands, so the piece is out at once instead of being squeezed up through the solid.
    eng::Transform& t = piece.transform();
    t.SetPosition(t.position() + eng::Vector3(0, 1, 0));
}
