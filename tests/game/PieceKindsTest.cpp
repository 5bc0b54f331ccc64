// The piece vocabulary against the game's registered content: every named kind is a template
// whose copies carry the named instance name, the entries the controller picks by number are
// those kinds in the scene's lists, and the reward ids split into their ranges.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "Scripts/PieceKinds.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "scenes/GameContent.h"
#include "scenes/Play.h"

namespace {

// The kinds are instances of a class template on a size, so kinds of different sizes are different
// types and cannot share an array. Reducing each one to this pair of views lets a single loop run
// over all of them. The views own no text and depend on the storage behind them.
struct Named {
    std::string_view templ, instance;
};

// N is deduced from the argument, so the table below can pass a kind of any size without spelling
// it out.
template <std::size_t N>
Named Of(const piece::Kind<N>& k) {
    return {k.TemplateName(), k.InstanceName()};
}

TEST(PieceKinds, EveryNamedKindIsATemplateWhoseCopiesCarryItsInstanceName) {
    game::RegisterGameContent();
    eng::HeadlessHost host;
    const Named kinds[] = {
        Of(piece::kSun),        Of(piece::kRainbow),     Of(piece::kDiamond),   Of(piece::kIceBall),
        Of(piece::kFireBall),   Of(piece::kPlusBall),    Of(piece::kMinusBall), Of(piece::kBiscuit),
        Of(piece::kMoneyBag),   Of(piece::kYellowLaser), Of(piece::kMask),      Of(piece::kCatnip),
        Of(piece::kGreenLaser), Of(piece::kFishbone),    Of(piece::kYarn),      Of(piece::kRedLaser),
        Of(piece::kFeather),    Of(piece::kGodzilla),    Of(piece::kWindmill)};
    for (const auto& k : kinds) {
        SCOPED_TRACE(std::string(k.templ));
        const eng::Prefab* p = eng::Templates::Find(std::string(k.templ));
        // An assertion rather than an expectation, because the next statement dereferences the
        // pointer. A failure ends the whole test, leaving the later kinds unchecked, and the trace
        // above names the template that was not found.
        ASSERT_NE(p, nullptr);
        eng::GameObject& copy = host.world().Instantiate(*p);
        EXPECT_EQ(copy.name(), k.instance);
        // The two name mappings are checked as inverses: template to instance here, then back
        // again from the name a real copy carries.
        EXPECT_EQ(piece::InstanceNameOf(k.templ), k.instance);
        EXPECT_EQ(piece::TemplateNameOf(copy.name()), k.templ);
    }
    // A copy of a copy, as the tools' rainbow cat would be without its renaming.
    EXPECT_EQ(piece::TemplateNameOf("cat01_white(Clone)(Clone)"), "cat01_white");
    // A name without the copy suffix comes back unchanged, digits included.
    EXPECT_EQ(piece::TemplateNameOf("03plus1"), "03plus1");
}

TEST(PieceKinds, NumberedEntriesAreTheNamedKindsInTheScenesLists) {
    const auto& pieces = game::PlayPieceNames();
    // The size is settled first, since everything below indexes the list by entry number.
    ASSERT_EQ(pieces.size(), static_cast<size_t>(piece::entry::kCount));
    for (int k = 0; k < piece::entry::kCatKinds; ++k)
        EXPECT_TRUE(piece::IsCatTemplate(pieces[static_cast<size_t>(k)])) << k;
    // Pairs an entry number with the template expected there, so reordering the scene's list
    // without renumbering the entries fails here.
    const std::pair<int, std::string_view> named[] = {
        {piece::entry::kSun, piece::kSun.TemplateName()},
        {piece::entry::kDiamond, piece::kDiamond.TemplateName()},
        {piece::entry::kIceBall, piece::kIceBall.TemplateName()},
        {piece::entry::kFireBall, piece::kFireBall.TemplateName()},
        {piece::entry::kPlusBall, piece::kPlusBall.TemplateName()},
        {piece::entry::kMinusBall, piece::kMinusBall.TemplateName()}};
    for (auto [e, name] : named) EXPECT_EQ(pieces[static_cast<size_t>(e)], name) << e;
    for (int e : piece::entry::kSpecials)
        EXPECT_TRUE(piece::IsSpecialTemplate(pieces[static_cast<size_t>(e)])) << e;
    // The negative side: without these two, predicates that answered true for every name would
    // pass the loops above.
    EXPECT_FALSE(piece::IsSpecialTemplate(piece::kSun.TemplateName()));
    EXPECT_FALSE(piece::IsCatTemplate(piece::kRainbow.TemplateName()));

    const auto& tools = game::PlayToolNames();
    // Equal counts let the loop use one index for both lists.
    ASSERT_EQ(tools.size(), static_cast<size_t>(piece::kToolCount));
    for (int k = 0; k < piece::kToolCount; ++k)
        EXPECT_EQ(tools[static_cast<size_t>(k)], piece::kToolTemplates[k]) << k;
    // The loop above only compares the lists by position. These two tie named tool numbers to
    // their kinds.
    EXPECT_EQ(tools[piece::tool::kMoneyBag], piece::kMoneyBag.TemplateName());
    EXPECT_EQ(tools[piece::tool::kWindmill], piece::kWindmill.TemplateName());
}

TEST(RewardIds, RangesClipsAndCatHomes) {
    using reward::Clip;
    using reward::Kind;
    // Both ends of a range are inclusive, and together the rows cover -5 to 99 without a gap. The
    // ids outside 0 to 57 must come out as Unknown with the Gift clip.
    const struct {
        int first, last;
        Kind kind;
        Clip clip;
    } ranges[] = {{0, 0, Kind::Nothing, Clip::Gift},
                  {1, 1, Kind::FailPicture, Clip::Gift},
                  {2, 18, Kind::CatKind, Clip::NewThing},
                  {19, 38, Kind::CatHome, Clip::HomeCat},
                  {39, 44, Kind::Special, Clip::NewThing},
                  {45, 56, Kind::Tool, Clip::Tool},
                  {57, 57, Kind::BlackHoleTheme, Clip::NewThing},
                  {58, 99, Kind::Unknown, Clip::Gift},
                  {-5, -1, Kind::Unknown, Clip::Gift}};
    for (const auto& r : ranges)
        for (int id = r.first; id <= r.last; ++id) {
            EXPECT_EQ(reward::KindOf(id), r.kind) << id;
            EXPECT_EQ(reward::ClipOf(id), r.clip) << id;
        }
    // The twenty cat-home cats, one for each id of their range.
    EXPECT_EQ(reward::HomeCatsOf(reward::kFirstCatHome), 1);
    // The count starts at one, not zero: with the home range 19 to 38 from the table, the last id
    // gives 38 - 19 + 1 = 20.
    EXPECT_EQ(reward::HomeCatsOf(reward::kLastCatHome), 20);
}

}  // namespace
