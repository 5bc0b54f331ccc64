#pragma once

#include "engine/core/Component.h"
#include "engine/core/World.h"

// The whole-run managers: the first object of type T survives every scene change; a later
// scene that brings its own copy loses that copy at once. Deactivated first, so that it leaves
// every search (FindObjectOfType) in the same frame, then gone at the end of the frame.
template <class T>
void SurviveOnce(T& self) {
    eng::World& world = eng::World::Current();
    if (world.FindObjectsOfType<T>().size() < 2) {
        world.DontDestroyOnLoad(self.gameObject());
        return;
    }
    self.gameObject().SetActive(false);
    world.Destroy(self.gameObject());
}
