/*
 * Picks each plate's sprite from the brightness of its label's letters, assigning it only when the
 * name differs.
 */
#include "Scripts/SceneControl/PlatesFollowLetters.h"

#include "engine/render/UI.h"

void PlatesFollowLetters::LateUpdate() {
    for (auto& [plate, text] : plates) {
        eng::UIImage* p = plate.Get();
        eng::UIText* t = text.Get();
        if (!p || !t) continue;
        const eng::Color c = t->color;
        // Weighted brightness: white letters give 1.0, above 0.5, and so the dark plate.
        const bool lightLetters = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.5f;
        const char* want = lightLetters ? "ui/label_plate_dark.svg" : "ui/label_bg.svg";
        if (p->sprite != want) p->sprite = want;
    }
}
