/*
 * Schedules the removal of its own object once, in Start.
 */
#include "Scripts/DestroyMyself.h"

#include "engine/core/World.h"

void DestroyMyself::Start() {
    eng::Destroy(gameObject(), t);
}
