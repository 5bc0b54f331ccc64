// Timed routines: scaled and real waits, stopping, and their death with their behaviour.
#include "tests/engine/EngineFixture.h"
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"

using namespace enginetest;

namespace {
// Its routines append a tag to a log when their wait is over, so a test can tell from the log
// which ones finished and in what order.
class Waiter : public eng::Behaviour {
    ENGINE_COMPONENT(Waiter)
public:
    // Shared, so that a test can keep the log and read it after the behaviour has been destroyed.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    // The tag is taken by value because a coroutine keeps its parameters across the wait. A
    // reference to the caller's temporary string would dangle by the time the tag is logged.
    eng::Routine Scaled(float t, std::string tag) {
        co_await eng::WaitForSeconds{t};
        log->push_back(tag);
    }
    eng::Routine Real(float t, std::string tag) {
        co_await eng::WaitForSecondsRealtime{t};
        log->push_back(tag);
    }
    // Frames each wait of the chain lasted, one wait after the other.
    eng::Routine Chain(std::vector<float> waits, bool realtime, std::shared_ptr<std::vector<int>> frames) {
        for (float t : waits) {
            // Read just before the wait begins, so the difference afterwards is the number of
            // frames this wait alone took. The next wait starts in the frame in which this one
            // ended.
            const auto from = eng::Time::frameCount();
            if (realtime)
                co_await eng::WaitForSecondsRealtime{t};
            else
                co_await eng::WaitForSeconds{t};
            frames->push_back(static_cast<int>(eng::Time::frameCount() - from));
        }
    }
    eng::Routine Inner() {
        co_await eng::WaitForSeconds{0.5f};
        log->push_back("inner");
    }
    eng::Routine Outer() {
        log->push_back("outer-start");
        // Outer goes on only when Inner has run to its end, which puts "inner" between the two
        // outer tags.
        co_await Inner();
        log->push_back("outer-end");
    }
    // Takes a pointer so that the predicate reads the flag's current value at each check; the flag
    // has to live until the routine ends.
    eng::Routine Until(const bool* flag) {
        co_await eng::WaitUntil{[flag] { return *flag; }};
        log->push_back("until");
    }
};

struct RoutineHost {
    Scene s{[](eng::World& w) { w.CreateGameObject("W").AddComponent<Waiter>(); }};
    // Searches anew on each call and dereferences the result, so it works only while the object
    // can be found. A test that deactivates or destroys it needs its own reference.
    Waiter& w() { return *s.world().FindObjectOfType<Waiter>(); }
    // Gives the host time until the tag is logged. On a timeout it returns about maxSeconds
    // without failing, so the caller has to check the log or the time.
    double ElapsedUntil(const std::string& tag, double maxSeconds = 10) {
        double start = s.host->hostTime();
        s.host->RunUntil([&] { return std::count(w().log->begin(), w().log->end(), tag) > 0; }, maxSeconds);
        return s.host->hostTime() - start;
    }
};
}  // namespace

TEST(Routines, ScaledAndRealWaitsUnderTimeScales) {
    struct Case {
        float scale;
        bool realtime;
        double expect;  // seconds of host time; < 0: never within 10 s
    };
    // A scaled wait of 1 s at scale 2 takes 1 / 2 = 0.5 s of host time, and at scale 0 its clock
    // stands still, so it never ends. Real waits take 1 s at either scale.
    for (Case c : {Case{1, false, 1.0}, Case{2, false, 0.5}, Case{0, false, -1}, Case{0, true, 1.0}, Case{2, true, 1.0}}) {
        RoutineHost h;
        // The time scale is static and not part of the host, so it is put back to 1 after each
        // case.
        eng::Time::SetTimeScale(c.scale);
        h.w().StartCoroutine(c.realtime ? h.w().Real(1, "done") : h.w().Scaled(1, "done"));
        double t = h.ElapsedUntil("done");
        if (c.expect < 0)
            EXPECT_TRUE(h.w().log->empty()) << "scale " << c.scale;
        else
            EXPECT_NEAR(t, c.expect, 1.5 / 60) << "scale " << c.scale << " realtime " << c.realtime;
        eng::Time::SetTimeScale(1);
    }
}

