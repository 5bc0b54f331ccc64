// Matching from contact reports written by hand: the pieces are real template copies in a
// world with no gravity, set far apart so that the physics adds no contacts of its own, and
// each test delivers the begin and end reports it wants, in the orders it wants, then lets
// one frame pass so that removals take effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Scripts/EventHandler.h"
#include "Scripts/PlayPart/PlayCancel.h"
#include "Scripts/PlayPart/RcatSpecial.h"
#include "engine/backends/headless/HeadlessHost.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/GameContent.h"
#include "scenes/Pieces.h"

namespace {

using Log = std::vector<std::string>;

const std::string kBlack = "cat00_black";
const std::string kWhite = "cat01_white";
const std::string kSun = "22sun";
const std::string kRainbow = "rCat";
// Any colour but white would do here: Thawed asks for exactly white, so a frozen piece has to
// start out visibly different for that check to mean anything.
const eng::Color kIceTint{0.5f, 0.8f, 1.0f, 1.0f};

// Stands in for the ice ball's behaviour: the thaw finds it by its type name alone.
class IceStandIn : public eng::Behaviour {
public:
    // This name is the whole link to the thaw, so renaming it would leave the ice enabled and fail
    // the checks made through Thawed.
    const char* TypeName() const override { return "PlayIce"; }
    std::shared_ptr<eng::Component> CloneComponent() const override {
        return std::make_shared<IceStandIn>(*this);
    }
};

// Drives the pieces by label. Piece creates one and records it in three maps: its x position, a
// reference that turns null when the object goes, and its ice component. Begin and End deliver the
// contact reports, EndOfFrame lets removals happen, and the handlers write what the game announces
// into `events`, in order, as short strings that the tests compare.
class Matching : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameContent();  // the pieces as the game has them, hazard parts included
        // The scene is empty, so the pieces a test creates are the ones on the field and nothing
        // else can announce events into the log.
        eng::SceneManager::Register("MatchingEmpty", [](eng::World&) {});
        host.LoadScene("MatchingEmpty");
        eng::PhysicsWorld::Current().SetGravity({0, 0});
        // The event channels are static and the handlers are bound to this fixture object, so each
        // subscription here needs its counterpart in TearDown; one left behind would call into a
        // destroyed fixture during a later test.
        EventHandler::Cancel.Subscribe<&Matching::OnCancel>(this);
        EventHandler::SpawnTool.Subscribe<&Matching::OnSpawnTool>(this);
        EventHandler::Disappear.Subscribe<&Matching::OnDisappear>(this);
        EventHandler::PlaySound.Subscribe<&Matching::OnPlaySound>(this);
    }
    void TearDown() override {
        EventHandler::Cancel.Unsubscribe<&Matching::OnCancel>(this);
        EventHandler::SpawnTool.Unsubscribe<&Matching::OnSpawnTool>(this);
        EventHandler::Disappear.Unsubscribe<&Matching::OnDisappear>(this);
        EventHandler::PlaySound.Unsubscribe<&Matching::OnPlaySound>(this);
    }

    void OnCancel(std::int32_t i) { events.push_back("Cancel " + std::to_string(i)); }
    void OnSpawnTool() { events.push_back("SpawnTool"); }
    void OnPlaySound(std::int32_t i) { events.push_back("PlaySound " + std::to_string(i)); }
    // The event carries a position and no object, so the piece is recognised by its x alone. That
    // works because each label has its own x and the tests never move a piece sideways. Entries
    // stay in `at` after a piece has gone, so a late report still finds its label; a position
    // nobody holds is logged as "?".
    void OnDisappear(eng::Vector3 v, bool b) {
        std::string who = "?";
        for (auto& [label, x] : at)
            if (std::abs(x - v.x) < 1e-3f) who = label;
        events.push_back("Disappear " + who + (b ? " burnt" : ""));
    }

    // A copy of a template, labelled for the event log, 4 units from every other piece. Start
    // runs before the first report, as it does in play.
    eng::GameObject& Piece(const std::string& label, const std::string& kind, bool frozen = false) {
        // The position follows from the number of labels so far: the first three pieces stand at x
        // = 0, 4 and 8. A label used again without clearing `at` would not raise the count, and
        // the next new piece would then share a position with it.
        const float x = 4.0f * static_cast<float>(at.size());
        at[label] = x;
        auto& g = host.world().Instantiate(*eng::Templates::Find(kind), {x, 0, 0}, 0);
        ice[label] = &g.AddComponent<IceStandIn>();
        host.Step();
        if (frozen) Freeze(g);
        pieces[label] = eng::Ref<eng::GameObject>(&g);
        return g;
    }
    // Sets the state directly instead of letting an ice ball hit the piece. A piece carries either
    // the cat script or the rainbow script, so both are tried and the one present is marked; the
    // sprite is needed in either case.
    static void Freeze(eng::GameObject& g) {
        if (auto* pc = g.GetComponent<PlayCancel>()) pc->isFrozen = true;
        if (auto* rc = g.GetComponent<RcatSpecial>()) rc->isFrozen = true;
        g.GetComponent<eng::SpriteRenderer>()->color = kIceTint;
    }
    // Clears the field and the log.
    void Reset() {
        for (auto* g : host.world().FindGameObjectsWithTag("Respawn")) eng::Destroy(*g);
        // Destroy takes effect in this step. The log is cleared after it, so whatever the removals
        // announce is dropped as well, and positions start again at 0 only once the old pieces are
        // gone.
        host.Step();
        events.clear();
        at.clear();
        pieces.clear();
        ice.clear();
    }
    // Gives null once the piece has been removed, which the tests use as proof of removal. An
    // unknown label throws instead. Cat and Rainbow dereference the result, so they need a living
    // piece with the right script.
    eng::GameObject* Get(const std::string& label) { return pieces.at(label).Get(); }
    PlayCancel& Cat(const std::string& label) { return *Get(label)->GetComponent<PlayCancel>(); }
    RcatSpecial& Rainbow(const std::string& label) { return *Get(label)->GetComponent<RcatSpecial>(); }

    // The reports of one contact, to every component of both pieces, `first` first.
    static void Report(eng::GameObject& first, eng::GameObject& second, bool begins) {
        // Both sides hear of the contact within the same frame, so the second piece reacts to what
        // the first has just done, while pieces already matched still exist until the next step.
        // The collision holds the other object and nothing more. Disabled components are called
        // too.
        for (auto [to, other] : {std::pair{&first, &second}, std::pair{&second, &first}}) {
            eng::Collision2D c;
            c.gameObject_ = eng::Ref<eng::GameObject>(other);
            auto comps = to->components();
            for (auto& comp : comps) {
                if (begins)
                    comp->OnCollisionEnter2D(c);
                else
                    comp->OnCollisionExit2D(c);
            }
        }
    }
    void Begin(const std::string& a, const std::string& b) { Report(*Get(a), *Get(b), true); }
    void End(const std::string& a, const std::string& b) { Report(*Get(a), *Get(b), false); }
    void EndOfFrame() { host.Step(); }

    int Count(const std::string& e) const {
        // Compares the whole string, so "Disappear X" does not count "Disappear X burnt".
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
    // The map is ordered by label, so the result is sorted and the expected lists have to be
    // sorted too.
    std::vector<std::string> Survivors() const {
        std::vector<std::string> out;
        for (auto& [label, ref] : pieces)
            if (ref.Get()) out.push_back(label);
        return out;
    }
    // True for a piece that was thawed: not frozen, white, its ice switched off.
    bool Thawed(const std::string& label) {
        auto* g = Get(label);
        // The order of the conditions matters: the ice pointer is read last, after the piece is
        // known to exist, because it dangles once the piece has been destroyed.
        return g && !PlayCancel::CheckIfFrozen(*g) &&
               g->GetComponent<eng::SpriteRenderer>()->color == eng::Color::white() &&
               !ice.at(label)->IsEnabled();
    }

    eng::HeadlessHost host;
    Log events;
    std::map<std::string, float> at;
    std::map<std::string, eng::Ref<eng::GameObject>> pieces;
    std::map<std::string, IceStandIn*> ice;
};

