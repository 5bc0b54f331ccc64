#pragma once
// The piece vocabulary of the Play scene, in one place: the kinds of piece and tool by their
// template names and by the names their copies carry, the entries of the controller's template
// lists that the code picks by number (the special pieces of the drop list, the money bag and
// the windmill of the tool list), and the ranges of the reward ids of the level table.
//
// A piece's kind is its name. A template is named for its kind ("03plus1"); every copy made
// in play is named after its template followed by the engine's copy suffix ("03plus1(Clone)"),
// and the matching, the tools and the fail zone compare those instance names. Both spellings
// of each kind are made here from the template name, so a kind is written once.
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace piece {

// The tag every droppable piece carries: what the fail zone, the drain, the tools and the
// plank's sweep count as a piece.
inline constexpr const char* kTag = "Respawn";

// The suffix the engine gives every copy's name.
inline constexpr std::string_view kCopySuffix = eng::kCopySuffix;

// A kind of piece or tool: its template name and the instance name of every copy of it.
template <std::size_t N>
struct Kind {
    char templateText[N]{};
    char instanceText[N + kCopySuffix.size()]{};

    constexpr std::string_view TemplateName() const { return {templateText, N - 1}; }
    constexpr std::string_view InstanceName() const { return {instanceText, N - 1 + kCopySuffix.size()}; }
    // A copy in play of this kind (compared by its full name, as the matching does).
    constexpr bool IsCopy(std::string_view name) const { return name == InstanceName(); }
};

template <std::size_t N>
constexpr Kind<N> MakeKind(const char (&name)[N]) {
    Kind<N> k{};
    for (std::size_t i = 0; i + 1 < N; ++i) k.templateText[i] = k.instanceText[i] = name[i];
    for (std::size_t i = 0; i < kCopySuffix.size(); ++i) k.instanceText[N - 1 + i] = kCopySuffix[i];
    return k;
}

// The instance name of a copy of the template of that name ("cat03_british" ->
// "cat03_british(Clone)"), for kinds that are not named below (the twenty cat kinds).
inline std::string InstanceNameOf(std::string_view templateName) {
    std::string s(templateName);
    s += kCopySuffix;
    return s;
}

// The template name of an instance name: every copy suffix taken off its end (a copy of a
// copy carries two), so "cat00_black(Clone)" -> "cat00_black"; a template's own name is kept.
inline std::string_view TemplateNameOf(std::string_view name) {
    while (name.size() >= kCopySuffix.size() && name.substr(name.size() - kCopySuffix.size()) == kCopySuffix)
        name.remove_suffix(kCopySuffix.size());
    return name;
}

// Pieces that are not cat kinds. The cat kinds' templates are named "catNN_stem" (NN the
// unlock order, 00 to 19); the rainbow cat is not one of them.
inline constexpr std::string_view kCatPrefix = "cat";
inline constexpr auto kSun = MakeKind("22sun");
inline constexpr auto kRainbow = MakeKind("rCat");
inline constexpr auto kDiamond = MakeKind("21diamond");
inline constexpr auto kIceBall = MakeKind("01iceball1");
inline constexpr auto kFireBall = MakeKind("02fireball1");
inline constexpr auto kPlusBall = MakeKind("03plus1");
inline constexpr auto kMinusBall = MakeKind("04minus1");

// One of the twenty cat kinds, by template name.
constexpr bool IsCatTemplate(std::string_view templateName) {
    return templateName.starts_with(kCatPrefix);
}

// Entries of the controller's list of piece templates (and of its parallel list of preview
// pictures): 0 to 19 the cat kinds in unlock order, then the sun and the five special pieces.
namespace entry {
inline constexpr int kCatKinds = 20;  // entries 0 to 19
inline constexpr int kSun = 20;
inline constexpr int kDiamond = 21;
inline constexpr int kIceBall = 22;
inline constexpr int kFireBall = 23;
inline constexpr int kPlusBall = 24;
inline constexpr int kMinusBall = 25;
inline constexpr int kCount = 26;
}  // namespace entry

// The sounds of the pieces, as the codes of the hub's PlaySound event: a piece's behaviour
// raises its kind's code, and the level controller plays the clip the kind's row names. The
// codes are the event's payloads, so they are kept as they are; a new sound takes the next one.
namespace sound {
inline constexpr int kNone = -1;   // a kind that makes no sound of its own
inline constexpr int kIce = 0;     // the ice ball's; nothing raises it (a thawing match plays ice)
inline constexpr int kFire = 1;    // a burning piece burns out, fire meets ice
inline constexpr int kMagnet = 2;  // magnets meet, or one runs out
}  // namespace sound

// What a kind sounds like: its PlaySound code and the clip (a sound bank recipe's name) that
// the code plays.
struct KindSound {
    int code = sound::kNone;
    std::string_view clip;
};
inline constexpr KindSound kSilent{};

// The pieces of the drop list that are not cat kinds, one row each, in the order of their
// entries: what the templates, the preview faces, the level setup, the tools, the fail zone,
// the bots and the sounds know of them. A new one is a row here (and its template, behaviour,
// picture, and the recipe of its sound).
struct DropKind {
    std::string_view templateName;
    std::string_view instanceName;
    int entry;              // its entry in the controller's template and preview lists
    std::string_view face;  // its preview picture, faces/face_<face>.svg
    bool special;           // never drawn twice in a row, added by the level's columns
    bool collectable;       // the money bag has something to collect while it drops
    bool magnet;            // pulls or pushes; the tools leave it, the fail zone ignores the template
    KindSound sound;        // what its behaviour makes heard
    constexpr bool IsCopy(std::string_view name) const { return name == instanceName; }
};
template <std::size_t N>
constexpr DropKind MakeDropKind(const Kind<N>& k, int entry, std::string_view face, bool special,
                                bool collectable, bool magnet, KindSound sound) {
    return {k.TemplateName(), k.InstanceName(), entry, face, special, collectable, magnet, sound};
}
inline constexpr DropKind kDropKinds[] = {
    // kind, entry, face, special, collectable, magnet, sound
    MakeDropKind(kSun, entry::kSun, "sun", false, false, false, kSilent),
    MakeDropKind(kDiamond, entry::kDiamond, "diamond", true, true, false, kSilent),
    MakeDropKind(kIceBall, entry::kIceBall, "iceball", true, true, false, {sound::kIce, "ice"}),
    MakeDropKind(kFireBall, entry::kFireBall, "fireball", true, true, false, {sound::kFire, "fire"}),
    MakeDropKind(kPlusBall, entry::kPlusBall, "magnet_plus", true, false, true, {sound::kMagnet, "magn"}),
    MakeDropKind(kMinusBall, entry::kMinusBall, "magnet_minus", true, false, true, {sound::kMagnet, "magn"}),
};
inline constexpr std::size_t kDropKindCount = std::size(kDropKinds);
static_assert(entry::kCatKinds + static_cast<int>(kDropKindCount) == entry::kCount);

// The clip a PlaySound code plays: the first row's with that code; empty for a code no kind
// makes (not heard).
constexpr std::string_view SoundClipOf(int code) {
    if (code == sound::kNone) return {};
    for (const DropKind& k : kDropKinds)
        if (k.sound.code == code) return k.sound.clip;
    return {};
}
// Two kinds that share a code share its clip too, and a kind with a code names a clip: a code
// means one sound.
static_assert([] {
    for (const DropKind& k : kDropKinds)
        if (k.sound.code != sound::kNone &&
            (k.sound.clip.empty() || SoundClipOf(k.sound.code) != k.sound.clip))
            return false;
    return true;
}());

// The row of a kind by template name, or null (the cat kinds, the rainbow cat).
constexpr const DropKind* DropKindOfTemplate(std::string_view templateName) {
    for (const DropKind& k : kDropKinds)
        if (k.templateName == templateName) return &k;
    return nullptr;
}
// The row of a copy in play by its instance name, or null.
constexpr const DropKind* DropKindOfCopy(std::string_view name) {
    for (const DropKind& k : kDropKinds)
        if (k.IsCopy(name)) return &k;
    return nullptr;
}

// The five special pieces of the drop list: never followed by themselves in the draw of the
// next piece. The sun and the cat kinds are not special in this sense.
constexpr bool IsSpecialTemplate(std::string_view templateName) {
    const DropKind* k = DropKindOfTemplate(templateName);
    return k && k->special;
}

// A magnet ball, by template name.
constexpr bool IsMagnetTemplate(std::string_view templateName) {
    const DropKind* k = DropKindOfTemplate(templateName);
    return k && k->magnet;
}
// A magnet ball in play, by instance name.
constexpr bool IsMagnetCopy(std::string_view name) {
    const DropKind* k = DropKindOfCopy(name);
    return k && k->magnet;
}

namespace entry {
// The entries of the rows with a flag, in the order of the rows.
template <bool DropKind::*Flag>
constexpr auto EntriesWith() {
    constexpr std::size_t n = [] {
        std::size_t c = 0;
        for (const DropKind& k : kDropKinds) c += k.*Flag ? 1 : 0;
        return c;
    }();
    std::array<int, n> out{};
    std::size_t i = 0;
    for (const DropKind& k : kDropKinds)
        if (k.*Flag) out[i++] = k.entry;
    return out;
}
// The special pieces in the order in which the setup adds them.
inline constexpr auto kSpecials = EntriesWith<&DropKind::special>();
// With none of these in the drop list the level setup leaves the money bag out of the tools.
inline constexpr auto kCollectables = EntriesWith<&DropKind::collectable>();
}  // namespace entry

// The tools, in the order in which they unlock (the order of the controller's tool list).
inline constexpr auto kBiscuit = MakeKind("t1_biscuit");
inline constexpr auto kMoneyBag = MakeKind("t11_pocket");
inline constexpr auto kYellowLaser = MakeKind("t2_yellow");
inline constexpr auto kMask = MakeKind("t3_mask");
inline constexpr auto kCatnip = MakeKind("t4_leaf");
inline constexpr auto kGreenLaser = MakeKind("t5_green");
inline constexpr auto kFishbone = MakeKind("t6_fishbone");
inline constexpr auto kYarn = MakeKind("t7_yarn");
inline constexpr auto kRedLaser = MakeKind("t8_red");
inline constexpr auto kFeather = MakeKind("t9_feather");
inline constexpr auto kGodzilla = MakeKind("t10_gosila");
inline constexpr auto kWindmill = MakeKind("t12_fengche");

inline constexpr int kToolCount = 12;
inline constexpr std::string_view kToolTemplates[kToolCount] = {
    kBiscuit.TemplateName(),  kMoneyBag.TemplateName(), kYellowLaser.TemplateName(),
    kMask.TemplateName(),     kCatnip.TemplateName(),   kGreenLaser.TemplateName(),
    kFishbone.TemplateName(), kYarn.TemplateName(),     kRedLaser.TemplateName(),
    kFeather.TemplateName(),  kGodzilla.TemplateName(), kWindmill.TemplateName()};

// Entries of the tool list that the level setup removes by number.
namespace tool {
inline constexpr int kMoneyBag = 1;   // useless without a diamond, ice ball or fire ball to collect
inline constexpr int kWindmill = 11;  // useless without the fog
}  // namespace tool

}  // namespace piece

