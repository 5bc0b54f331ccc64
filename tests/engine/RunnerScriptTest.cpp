// The runner's script format: good actions parse in time order, bad ones name their line.
#include <gtest/gtest.h>

#include "engine/backends/headless/Script.h"

TEST(RunnerScript, ParsesActionsInTimeOrder) {
    auto r = eng::ParseScript(
        "# comment\n"
        "{\"t\":2,\"key\":\"back\"}\n"
        "\n"
        "{\"t\":1.0,\"touch\":\"down\",\"id\":0,\"x\":2.0,\"y\":-1.0}\r\n"
        "{\"t\":0.5,\"spawn\":\"X\",\"x\":0,\"y\":3}\n"
        "{\"t\":3,\"tap\":\"Button\"}\n");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.actions.size(), 4u);
    EXPECT_EQ(r.actions[0].kind, "spawn");
    EXPECT_EQ(r.actions[1].kind, "touch");
    EXPECT_EQ(r.actions[2].kind, "key");
    EXPECT_EQ(r.actions[3].kind, "tap");
}

TEST(RunnerScript, BadLinesAreErrorsWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (Case c : {Case{"{\"t\":1,\"jump\":true}", "line 1: unknown action"},
                   Case{"\n{\"t\":1,\"touch\":\"hover\",\"x\":0,\"y\":0}", "line 2: unknown touch phase \"hover\""},
                   Case{"{\"touch\":\"down\",\"x\":0,\"y\":0}", "line 1: missing or negative time \"t\""},
                   Case{"{\"t\":1,\"touch\":\"down\",\"x\":0}", "line 1: touch needs numbers \"x\" and \"y\""},
                   Case{"{\"t\":1,\"key\":\"home\"}", "line 1: unknown key (only \"back\")"},
                   Case{"{\"t\":1,\"key\":\"back\"}\nnot json", "line 2: not a JSON object"}}) {
        auto r = eng::ParseScript(c.text);
        EXPECT_EQ(r.error, c.error) << c.text;
        EXPECT_TRUE(r.actions.empty());
    }
    EXPECT_TRUE(eng::ParseScript("{\"t\":1,\"ad\":\"skip\"}", {"ad"}).ok()) << "kinds added by the game";
}
