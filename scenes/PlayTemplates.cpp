// Templates of the Play scene: the diamond, the tools, the planks, the hint and the black hole.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Scripts/DestroyMyself.h"
#include "Scripts/PieceKinds.h"
#include "Scripts/PlayPart/CollectDiamond.h"
#include "Scripts/PlayPart/PlayTool.h"
#include "Scripts/PlayPart/PreventPenetration.h"
#include "Scripts/PlayPart/RandomlyFly.h"
#include "Scripts/PlayPart/RotateWood.h"
#include "engine/anim/Animator.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/Hazards.h"
#include "scenes/Pieces.h"
#include "scenes/Play.h"

namespace game {

namespace {

// How the planks are drawn and stretched. The art draws the plain board 8 units long; the
// outer drop lanes stand at x = -4.22 and 4.16, so at that length a cat from an outer lane
// would land with its centre past the board's end and roll straight off. Stretched by 1.35
// the board reaches 5.4 on each side: every lane's cat lands on wood, 0.8 units remain to the
// field's edges (x = 6.2) for cats to spill past when the plank is tilted. The short and the
// wall planks are stretched more, so that an outer lane's cat lands a whole cat's width inside
// the end and stays: at the old reach (4.55 and 4.64) most of those cats rolled straight off
// and their levels (16, 17, 23, 33, 34, 36) could only be passed by luck.
float StretchOf(int i) {
    if (i == 3) return 2.1f;  // short: 5.2 -> 10.9, reach 5.46 (was 1.75)
    if (i == 8) return 1.7f;  // wall: 6.4 -> 10.9, reach 5.44 (was 1.45)
    return 1.35f;
}

constexpr float kPlankFriction = 0.6f;  // with the pieces' 0.5: about 0.55 in contact
constexpr float kPlankBounce = 0.05f;   // cats land and stay; a heap forms instead of a spray
// A magnetic plank's field: a low band over the board (was 3.2 high) with a gentle force (was
// the magnets' 50). A plus ball on a plus plank felt 25 to 50 upwards against its weight of
// about 17, so it was thrown up and hovered, gripping cats, in the fail zone; now it is only
// nudged near the middle, and the cats are held to the board rather than pinned to it.
constexpr float kPlankFieldHeight = 1.8f;
constexpr float kPlankFieldForce = 20;
// The plus planks pull the cats down with half that (was 20). Under the fog a player who cannot
// see tips the board steeply so that what lands rolls off; on the plus board the pull held the
// heap to the wood, and the level with both balls and the fog on it (59) was passed by a
// person-like player in 13 of 60 seeds. At 10 the cats still cling to the board while it rocks,
// and a tipped board sheds more of them: 22 of 60 (at 3 to 6 no better). The minus planks keep
// 20: their push lifts the cats off the wood, and without it their level (60) fared worse.
constexpr float kPlusPlankFieldForce = 10;

const char* const kPlankStems[15] = {"plain",      "tray",      "vee",      "short",      "hump",
                                     "arch",       "saw",       "step",     "wall",       "plus_plain",
                                     "plus_tray",  "plus_vee",  "minus_plain", "minus_tray", "minus_vee"};

struct ToolSpec {
    std::string_view name;  // template name (the vocabulary's); a copy's instance name adds the copy suffix
    const char* stem;   // picture stem
    int index;          // PlayTool effect, -1: the controller does the work
    enum Shape { None, Circle, Box, Cross } shape;
    float a, b;         // circle radius, or box width and height; cross: half size
    float picture;      // drawn size of the effect picture (width; height for boxes is b)
};

const ToolSpec kTools[12] = {
    {piece::kBiscuit.TemplateName(), "biscuit", 0, ToolSpec::Circle, 1.5f, 0, 3},
    {piece::kMoneyBag.TemplateName(), "moneybag", -1, ToolSpec::None, 0, 0, 4},
    {piece::kYellowLaser.TemplateName(), "laser_yellow", 0, ToolSpec::Box, 12, 1, 12},
    {piece::kMask.TemplateName(), "mask", 2, ToolSpec::Circle, 1.2f, 0, 2.4f},
    {piece::kCatnip.TemplateName(), "catnip", -1, ToolSpec::None, 0, 0, 6},
    {piece::kGreenLaser.TemplateName(), "laser_green", 0, ToolSpec::Box, 1, 12, 1},
    {piece::kFishbone.TemplateName(), "fishbone", 1, ToolSpec::Circle, 1.2f, 0, 2.4f},
    {piece::kYarn.TemplateName(), "yarn", 3, ToolSpec::Circle, 1.2f, 0, 2.4f},
    {piece::kRedLaser.TemplateName(), "laser_red", 0, ToolSpec::Cross, 7, 0, 14},
    {piece::kFeather.TemplateName(), "feather", 0, ToolSpec::Circle, 3, 0, 6},
    {piece::kGodzilla.TemplateName(), "godzilla", -1, ToolSpec::None, 0, 0, 8},
    {piece::kWindmill.TemplateName(), "windmill", -1, ToolSpec::None, 0, 0, 8},
};

constexpr const char* kPlankOutlinesFile = "planks/plank_outlines.json";

std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

// The outlines of the plank pictures, read from the assets folder (the override honoured) and
// read again when the folders are named anew. A missing or damaged file is said in the log; the planks
// then take the plain board's outline, so the level still plays.
const nlohmann::json& Outlines() {
    static int readAt = -1;  // the Assets generation the outlines were read at
    static nlohmann::json outlines = nlohmann::json::object();
    if (readAt == eng::Assets::Generation()) return outlines;
    readAt = eng::Assets::Generation();
    outlines = nlohmann::json::object();
    if (auto path = eng::Assets::Find(kPlankOutlinesFile)) {
        std::ifstream in(*path);
        try {
            in >> outlines;
        } catch (const std::exception&) {
            eng::Log::Error("assets: " + *path + " is not JSON; every plank takes the plain board's outline");
            outlines = nlohmann::json::object();
        }
    }
    return outlines;
}

}  // namespace

std::vector<eng::Vector2> PlankOutline(const std::string& name) {
    const nlohmann::json& outlines = Outlines();
    std::vector<eng::Vector2> pts;
    if (outlines.is_object() && outlines.contains(name) && outlines[name].is_array())
        for (auto& p : outlines[name])
            if (p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number())
                pts.push_back({p[0].get<float>(), p[1].get<float>()});
    if (pts.size() < 3) pts = {{-4, 0.22f}, {4, 0.22f}, {4, -0.22f}, {-4, -0.22f}};  // the plain board
    // Box2D wants the outline counter-clockwise; the file runs clockwise.
    double area = 0;
    for (size_t k = 0; k < pts.size(); ++k) {
        auto p = pts[k], q = pts[(k + 1) % pts.size()];
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    if (area < 0) std::reverse(pts.begin(), pts.end());
    return pts;
}

namespace {

void RegisterPlank(int i) {
    const std::string stem = kPlankStems[i];
    eng::Templates::Register("plank" + Two(i) + "_" + stem, [i, stem](eng::Prefab& p) {
        const float k = StretchOf(i);
        auto& g = p.root();
        g.AddComponent<eng::Rigidbody2D>().SetBodyType(eng::RigidbodyType2D::Kinematic);
        auto pts = PlankOutline("plank" + Two(i) + "_" + stem);
        float half = 0;
        for (auto& q : pts) {
            q.x *= k;
            half = std::max(half, std::abs(q.x));
        }
        auto& c = g.AddComponent<eng::PolygonCollider2D>();
        c.SetPoints(pts);
        c.SetFriction(kPlankFriction);
        c.SetBounciness(kPlankBounce);
        g.AddComponent<RotateWood>();
        auto& sr = g.AddComponent<eng::SpriteRenderer>();
        sr.sprite = "planks/plank" + Two(i) + "_" + stem + ".svg";
        sr.size = {9 * k, 2};
        sr.sortingOrder = 5;
        // A thin core inside the board lifts out a piece that a hard knock pushed into it.
        auto& core = p.AddChild(g, "PlankCore");
        auto& trigger = core.AddComponent<eng::BoxCollider2D>();
        trigger.SetSize({(half - 0.2f) * 2, 0.12f});
        trigger.SetIsTrigger(true);
        trigger.SetDensity(0);
        core.AddComponent<PreventPenetration>();
        if (i >= 9)
            MakeMagneticFixture(
                g, i <= 11, {half * 2, kPlankFieldHeight},
                [&p](eng::GameObject& parent, const std::string& name) -> eng::GameObject& {
                    return p.AddChild(parent, name);
                },
                i <= 11 ? kPlusPlankFieldForce : kPlankFieldForce);
    });
}

void RegisterTool(int i) {
    const ToolSpec kind = kTools[i];
    eng::Templates::Register(std::string(kind.name), [i, kind](eng::Prefab& p) {
        auto& g = p.root();
        g.SetTag("Tool");
        auto& touch = g.AddComponent<eng::CircleCollider2D>();
        touch.SetRadius(0.74f);
        touch.SetIsTrigger(true);  // drifts through the heap without pushing it
        g.AddComponent<RandomlyFly>();

        auto& icon = p.AddChild(g, "Icon");
        auto& isr = icon.AddComponent<eng::SpriteRenderer>();
        isr.sprite = "tools/tool" + Two(i) + "_" + kind.stem + "_icon.svg";
        isr.size = {1.6f, 1.6f};
        isr.sortingOrder = kToolOrder;

        auto& effect = p.AddChild(g, "Effect");
        auto& esr = effect.AddComponent<eng::SpriteRenderer>();
        esr.sprite = "tools/tool" + Two(i) + "_" + kind.stem + "_effect.svg";
        esr.size = kind.shape == ToolSpec::Box ? eng::Vector2{kind.a, kind.b} : eng::Vector2{kind.picture, kind.picture};
        esr.sortingOrder = kToolOrder + 1;
        switch (kind.shape) {
            case ToolSpec::Circle: {
                auto& c = effect.AddComponent<eng::CircleCollider2D>();
                c.SetRadius(kind.a);
                c.SetIsTrigger(true);
                break;
            }
            case ToolSpec::Box: {
                auto& c = effect.AddComponent<eng::BoxCollider2D>();
                c.SetSize({kind.a, kind.b});
                c.SetIsTrigger(true);
                break;
            }
            case ToolSpec::Cross: {
                // Two beams along the diagonals, one unit wide, as one concave outline.
                const float h = kind.a, d = 0.7071f;
                auto& c = effect.AddComponent<eng::PolygonCollider2D>();
                c.SetPoints({{d, 0}, {h, h - d}, {h - d, h}, {0, d}, {-(h - d), h}, {-h, h - d}, {-d, 0},
                             {-h, -(h - d)}, {-(h - d), -h}, {0, -d}, {h - d, -h}, {h, -(h - d)}});
                c.SetIsTrigger(true);
                break;
            }
            case ToolSpec::None:
                break;
        }
        auto& tool = effect.AddComponent<PlayTool>();
        tool.index = kind.index;
        if (auto* r = eng::Templates::FindRoot(kRainbowTemplate)) tool.rcat = r;
        effect.SetActive(false);
    });
}

}  // namespace

const std::vector<std::string>& PlayPieceNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out = CatTemplateNames();
        for (const piece::DropKind& k : piece::kDropKinds) out.emplace_back(k.templateName);
        return out;
    }();
    return names;
}

