#pragma once
// The hazards' templates: the ice ball, the fire ball and the two magnet balls (each with its
// field as first child), and the dormant ice that every cat carries so that a frozen cat
// spreads the freeze. Registered after the piece templates, which it decorates.
#include <functional>
#include <string>

#include "Scripts/PieceKinds.h"
#include "engine/core/GameObject.h"

namespace game {

// The four balls' template names, from the piece vocabulary.
inline constexpr const char* kIceBallTemplate = piece::kIceBall.templateText;
inline constexpr const char* kFireBallTemplate = piece::kFireBall.templateText;
inline constexpr const char* kPlusBallTemplate = piece::kPlusBall.templateText;
inline constexpr const char* kMinusBallTemplate = piece::kMinusBall.templateText;
// Radius of a magnet ball's field, world units (was 3.2). A minus ball is pushed back by every
// cat in its field; with the wide field four cats on the plank held it up at the height of the
// fail zone, where it failed the level by itself. Within 2.2 it rests on the heap's top instead.
inline constexpr float kMagnetFieldRadius = 2.2f;
// A magnet ball's pull or push on each piece in its field, at a unit's distance (the force
// steps down with each further unit); was the field's own 50. Since the force no longer grows
// without bound as a piece nears the ball, a minus ball at 50 stirred an untouched heap on the
// plain board into its matches (level 38 left alone passed 3 of 20); at 35 it still scatters a
// clump of cats but makes no matches for the player, and a person-like player does as well.
inline constexpr float kMagnetBallForce = 35;
// The magnet balls' density (was a cat's, 1): a light ball is pushed about by the cats it
// pulls or repels and by the board, rather than sitting in the heap with its grip. With the
// plus plank's pull at 10, a person-like player passed level 59 (both balls, the plus board and
// the fog) in 29 of 60 seeds with balls of 0.5, in 22 with balls of 1 and in 13 with balls of
// 2; levels 37-48 and 60 moved within the seeds' noise, and left alone none passes more than 2
// of 20 (level 38, the minus ball on the plain board).
inline constexpr float kMagnetBallDensity = 0.5f;

void RegisterHazardTemplates();

// Makes a plank (or any fixture with a solid collider) magnetic: a plus one attracts, a minus
// one repels. Its field is a box of fieldSize above the plank's middle. makeChild creates a
// child of the fixture (in a template or in a live scene). force is the field's strength.
void MakeMagneticFixture(
    eng::GameObject& fixture, bool plus, eng::Vector2 fieldSize,
    const std::function<eng::GameObject&(eng::GameObject& parent, const std::string& name)>& makeChild,
    float force = 50);

}  // namespace game
