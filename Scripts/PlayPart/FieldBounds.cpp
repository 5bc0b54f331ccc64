#include "Scripts/PlayPart/FieldBounds.h"

#include <cmath>
#include <vector>

#include "Scripts/PieceKinds.h"
#include "Scripts/PlayPart/PieceRemoval.h"
#include "engine/core/GameObject.h"

void FieldBounds::FixedUpdate() {
    // Every step, over every piece: one walk of the children (GetChild(k) walks them again).
    std::vector<eng::GameObject*> out;
    for (eng::Transform* child : transform().Children()) {
        eng::GameObject& g = child->gameObject();
        if (!g.CompareTag(piece::kTag) || g.IsPendingDestroy()) continue;
        const eng::Vector3 p = g.transform().position();
        // A position that is not a number is the physics guard's to report, not ours.
        if (std::abs(p.x) > halfWidth || p.y < bottom) out.push_back(&g);
    }
    for (eng::GameObject* g : out) piece::Remove(*g);
}