// ---- The worked situations, from both sides of every contact and in both orders of the
// contacts of one step.

struct PieceSpec {
    std::string label, kind;
    bool frozen = false;
};
using Contacts = std::vector<std::pair<std::string, std::string>>;
// One row of the table: the field, the contacts that prepare it, the contacts under test and the
// full outcome. The earlier contacts must complete no match; those in `step` all arrive before a
// single frame passes.
struct Situation {
    const char* name;
    std::vector<PieceSpec> pieces;
    Contacts before;  // earlier contacts, one frame each, in this order
    Contacts step;    // the contacts of the step under test
    // Whole log entries such as "Cancel 0", sorted, because they are compared with a sorted list.
    std::vector<std::string> cancels;
    int spawnTools;
    std::map<std::string, int> disappears;  // per piece; the others none
    std::vector<std::string> survivors;     // sorted
    std::vector<std::string> thawed;
};

class Situations : public Matching, public ::testing::WithParamInterface<Situation> {};

TEST_P(Situations, SameOutcomeWhicheverSideAndContactComesFirst) {
    const Situation& s = GetParam();
    // The two bits of the variant are independent: bit 0 swaps which piece of a contact hears
    // first, bit 1 reverses the order of the contacts. Variant 3 does both. For a row with one
    // contact in its step the reversal changes nothing, so variants 2 and 3 repeat 0 and 1.
    for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        Reset();
        for (auto& p : s.pieces) Piece(p.label, p.kind, p.frozen);
        for (auto& [a, b] : s.before) {
            Begin(a, b);
            EndOfFrame();
        }
        // Stops here if a preparing contact already announced something, since the counts below
        // would otherwise mix its events with those of the step under test.
        ASSERT_TRUE(events.empty()) << "the setup itself matched";
        Contacts step = s.step;
        if (variant & 2) std::reverse(step.begin(), step.end());
        for (auto& [a, b] : step) {
            if (variant & 1)
                Begin(b, a);
            else
                Begin(a, b);
        }
        EndOfFrame();

        // Sorted so that the order in which the step's contacts are handled does not matter; the
        // exact order of events has a test of its own further down.
        std::vector<std::string> cancels;
        for (auto& e : events)
            if (e.rfind("Cancel", 0) == 0) cancels.push_back(e);
        std::sort(cancels.begin(), cancels.end());
        EXPECT_EQ(cancels, s.cancels);
        EXPECT_EQ(Count("SpawnTool"), s.spawnTools);
        for (auto& p : s.pieces) {
            auto it = s.disappears.find(p.label);
            EXPECT_EQ(Count("Disappear " + p.label), it == s.disappears.end() ? 0 : it->second) << p.label;
        }
        EXPECT_EQ(Survivors(), s.survivors);
        // A thawed piece must be as good as new: no count, no partner, not marked as taken.
        // Anything left over would make its next contact complete a match too early or be ignored.
        // The checks go through Cat, so the labels listed here must be cats, not rainbow cats.
        for (auto& t : s.thawed) {
            EXPECT_TRUE(Thawed(t)) << t;
            EXPECT_EQ(Cat(t).col, 0) << t;
            EXPECT_EQ(Cat(t).colFirst.Get(), nullptr) << t;
            EXPECT_FALSE(Cat(t).isCanceled) << t;
        }
    }
}

