#include "scenes/Hazards.h"

#include "Scripts/PlayPart/PieceStateOverlay.h"
#include "Scripts/PlayPart/PlayCancel.h"
#include "Scripts/PlayPart/PlayFire.h"
#include "Scripts/PlayPart/PlayIce.h"
#include "Scripts/PlayPart/PlayMagnet.h"
#include "Scripts/PlayPart/PlayMagnetTrigger.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/Pieces.h"

namespace game {

namespace {

// Tints that read on every cat picture: a cold blue and an ember red, both light enough that
// the breed's face and pattern still show through.
constexpr eng::Color kFrozenBlue{0.55f, 0.84f, 1.0f, 1.0f};
constexpr eng::Color kBurningRed{1.0f, 0.59f, 0.47f, 1.0f};

eng::GameObject& Ball(eng::Prefab& p, const std::string& sprite) {
    return PieceBody(p, sprite);
}

// The frost and flame pictures over a piece, shown while it is frozen or burning.
void AddStateOverlays(eng::Prefab& p) {
    auto& root = p.root();
    if (root.GetComponent<PieceStateOverlay>()) return;
    auto overlay = [&](const char* name, const char* sprite) -> eng::GameObject& {
        auto& g = p.AddChild(root, name);
        auto& sr = g.AddComponent<eng::SpriteRenderer>();
        sr.sprite = sprite;
        sr.size = {kPieceSpriteSize, kPieceSpriteSize};
        sr.sortingOrder = 11;
        g.SetActive(false);
        return g;
    };
    auto& frozen = overlay("FrozenOverlay", "pieces/overlay_frozen.svg");
    auto& burning = overlay("BurningOverlay", "pieces/overlay_burning.svg");
    auto& o = root.AddComponent<PieceStateOverlay>();
    o.frozenOverlay = eng::Ref<eng::GameObject>(&frozen);
    o.burningOverlay = eng::Ref<eng::GameObject>(&burning);
}

void MagnetBall(eng::Prefab& p, bool plus) {
    auto& g = Ball(p, plus ? "pieces/magnet_plus.svg" : "pieces/magnet_minus.svg");
    g.GetComponent<eng::CircleCollider2D>()->SetDensity(kMagnetBallDensity);
    g.AddComponent<PlayMagnet>().plus = plus;
    // The field: the ball's first child, a trigger around it, drawn faintly behind the pieces.
    auto& field = p.AddChild(g, "Field");
    auto& t = field.AddComponent<eng::CircleCollider2D>();
    t.SetRadius(kMagnetFieldRadius);
    t.SetIsTrigger(true);
    t.SetDensity(0);  // the field weighs nothing: the ball weighs what its own body does
    auto& trigger = field.AddComponent<PlayMagnetTrigger>();
    trigger.plus = plus;
    trigger.force = kMagnetBallForce;
    auto& sr = field.AddComponent<eng::SpriteRenderer>();
    sr.sprite = plus ? "pieces/field_plus.svg" : "pieces/field_minus.svg";
    sr.size = {kMagnetFieldRadius * 2, kMagnetFieldRadius * 2};
    sr.color = {1, 1, 1, 0.55f};
    sr.sortingOrder = 2;
}

}  // namespace

void MakeMagneticFixture(
    eng::GameObject& fixture, bool plus, eng::Vector2 fieldSize,
    const std::function<eng::GameObject&(eng::GameObject&, const std::string&)>& makeChild, float force) {
    fixture.AddComponent<PlayMagnet>().plus = plus;
    auto& field = makeChild(fixture, "Field");
    field.transform().SetLocalPosition({0, fieldSize.y * 0.5f, 0});
    auto& box = field.AddComponent<eng::BoxCollider2D>();
    box.SetSize(fieldSize);
    box.SetIsTrigger(true);
    box.SetDensity(0);
    auto& ft = field.AddComponent<PlayMagnetTrigger>();
    ft.plus = plus;
    ft.force = force;
}

void RegisterHazardTemplates() {
    eng::Templates::Register(kIceBallTemplate, [](eng::Prefab& p) {
        auto& ice = Ball(p, "pieces/iceball.svg").AddComponent<PlayIce>();
        ice.blue = kFrozenBlue;
    });
    eng::Templates::Register(kFireBallTemplate, [](eng::Prefab& p) {
        auto& fire = Ball(p, "pieces/fireball.svg").AddComponent<PlayFire>();
        fire.red = kBurningRed;
    });
    eng::Templates::Register(kPlusBallTemplate, [](eng::Prefab& p) { MagnetBall(p, true); });
    eng::Templates::Register(kMinusBallTemplate, [](eng::Prefab& p) { MagnetBall(p, false); });
    // Cats, suns and the rainbow cat show frost and flames over their pictures.
    std::vector<std::string> shown = CatTemplateNames();
    shown.push_back(kSunTemplate);
    shown.push_back(kRainbowTemplate);
    for (const auto& name : shown)
        if (auto* prefab = eng::Templates::FindMutable(name)) AddStateOverlays(*prefab);
    // Every cat carries a dormant ice: once frozen it freezes the cats that rest on it.
    for (const auto& name : CatTemplateNames())
        if (auto* cat = eng::Templates::FindRoot(name); cat && !cat->GetComponent<PlayIce>()) {
            auto& ice = cat->AddComponent<PlayIce>();
            ice.blue = kFrozenBlue;
            ice.SetEnabled(false);
            if (auto* pc = cat->GetComponent<PlayCancel>())
                if (auto* fb = eng::Templates::FindRoot(kFireBallTemplate)) pc->fireball = fb;
        }
}

}  // namespace game