const std::vector<std::string>& PlayToolNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (auto& t : kTools) out.emplace_back(t.name);
        return out;
    }();
    return names;
}

const std::vector<std::string>& PlayPlankNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (int i = 0; i < 15; ++i) out.push_back("plank" + Two(i) + "_" + kPlankStems[i]);
        return out;
    }();
    return names;
}

void RegisterPlayTemplates() {
    // The diamond: a piece that no match takes; the money bag collects it.
    eng::Templates::Register(piece::kDiamond.templateText, [](eng::Prefab& p) {
        auto& g = PieceBody(p, "pieces/diamond.svg");
        auto& clip = g.AddComponent<eng::ClipPlayer>();
        clip.clips = {{"shine", {"pieces/diamond.svg"}, 0.1f, true, {}}};
        clip.defaultClip = "shine";
        clip.playAutomatically = false;
        g.AddComponent<CollectDiamond>();
    });
    for (int i = 0; i < 12; ++i) RegisterTool(i);
    for (int i = 0; i < 15; ++i) RegisterPlank(i);
    // The level-1 hint, placed at the origin: its picture sits where the finger should press.
    eng::Templates::Register("tutorial", [](eng::Prefab& p) {
        auto& hint = p.AddChild(p.root(), "Hint");
        hint.transform().SetLocalPosition({2.6f, -4.4f, 0});
        auto& sr = hint.AddComponent<eng::SpriteRenderer>();
        sr.sprite = "play/tutorial_hint.svg";
        sr.size = {5, 3.4f};
        sr.sortingOrder = 70;
    });
    // The black hole. It removes itself a little after its routine would, so that a hole
    // shown when a level ends does not stay in the field.
    eng::Templates::Register("blackhole", [](eng::Prefab& p) {
        auto& g = p.root();
        auto& sr = g.AddComponent<eng::SpriteRenderer>();
        sr.sprite = "play/blackhole.svg";
        sr.size = {3, 3};
        sr.sortingOrder = 8;
        g.AddComponent<DestroyMyself>().t = 3.5f;
    });
}

}  // namespace game