const char* const B = "cat00_black";
const char* const S = "22sun";
const char* const R = "rCat";

// Read together, the rows give the meaning of the codes: 0 is a match of three and 1 a match of
// four; 2 and 3 are the same two sizes with one frozen member, which is thawed and stays, so two
// or three pieces go. Three suns raise no code and ask for one tool instead.
INSTANTIATE_TEST_SUITE_P(
    Worked, Situations,
    ::testing::Values(
        Situation{"PairStays", {{"X", B}, {"Y", B}}, {}, {{"X", "Y"}}, {}, 0, {}, {"X", "Y"}, {}},
        Situation{"ThirdClearsThree",
                  {{"X", B}, {"Y", B}, {"Z", B}},
                  {{"X", "Y"}},
                  {{"Z", "X"}},
                  {"Cancel 0"},
                  0,
                  {{"X", 1}, {"Y", 1}, {"Z", 1}},
                  {},
                  {}},
        Situation{"BridgedPairsClearFour",
                  {{"X", B}, {"Y", B}, {"Z", B}, {"W", B}},
                  {{"X", "Y"}, {"Z", "W"}},
                  {{"X", "Z"}},
                  {"Cancel 1"},
                  0,
                  {{"X", 1}, {"Y", 1}, {"Z", 1}, {"W", 1}},
                  {},
                  {}},
        Situation{"FrozenPartnerIsThawed",
                  {{"X", B}, {"Y", B}, {"Z", B, true}},
                  {{"Y", "Z"}},
                  {{"X", "Y"}},
                  {"Cancel 2"},
                  0,
                  {{"X", 1}, {"Y", 1}},
                  {"Z"},
                  {"Z"}},
        Situation{"FrozenCompleterIsThawed",
                  {{"X", B, true}, {"Y", B}, {"Z", B}},
                  {{"X", "Y"}},
                  {{"Z", "X"}},
                  {"Cancel 2"},
                  0,
                  {{"Y", 1}, {"Z", 1}},
                  {"X"},
                  {"X"}},
        Situation{"FrozenFourthGivesThree",
                  {{"X", B}, {"Y", B}, {"Z", B}, {"W", B, true}},
                  {{"X", "Y"}, {"Z", "W"}},
                  {{"X", "Z"}},
                  {"Cancel 3"},
                  0,
                  {{"X", 1}, {"Y", 1}, {"Z", 1}},
                  {"W"},
                  {"W"}},
        Situation{"RainbowPartner",
                  {{"X", B}, {"R", R}, {"Y", B}},
                  {{"X", "R"}},
                  {{"Y", "X"}},
                  {"Cancel 0"},
                  0,
                  {{"X", 1}, {"R", 1}, {"Y", 1}},
                  {},
                  {}},
        Situation{"SunsGiveOneTool",
                  {{"X", S}, {"Y", S}, {"Z", S}},
                  {{"X", "Y"}},
                  {{"Z", "X"}},
                  {},
                  1,
                  {{"X", 1}, {"Y", 1}, {"Z", 1}},
                  {},
                  {}},
        Situation{"OtherKindsNeverMatch",
                  {{"X", B}, {"V", "cat01_white"}, {"U", "cat02_blue"}, {"T", "cat01_white"}},
                  {{"X", "V"}},
                  {{"X", "U"}, {"X", "T"}},
                  {},
                  0,
                  {},
                  {"T", "U", "V", "X"},
                  {}}),
    [](const ::testing::TestParamInfo<Situation>& i) { return std::string(i.param.name); });