// A timed wait ends in the first frame whose clock is at or past its start plus its time: a
// chain of waits loses no frame at any link, though the clock is a sum of 1/60 s steps and
// 1.2f is not 1.2. A wait of no time still lasts into the next frame.
TEST(Routines, TimedWaitsEndInTheFirstFrameAtOrPastTheirTime) {
    // The expected count is the wait times the frame rate, rounded up, and at least 1: at 60 fps
    // 1.2 s gives 72 and 0.51 s gives 30.6, so 31; at 30 fps 0.05 s gives 1.5, so 2.
    struct Case {
        int fps;
        std::vector<float> waits;
        std::vector<int> frames;
    };
    for (bool realtime : {false, true})
        for (const Case& c :
             {Case{60, {0.5f, 1.2f, 25.0f, 1.0f / 60, 1.0f, 35.0f}, {30, 72, 1500, 1, 60, 2100}},
              Case{60, {0.51f, 0.0f, 0.001f}, {31, 1, 1}}, Case{50, {0.3f, 1.7f, 0.02f}, {15, 85, 1}},
              Case{30, {0.05f, 44.0f}, {2, 1320}}}) {
            SCOPED_TRACE(std::to_string(c.fps) + " fps" + (realtime ? ", real time" : ""));
            RoutineHost h;
            eng::Application::SetTargetFrameRate(c.fps);  // the host's frame length
            if (realtime) eng::Time::SetTimeScale(0);     // real waits do not care
            auto frames = std::make_shared<std::vector<int>>();
            h.w().StartCoroutine(h.w().Chain(c.waits, realtime, frames));
            // The longest chain adds up to about 63 s, well inside the limit of 120. After a
            // timeout the list would be too short and the comparison below would fail.
            h.s.host->RunUntil([&] { return frames->size() == c.waits.size(); }, 120);
            EXPECT_EQ(*frames, c.frames);
            eng::Time::SetTimeScale(1);
            eng::Application::SetTargetFrameRate(60);
        }
}

TEST(Routines, EveryWaitLastsIntoTheNextFrameAndStartRunsToTheFirstWait) {
    RoutineHost h;
    h.w().StartCoroutine(h.w().Outer());
    // No frame has run yet: StartCoroutine itself runs the routine up to its first wait.
    EXPECT_EQ(*h.w().log, (std::vector<std::string>{"outer-start"}));
    bool flag = true;
    h.w().StartCoroutine(h.w().Until(&flag));
    EXPECT_EQ(h.w().log->size(), 1u) << "a satisfied WaitUntil still waits for the next frame";
    h.s.Frames(1);
    EXPECT_EQ(h.w().log->back(), "until");
    h.ElapsedUntil("outer-end");
    // "until" comes ahead of "inner" because it needs one frame, while Inner waits half a second.
    EXPECT_EQ(*h.w().log, (std::vector<std::string>{"outer-start", "until", "inner", "outer-end"}));
}

TEST(Routines, StopByHandleByNameAndAll) {
    RoutineHost h;
    auto a = h.w().StartCoroutine(h.w().Scaled(0.2f, "a"), "tick");
    // Shares the name "tick" with the first routine, so stopping by that name has to end both.
    h.w().StartCoroutine(h.w().Scaled(0.2f, "b"), "tick");
    h.w().StartCoroutine(h.w().Scaled(0.2f, "c"), "other");
    auto d = h.w().StartCoroutine(h.w().Scaled(0.2f, "d"));
    h.w().StopCoroutine(d);
    // Stopping takes effect at once; the handle reads as not running without a frame in between.
    EXPECT_FALSE(d.IsRunning());
    h.w().StopCoroutine("tick");
    EXPECT_FALSE(a.IsRunning());
    h.s.host->RunSeconds(1);
    // Of the four routines only "c" was stopped neither by handle nor by name, so it alone logs.
    EXPECT_EQ(*h.w().log, (std::vector<std::string>{"c"}));
    h.w().StartCoroutine(h.w().Scaled(0.2f, "e"));
    h.w().StopAllCoroutines();
    h.s.host->RunSeconds(1);
    EXPECT_EQ(h.w().log->size(), 1u);
}

TEST(Routines, DieWithTheirBehaviour) {
    enum class Kill { Disable, Deactivate, Destroy };
    for (Kill k : {Kill::Disable, Kill::Deactivate, Kill::Destroy}) {
        RoutineHost h;
        eng::Ref<Waiter> w(&h.w());  // a deactivated object is not found any more
        // A second owner of the log, needed in the Destroy case, where the behaviour is gone when
        // the log is read.
        auto log = w->log;
        auto handle = w->StartCoroutine(w->Scaled(0.5f, "fired"));
        if (k == Kill::Disable) w->SetEnabled(false);
        if (k == Kill::Deactivate) w->gameObject().SetActive(false);
        if (k == Kill::Destroy) h.s.world().Destroy(w->gameObject());
        // Twice the routine's wait of 0.5 s, so a routine that had survived would have logged by
        // now.
        h.s.host->RunSeconds(1);
        EXPECT_TRUE(log->empty()) << static_cast<int>(k);
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(static_cast<bool>(w), k != Kill::Destroy);
        if (k != Kill::Destroy) {
            // Started again once alive again, it runs normally.
            w->SetEnabled(true);
            // Each case switched off only one of the two, but both are switched on again so that
            // the same lines serve either case.
            w->gameObject().SetActive(true);
            w->StartCoroutine(w->Scaled(0.5f, "again"));
            h.s.host->RunSeconds(1);
            // The exact list also shows that the old routine was not merely paused: "fired" does
            // not turn up after the revival.
            EXPECT_EQ(*log, (std::vector<std::string>{"again"}));
        }
    }
}
