// The clip player's scale keys: blended between keys, relative to the object's own scale, and
// replays do not compound.
#include "tests/engine/EngineFixture.h"
#include "engine/anim/Animator.h"

using namespace enginetest;

TEST(ClipPlayer, ScaleKeysBlendFromTheOwnScaleAndReplaysDoNotCompound) {
    Scene s([](eng::World&) {});
    auto& g = s.world().CreateGameObject("Picture");
    g.transform().SetLocalScale({2, 2, 1});
    auto& cp = g.AddComponent<eng::ClipPlayer>();
    cp.playAutomatically = false;
    cp.clips = {{"pop", {}, 0.1f, false, {0.5f, 1.5f, 1.0f}}};
    cp.defaultClip = "pop";
    for (int round = 0; round < 2; ++round) {
        cp.Play();
        EXPECT_FLOAT_EQ(g.transform().localScale().x, 1.0f) << "first key, times the own scale 2";
        s.host->RunSeconds(0.1);
        EXPECT_NEAR(g.transform().localScale().x, 3.0f, 0.2f) << "at the second key";
        s.host->RunSeconds(0.3);
        EXPECT_FALSE(cp.isPlaying());
        EXPECT_FLOAT_EQ(g.transform().localScale().x, 2.0f) << "ends on the last key";
    }
}