// The five-piece case in full: both orders of the two contacts. X closes both matches, and
// both pay, but it leaves the field once and is reported once, like every other piece.
TEST_F(Matching, NewCatOnTwoPairsRemovesFiveWithTwoCancelsAndOneVanishEach) {
    for (bool xcFirst : {false, true}) {
        SCOPED_TRACE(xcFirst ? "X-C first" : "X-A first");
        Reset();
        for (auto l : {"X", "A", "B", "C", "D"}) Piece(l, kBlack);
        Begin("A", "B");
        Begin("C", "D");
        EndOfFrame();
        if (xcFirst) {
            Begin("X", "C");
            Begin("X", "A");
        } else {
            Begin("X", "A");
            Begin("X", "C");
        }
        EndOfFrame();
        EXPECT_EQ(Count("Cancel 0"), 1);
        EXPECT_EQ(Count("Cancel 1"), 1);
        EXPECT_TRUE(Survivors().empty());
        for (auto l : {"X", "A", "B", "C", "D"}) EXPECT_EQ(Count(std::string("Disappear ") + l), 1) << l;
    }
}

TEST_F(Matching, EventsComeSecondThenPartnerThenFourthThenTheCodeThenTheCompleter) {
    Piece("X", kBlack);
    Piece("Y", kBlack);
    Piece("Z", kBlack);
    Piece("W", kBlack);
    Begin("X", "Y");
    Begin("Z", "W");
    EndOfFrame();
    // Taken while Z exists and used only until the frame ends; after that the reference would be
    // dead.
    auto& z = Cat("Z");
    // X's side of the contact runs first, so X completes: B is Z, C is Y, D is W.
    eng::Collision2D toX;
    toX.gameObject_ = eng::Ref<eng::GameObject>(Get("Z"));
    // Delivered by hand to X alone, because Begin would run Z's side straight afterwards and the
    // state between the two reactions could not be examined.
    Cat("X").OnCollisionEnter2D(toX);
    EXPECT_EQ(events, (Log{"Disappear Z", "Disappear Y", "Disappear W", "Cancel 1", "Disappear X"}));
    // These checks must come before EndOfFrame: the matched pieces still exist here, whereas
    // afterwards Cat would dereference null.
    EXPECT_TRUE(Cat("X").forthExist);
    EXPECT_EQ(Cat("X").g.Get(), Get("Z"));
    EXPECT_EQ(Cat("X").forth.Get(), Get("W"));
    EXPECT_EQ(z.col, 0) << "the second member gives up its count to the fourth";
    EXPECT_TRUE(z.isCanceled && Cat("W").isCanceled && Cat("Y").isCanceled);
    // Z's own side finds Z taken and completes nothing.
    eng::Collision2D toZ;
    toZ.gameObject_ = eng::Ref<eng::GameObject>(Get("X"));
    z.OnCollisionEnter2D(toZ);
    EndOfFrame();
    EXPECT_EQ(events.size(), 5u);
    EXPECT_TRUE(Survivors().empty());
}

