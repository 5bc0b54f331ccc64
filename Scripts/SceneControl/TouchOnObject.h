#pragma once
// A single finger coming down on an object's collider in this frame: how the title and the home
// scene notice a touch of their cover cat.
#include "engine/core/GameObject.h"

bool SingleTouchBeganOn(const eng::GameObject& target);
