// The speed button's three states: which one a stored interval or a label stands for, and the
// step from one to the next.
#include <gtest/gtest.h>

#include "Scripts/SceneControl/DropSpeed.h"

TEST(DropSpeed, StoredIntervalsAndLabelsNameTheirSpeedAndTheButtonCycles) {
    const struct {
        float seconds;
        const char* label;
        int next;
    } speeds[] = {{1.8f, "快速", 1}, {2.5f, "中速", 2}, {3.5f, "慢速", 0}};
    for (int k = 0; k < DropSpeed::kCount; ++k) {
        EXPECT_EQ(DropSpeed::Of(speeds[k].seconds), k);
        EXPECT_EQ(DropSpeed::Labelled(speeds[k].label), k);
        EXPECT_EQ(DropSpeed::Next(k), speeds[k].next);
        EXPECT_EQ(DropSpeed::kSpeeds[k].seconds, speeds[k].seconds);
    }
    // Any other interval (a hand-edited save) or label stands for none.
    for (float other : {2.0f, 1.7f, 0.1f, 3.6f, -1.8f}) EXPECT_FALSE(DropSpeed::Of(other)) << other;
    EXPECT_FALSE(DropSpeed::Labelled("暂停"));
}