TEST_F(Matching, PartnerThatVanishedUnseenLeavesAMatchOfTwoReportedAsThree) {
    Piece("X", kBlack);
    Piece("Y", kBlack);
    Piece("Z", kBlack);
    Begin("X", "Y");
    EndOfFrame();
    host.world().DestroyImmediate(*Get("Y"));  // no end report reaches X
    // The count, not a living partner, decides that the next equal contact completes a match. X
    // still counts the vanished Y, so Z's arrival finishes the match, but with Y gone there are
    // just two pieces to report.
    ASSERT_EQ(Cat("X").col, 1);
    Begin("Z", "X");
    EndOfFrame();
    EXPECT_EQ(events, (Log{"Disappear Z", "Cancel 0", "Disappear X"}));
}

TEST_F(Matching, SeparationUnpairsAndANewPairFormsWithTheNextEqualPiece) {
    for (auto l : {"X", "Y", "N1", "N2"}) Piece(l, kBlack);
    Begin("X", "Y");
    EndOfFrame();
    // Both counts have to fall from 1 to 0 here. If X kept its 1, the contact with N1 would be
    // taken for the third piece and complete a match with Y, which is no longer touching.
    End("X", "Y");
    EXPECT_EQ(Cat("X").col, 0);
    EXPECT_EQ(Cat("Y").col, 0);
    // A single equal contact only pairs again ...
    Begin("X", "N1");
    EndOfFrame();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Cat("X").colFirst.Get(), Get("N1"));
    // ... and the next one completes with the new partner, not the one that rolled away.
    Begin("N2", "X");
    EndOfFrame();
    EXPECT_EQ(events, (Log{"Disappear N2", "Disappear N1", "Cancel 0", "Disappear X"}));
    EXPECT_NE(Get("Y"), nullptr);
}

TEST_F(Matching, AThawedSurvivorMatchesLikeAnyOtherPieceLater) {
    Piece("X", kBlack, true);
    for (auto l : {"Y", "Z", "P", "Q"}) Piece(l, kBlack);
    // Ice does not prevent pairing: the frozen X takes Y as its partner, and Z then completes the
    // match that thaws X.
    Begin("X", "Y");
    EndOfFrame();
    Begin("Z", "X");
    EndOfFrame();
    ASSERT_EQ(events, (Log{"Disappear Z", "Disappear Y", "Cancel 2"}));
    ASSERT_TRUE(Thawed("X"));
    events.clear();
    // P must do no more than pair with X. The plain code 0 after Q shows that X now goes as an
    // ordinary member, with nothing left of its ice or of the first match.
    Begin("P", "X");
    EndOfFrame();
    Begin("Q", "X");
    EndOfFrame();
    EXPECT_EQ(events, (Log{"Disappear Q", "Disappear P", "Cancel 0", "Disappear X"}));
}

TEST_F(Matching, BurningPieceBurnsOutAfterFiveSecondsOfGameTimeOnly) {
    for (const std::string& kind : {kBlack, kRainbow}) {
        SCOPED_TRACE(kind);
        events.clear();
        auto& g = Piece(kind + "-burning", kind);
        // Works for either script, so the same steps cover the cat and the rainbow cat.
        auto setFire = [&](bool f) {
            if (auto* pc = g.GetComponent<PlayCancel>()) pc->isFire = f;
            if (auto* rc = g.GetComponent<RcatSpecial>()) rc->isFire = f;
        };
        setFire(true);
        // Ten seconds are twice the burning time, so a timer that ignored the time scale would
        // certainly have run out. The scale is static state and has to go back to 1 before the
        // second half, or nothing would ever burn.
        eng::Time::SetTimeScale(0);
        host.RunSeconds(10);
        EXPECT_TRUE(events.empty()) << "no burning while paused";
        eng::Time::SetTimeScale(1);
        // The two runs bracket the limit: 4.9 seconds in all must leave the piece alone, 5.1 must
        // have burnt it.
        host.RunSeconds(4.9);
        EXPECT_TRUE(events.empty());
        host.RunSeconds(0.2);
        EXPECT_EQ(events, (Log{"PlaySound 1", "Disappear " + kind + "-burning burnt"}));
        EXPECT_EQ(Get(kind + "-burning"), nullptr);
    }
}