// Reward ids of the level table: each indexes the controller's list of reward pictures, and
// its range says what a pass of its level unlocked, which clip the result panel plays and how
// many cat-home cats the pass opens.
namespace reward {

inline constexpr int kNothing = 0;      // nothing new, or a plank or the fog (no picture of their own)
inline constexpr int kFailPicture = 1;  // no level's reward: the failure panel's picture
inline constexpr int kFirstCatKind = 2, kLastCatKind = 18;
inline constexpr int kFirstCatHome = 19, kLastCatHome = 38;
inline constexpr int kFirstSpecial = 39, kLastSpecial = 44;
inline constexpr int kFirstTool = 45, kLastTool = 56;
inline constexpr int kBlackHoleTheme = 57;
inline constexpr int kCount = 58;  // pictures 0 to 57

enum class Kind { Nothing, FailPicture, CatKind, CatHome, Special, Tool, BlackHoleTheme, Unknown };

constexpr Kind KindOf(int id) {
    if (id == kNothing) return Kind::Nothing;
    if (id == kFailPicture) return Kind::FailPicture;
    if (id >= kFirstCatKind && id <= kLastCatKind) return Kind::CatKind;
    if (id >= kFirstCatHome && id <= kLastCatHome) return Kind::CatHome;
    if (id >= kFirstSpecial && id <= kLastSpecial) return Kind::Special;
    if (id >= kFirstTool && id <= kLastTool) return Kind::Tool;
    if (id == kBlackHoleTheme) return Kind::BlackHoleTheme;
    return Kind::Unknown;
}

// The cat-home count a pass with a cat-home reward raises `unlockedhome` to (1 to 20).
constexpr int HomeCatsOf(int id) {
    return id - (kFirstCatHome - 1);
}

// The result panel's four clips (the controller's `anims`).
enum class Clip { Gift = 0, NewThing = 1, Tool = 2, HomeCat = 3 };

// The clip a pass with this reward id plays; a pass of a level above 60 plays Gift.
constexpr Clip ClipOf(int id) {
    switch (KindOf(id)) {
        case Kind::CatKind:
        case Kind::Special:
        case Kind::BlackHoleTheme:
            return Clip::NewThing;
        case Kind::Tool:
            return Clip::Tool;
        case Kind::CatHome:
            return Clip::HomeCat;
        default:
            return Clip::Gift;
    }
}

}  // namespace reward
