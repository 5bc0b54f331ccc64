/*
 * Empties the sprite in each late update while the animator is in `openState`, so a frame set
 * earlier does not stay.
 */
#include "Scripts/SceneControl/FogVeil.h"

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"

void FogVeil::LateUpdate() {
    auto* a = GetComponent<eng::Animator>();
    auto* sr = GetComponent<eng::SpriteRenderer>();
    if (a && sr && a->IsInState(openState)) sr->sprite.clear();
}
