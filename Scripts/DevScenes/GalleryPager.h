#pragma once
// GalleryPager: the art gallery's pages (its children), one after the other, each for a second
// of real time.
#include "engine/core/Behaviour.h"

class GalleryPager : public eng::Behaviour {
    ENGINE_COMPONENT(GalleryPager)
public:
    void Update() override;
};
