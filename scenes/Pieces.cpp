#include "scenes/Pieces.h"

#include "Scripts/PlayPart/PlayCancel.h"
#include "Scripts/PlayPart/RcatSpecial.h"
#include "scenes/Hazards.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {

struct CatKind {
    const char* stem;  // also the picture's name: cats/catNN_<stem>.svg
};

// Unlock order: 黑猫, 白猫, 蓝猫, 三花猫, 起司美短, 金渐层, 英短, 奶牛猫, 银渐层, 橘猫,
// 暹罗猫, 狸花猫, 折耳猫, 无毛猫, 狮子猫, 布偶猫, 拿破仑猫, 波斯猫, 加菲猫, 缅因猫.
constexpr CatKind kCats[] = {
    {"black"}, {"white"},   {"blue"},     {"calico"},  {"cheese"},   {"golden"},    {"british"},
    {"cow"},   {"silver"},  {"orange"},   {"siamese"}, {"lihua"},    {"fold"},      {"sphynx"},
    {"lion"},  {"ragdoll"}, {"napoleon"}, {"persian"}, {"garfield"}, {"mainecoon"},
};
static_assert(sizeof(kCats) / sizeof(kCats[0]) == 20);

std::string Two(int i) {
    // Not "0" + to_string(i): GCC 12 at -O3 reports an impossible overlap in that.
    std::string s = std::to_string(i);
    if (i < 10) s.insert(0, 1, '0');
    return s;
}

void SetFireball(PlayCancel& pc) {
    // Held only; the fire ball template arrives with the hazards and may not be there yet.
    if (auto* fb = eng::Templates::FindRoot(kFireBallTemplate)) pc.fireball = fb;
}

}  // namespace

// The body every piece shares: a dynamic circle tagged as a piece, with its picture.
eng::GameObject& PieceBody(eng::Prefab& p, const std::string& sprite) {
    auto& g = p.root();
    g.SetTag(piece::kTag);
    g.AddComponent<eng::Rigidbody2D>();
    auto& c = g.AddComponent<eng::CircleCollider2D>();
    c.SetRadius(kPieceRadius);
    c.SetFriction(0.5f);
    auto& sr = g.AddComponent<eng::SpriteRenderer>();
    sr.sprite = sprite;
    sr.size = {kPieceSpriteSize, kPieceSpriteSize};
    sr.sortingOrder = 10;
    return g;
}

const std::vector<std::string>& CatTemplateNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (int i = 0; i < 20; ++i) out.push_back(std::string(piece::kCatPrefix) + Two(i) + "_" + kCats[i].stem);
        return out;
    }();
    return names;
}

void RegisterPieceTemplates() {
    for (int i = 0; i < 20; ++i) {
        const std::string sprite = "cats/cat" + Two(i) + "_" + kCats[i].stem + ".svg";
        eng::Templates::Register(CatTemplateNames()[static_cast<size_t>(i)], [sprite](eng::Prefab& p) {
            auto& pc = PieceBody(p, sprite).AddComponent<PlayCancel>();
            SetFireball(pc);
        });
    }
    eng::Templates::Register(kSunTemplate, [](eng::Prefab& p) {
        auto& pc = PieceBody(p, "pieces/sun.svg").AddComponent<PlayCancel>();
        pc.isCat = false;
        SetFireball(pc);
    });
    eng::Templates::Register(kRainbowTemplate, [](eng::Prefab& p) {
        PieceBody(p, "pieces/rcat_rainbow.svg").AddComponent<RcatSpecial>();
    });
}

}  // namespace game
