/*
 * Makes each slot's own active flag the opposite of its entry's, skipping pairs with a missing
 * object.
 */
#include "Scripts/SceneControl/LockedSlots.h"

void LockedSlots::LateUpdate() {
    for (auto& [slot, entry] : pairs) {
        eng::GameObject* s = slot.Get();
        eng::GameObject* e = entry.Get();
        if (!s || !e) continue;
        if (s->activeSelf() == e->activeSelf()) s->SetActive(!e->activeSelf());
    }
}