TEST_F(Matching, FastPiecesLoseATenthOfTheirVelocityEachFrameDownToForty) {
    for (const std::string& kind : {kBlack, kRainbow}) {
        SCOPED_TRACE(kind);
        auto& g = Piece(kind + "-fast", kind);
        auto* rb = g.GetComponent<eng::Rigidbody2D>();
        rb->SetVelocity({0, -50});
        std::vector<float> speeds;
        // Starting from 50, each frame multiplies the speed by 0.9: 45, then 40.5, which is still
        // above 40 and so is cut once more to 36.45. The fourth step shows that the braking has
        // stopped. Without the fixture's zero gravity these values would drift.
        for (int i = 0; i < 4; ++i) {
            host.Step();
            speeds.push_back(rb->velocity().magnitude());
        }
        EXPECT_NEAR(speeds[0], 45.0f, 1e-3f);
        EXPECT_NEAR(speeds[1], 40.5f, 1e-3f);
        EXPECT_NEAR(speeds[2], 36.45f, 1e-3f);
        EXPECT_NEAR(speeds[3], 36.45f, 1e-3f) << "below 40 the speed is left alone";
        eng::Destroy(g);
        host.Step();
    }
}

// ---- The rainbow cat.

TEST_F(Matching, RainbowListsAnUnpairedCatThenMatchesTheNextOfItsKind) {
    // The first contact leaves R listing X while X holds R as its partner with a count of 1. Y
    // arrives unpaired, so on its own side it can only pair; the match is completed by R whichever
    // side hears first, which is why one expected log serves both orders.
    for (bool catFirst : {false, true}) {
        SCOPED_TRACE(catFirst ? "cat reacts first" : "rainbow reacts first");
        events.clear();
        Piece("R", kRainbow);
        Piece("X", kBlack);
        Piece("Y", kBlack);
        Begin("R", "X");
        EndOfFrame();
        EXPECT_TRUE(events.empty());
        ASSERT_EQ(Rainbow("R").cats.size(), 1u);
        EXPECT_EQ(Cat("X").colFirst.Get(), Get("R"));
        EXPECT_EQ(Cat("X").col, 1);
        if (catFirst)
            Begin("Y", "R");
        else
            Begin("R", "Y");
        EndOfFrame();
        EXPECT_EQ(events, (Log{"Disappear Y", "Cancel 0", "Disappear X", "Disappear R"}));
        EXPECT_TRUE(Survivors().empty());
        // The match has emptied the field, so clearing the maps is enough to use the labels again.
        // The pointers left in `ice` are dead, but Piece overwrites them before anything reads
        // them.
        pieces.clear();
        at.clear();
    }
}

// Both sides could complete here: R already lists X, and Y already has Y2. Whichever reacts first
// takes the other, and the second reaction must then find its piece taken and do nothing.
TEST_F(Matching, RainbowAndAPairedArrivalMakeExactlyOneMatchOfThree) {
    for (bool catFirst : {false, true}) {
        SCOPED_TRACE(catFirst ? "the paired cat reacts first" : "the rainbow reacts first");
        Reset();
        Piece("R", kRainbow);
        Piece("X", kBlack);
        Piece("Y", kBlack);
        Piece("Y2", kBlack);
        Begin("R", "X");
        Begin("Y", "Y2");
        EndOfFrame();
        if (catFirst)
            Begin("Y", "R");
        else
            Begin("R", "Y");
        EndOfFrame();
        EXPECT_EQ(Count("Cancel 0"), 1);
        // Three removals and one code. A second match from the other side would add more.
        EXPECT_EQ(events.size(), 4u);
        // R and Y are both gone, so the one left is X or Y2. Which of them depends on the side
        // that reacted first, so only the number is checked.
        EXPECT_EQ(Survivors().size(), 1u);
        EXPECT_EQ(Get("R"), nullptr);
        EXPECT_EQ(Get("Y"), nullptr);
    }
}

