#pragma once
// The piece templates (Prototype pattern): the twenty cat kinds in the order in which they
// unlock, the sun and the rainbow cat. A piece's kind is its instance name, the template name
// followed by the engine's copy suffix, so these names are the kinds the matching compares
// (PieceKinds.h spells both).
#include <string>
#include <vector>

#include "Scripts/PieceKinds.h"
#include "engine/core/Prefab.h"

namespace game {

// Registers every piece template with eng::Templates, replacing any of the same name. Called
// once, from RegisterGameContent, before the hazards add their parts to these templates.
void RegisterPieceTemplates();

// The cat templates, index 0 to 19 in unlock order (index 0 to 2 are the kinds of level 1).
const std::vector<std::string>& CatTemplateNames();
inline constexpr const char* kSunTemplate = piece::kSun.templateText;
inline constexpr const char* kRainbowTemplate = piece::kRainbow.templateText;

// A piece's body, as its picture draws it (assets/README.md): a circle of radius 0.75 at
// the centre of a 2.6-unit picture drawn at scale 1; ears and tufts stick out past it.
inline constexpr float kPieceRadius = 0.75f;
inline constexpr float kPieceSpriteSize = 2.6f;

// Makes a template's root a piece: a dynamic circle of that radius tagged "Respawn", drawn
// with the given picture. Every droppable piece starts from it.
eng::GameObject& PieceBody(eng::Prefab& p, const std::string& sprite);

}  // namespace game