TEST_F(Matching, RainbowListsOtherKindsAndMatchesTheFirstListedOfTheArrivingKind) {
    Piece("R", kRainbow);
    Piece("W1", kWhite);
    Piece("X", kBlack);
    Piece("W2", kWhite);
    Piece("Y", kBlack);
    // The white cat is listed first on purpose of the check: taking the first entry without
    // comparing kinds would remove W1 instead of X. W2 touches nothing and must simply still be
    // there at the end.
    Begin("R", "W1");
    EndOfFrame();
    Begin("R", "X");
    EndOfFrame();
    EXPECT_TRUE(events.empty()) << "a cat of another kind is listed, not matched";
    EXPECT_EQ(Rainbow("R").cats.size(), 2u);
    Begin("Y", "R");
    EndOfFrame();
    EXPECT_EQ(events, (Log{"Disappear Y", "Cancel 0", "Disappear X", "Disappear R"}));
    EXPECT_NE(Get("W1"), nullptr);
    EXPECT_NE(Get("W2"), nullptr);
}

TEST_F(Matching, ASecondRainbowMatchesTheFirstListedPieceButNotTheOtherWayRound) {
    Piece("R1", kRainbow);
    Piece("X", kBlack);
    Piece("R2", kRainbow);
    Begin("R1", "X");
    EndOfFrame();
    Begin("R2", "R1");  // R2 lists nothing yet; R1 lists X and R2 fits anything
    EndOfFrame();
    EXPECT_EQ(events, (Log{"Disappear R2", "Cancel 0", "Disappear X", "Disappear R1"}));

    events.clear();
    pieces.clear();
    // `at` was not cleared, so these pieces carry on at x = 12, clear of the positions used above,
    // and the log can still tell them from the earlier ones.
    Piece("R3", kRainbow);
    Piece("R4", kRainbow);
    Piece("Z", kBlack);
    Begin("R3", "R4");
    EndOfFrame();
    Begin("Z", "R3");  // R3 lists only a rainbow cat: no match
    EndOfFrame();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Cat("Z").colFirst.Get(), Get("R3"));
}

TEST_F(Matching, RainbowThawsFrozenMembersAndStillCountsAPlainMatch) {
    // A frozen listed cat: thawed and white, ice off, its own count and partner untouched.
    Piece("R", kRainbow);
    Piece("X", kBlack, true);
    Piece("Y", kBlack);
    Begin("R", "X");
    EndOfFrame();
    Begin("R", "Y");
    EndOfFrame();
    // The frozen X is missing from the log because it stays. The code is 0 even so, whereas a
    // match completed by a cat with a frozen member gives 2.
    EXPECT_EQ(events, (Log{"Disappear Y", "Cancel 0", "Disappear R"}));
    EXPECT_TRUE(Thawed("X"));
    EXPECT_EQ(Cat("X").col, 0) << "given back by the rainbow cat's release when it went";
    EXPECT_FALSE(Cat("X").isCanceled);

    // A frozen rainbow cat completing a match stays, thawed, still listing the arrival.
    events.clear();
    Piece("F", kRainbow, true);
    Piece("P", kBlack);
    Piece("E", kBlack);
    Begin("F", "E");
    EndOfFrame();
    Begin("F", "P");
    EndOfFrame();
    EXPECT_EQ(events, (Log{"Disappear P", "Cancel 0", "Disappear E"}));
    ASSERT_NE(Get("F"), nullptr);
    EXPECT_TRUE(Thawed("F"));
    EXPECT_FALSE(Rainbow("F").isCanceled);
    // Has to stop the test when the list is empty, since calling back() on an empty vector is
    // undefined.
    ASSERT_FALSE(Rainbow("F").cats.empty());
    // P has been removed by now, so Get() would give null for both references and prove nothing;
    // SameTarget compares what the references were made for.
    EXPECT_TRUE(Rainbow("F").cats.back().SameTarget(pieces.at("P")));
}

// S2 has no partner yet, so its own side only pairs with R, and R completes the match with the
// listed S1. A match completed by the rainbow cat announces the plain code even for suns, unlike
// three suns among themselves, which ask for a tool.
TEST_F(Matching, TwoSunsAndTheRainbowGiveCancelZeroAndNoTool) {
    Piece("R", kRainbow);
    Piece("S1", kSun);
    Piece("S2", kSun);
    Begin("R", "S1");
    EndOfFrame();
    Begin("S2", "R");
    EndOfFrame();
    EXPECT_EQ(events, (Log{"Disappear S2", "Cancel 0", "Disappear S1", "Disappear R"}));
}

TEST_F(Matching, RemovedRainbowGivesBackOneCountPerListedEntry) {
    Piece("R", kRainbow);
    Piece("X", kBlack);
    Piece("V", kWhite);
    Begin("R", "X");
    Begin("R", "V");
    EndOfFrame();
    ASSERT_EQ(Cat("X").col, 1);
    ASSERT_EQ(Cat("V").col, 1);
    // X is listed a second time (a report the rainbow cat got alone).
    eng::Collision2D c;
    c.gameObject_ = eng::Ref<eng::GameObject>(Get("X"));
    // Reaches the rainbow cat's list without touching X, so X keeps its count of 1 while appearing
    // twice among the three entries. The release then tries to lower X twice: 1 to 0, and a second
    // time that must stop at 0.
    Rainbow("R").OnCollisionEnter2D(c);
    ASSERT_EQ(Rainbow("R").cats.size(), 3u);
    eng::Destroy(*Get("R"));
    EndOfFrame();
    EXPECT_EQ(Cat("X").col, 0) << "once per entry, but never below 0";
    EXPECT_EQ(Cat("V").col, 0);
    EXPECT_TRUE(events.empty());
    // ...so that X still pairs at its next equal contact.
    Piece("W", kBlack);
    Begin("X", "W");
    // With a count of -1 this contact would only bring X back to 0, and a third equal piece would
    // not complete the match. The reports run at once, so no frame is needed before the check.
    EXPECT_EQ(Cat("X").col, 1);
}

// Passes the end of its contact with `cat` to the cat while its own removal is under way, the
// way the engine reports lost contacts to the survivors of a removal.
class EndOnRemoval : public eng::Behaviour {
    ENGINE_COMPONENT(EndOnRemoval)
public:
    eng::Ref<eng::GameObject> cat;
    void ForEachRef(eng::RefVisitor& v) override { v(cat); }
    void OnDestroy() override {
        if (!cat) return;
        eng::Collision2D c;
        // Names the object being destroyed as the lost partner, so the cat receives the report
        // while the rainbow cat's removal is still going on.
        c.gameObject_ = eng::Ref<eng::GameObject>(&gameObject());
        cat->GetComponent<PlayCancel>()->OnCollisionExit2D(c);
    }
};

TEST_F(Matching, ARemovedRainbowCatsContactIsGivenBackOnceWhicheverComesFirst) {
    // The rainbow cat's release and the engine's end report for the same lost contact: the
    // count drops once, whether the report reaches the cat before or after the release.
    for (bool reportFirst : {true, false}) {
        SCOPED_TRACE(reportFirst ? "end report first" : "release first");
        Reset();
        Piece("X", kBlack);
        auto& r = host.world().CreateGameObject("rCat(Clone)");
        // The object is built by hand because the order of the two components decides whose
        // OnDestroy runs first. A template copy already contains its rainbow script, so the helper
        // could only be added behind it.
        if (reportFirst) r.AddComponent<EndOnRemoval>();
        r.AddComponent<RcatSpecial>();
        if (!reportFirst) r.AddComponent<EndOnRemoval>();
        r.GetComponent<EndOnRemoval>()->cat = eng::Ref<eng::GameObject>(Get("X"));
        host.Step();
        // Entered by hand so that Begin and Get find it by label, as Piece was not used. It has no
        // entry in `at` or `ice`, which this test does not need.
        pieces["R"] = eng::Ref<eng::GameObject>(&r);
        Begin("X", "R");
        EndOfFrame();
        ASSERT_EQ(Cat("X").col, 1);
        eng::Destroy(r);
        EndOfFrame();
        EXPECT_EQ(Cat("X").col, 0);
    }
    // A rainbow cat that rolls away and stays is an ordinary lost contact.
    Reset();
    Piece("X", kBlack);
    Piece("R", kRainbow);
    Begin("X", "R");
    EndOfFrame();
    // Both sides act on the report: R takes X off its list and X lowers its own count. An entry
    // left on the list would be given back again when R is destroyed, costing X a count it might
    // by then owe to another partner.
    End("R", "X");
    EXPECT_EQ(Cat("X").col, 0);
    EXPECT_TRUE(Rainbow("R").cats.empty());
    eng::Destroy(*Get("R"));
    EndOfFrame();
    EXPECT_EQ(Cat("X").col, 0) << "nothing listed, nothing given back";
}

}  // namespace
