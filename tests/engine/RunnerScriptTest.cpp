// The runner's script format: good actions parse in time order, bad ones name their line.
#include <gtest/gtest.h>

#include "engine/core/Script.h"

// The lines are given at times 2, 1.0, 0.5 and 3, so a parser that kept the order of the text
// would fail here. The input also mixes in a comment, an empty line and a line ending in CR LF,
// none of which may cause an error.
TEST(RunnerScript, ParsesActionsInTimeOrder) {
    auto r = eng::ParseScript(
        "# comment\n"
        "{\"t\":2,\"key\":\"back\"}\n"
        "\n"
        "{\"t\":1.0,\"touch\":\"down\",\"id\":0,\"x\":2.0,\"y\":-1.0}\r\n"
        "{\"t\":0.5,\"spawn\":\"X\",\"x\":0,\"y\":3}\n"
        "{\"t\":3,\"tap\":\"Button\"}\n");
    // Stops the test on failure, since the indexing below would run past the end of a shorter
    // list.
    ASSERT_TRUE(r.ok()) << r.error;
    // Six lines give four actions: the comment and the empty line add none.
    ASSERT_EQ(r.actions.size(), 4u);
    // Sorted by time: 0.5 spawn, 1.0 touch, 2 key, 3 tap.
    EXPECT_EQ(r.actions[0].kind, "spawn");
    EXPECT_EQ(r.actions[1].kind, "touch");
    EXPECT_EQ(r.actions[2].kind, "key");
    EXPECT_EQ(r.actions[3].kind, "tap");
}

TEST(RunnerScript, BadLinesAreErrorsWithTheirLineNumber) {
    struct Case {
        const char* text;
        // A piece of the expected message, looked for anywhere in it, so the JSON parser's own
        // wording around it may vary.
        const char* error;
    };
    for (Case c :
         {Case{"{\"t\":1,\"jump\":true}", "line 1: unknown action"},
          Case{"\n{\"t\":1,\"touch\":\"hover\",\"x\":0,\"y\":0}", "line 2: unknown touch phase \"hover\""},
          Case{"{\"touch\":\"down\",\"x\":0,\"y\":0}", "line 1: missing or negative time \"t\""},
          Case{"{\"t\":1,\"touch\":\"down\",\"x\":0}", "line 1: touch needs numbers \"x\" and \"y\""},
          Case{"{\"t\":1,\"key\":\"home\"}", "line 1: unknown key (only \"back\")"},
          Case{"[1]", "line 1: not a JSON object"},
          // What is wrong with a line that is not JSON is the parser's own reason.
          Case{"{\"t\":1,\"key\":\"back\"}\nnot json", "line 2: not JSON: parse error at line 1"},
          Case{"{\"t\":NaN,\"key\":\"back\"}", "invalid literal"},
          Case{"{\"t\":Infinity,\"key\":\"back\"}", "invalid literal"},
          Case{"{\"t\":1,\"tap\":\"\xff\"}", "ill-formed UTF-8"}}) {
        auto r = eng::ParseScript(c.text);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << ": " << r.error;
        // One bad line voids the whole script: the good "back" action before "not json" is not
        // returned either.
        EXPECT_TRUE(r.actions.empty());
    }
    // The second argument adds action kinds to the built-in ones; a kind in neither is refused, as
    // "jump" is above.
    EXPECT_TRUE(eng::ParseScript("{\"t\":1,\"ad\":\"skip\"}", {"ad"}).ok()) << "kinds added by the game";
}

// Values that would hang or abort the physics, or exhaust the stack, stop at the script.
TEST(RunnerScript, HostileValuesAreRefusedWithTheirLine) {
    struct Case {
        // A std::string, as one case holds a NUL byte in the middle and gives its length, 19,
        // explicitly; a plain C string would end at that byte.
        std::string text;
        const char* error;
    };
    // The line's object and sixteen arrays: seventeen levels.
    const std::string sixteen = std::string(16, '[') + std::string(16, ']');
    // Several values sit just past a limit: 1000.001 world units, 100001 pixels, id 32, time
    // 1000001. 1e308 still fits a double and fails on the world bound, while 1e999 fits none and
    // gets a different message. A raw NUL byte condemns the line, but the escaped one is valid
    // JSON and is caught later, in the tapped name.
    for (const Case& c : {
             Case{"{\"t\":1,\"spawn\":\"X\",\"x\":0,\"y\":-3.4e38}",
                  "line 1: \"y\" is -3.4e+38, beyond ±1000 world units"},
             Case{"{\"t\":1,\"spawn\":\"X\",\"x\":1e308,\"y\":0}",
                  "line 1: \"x\" is 1e+308, beyond ±1000 world units"},
             Case{"{\"t\":1,\"touch\":\"down\",\"x\":-1000.5,\"y\":0}",
                  "line 1: \"x\" is -1000.5, beyond ±1000 world units"},
             Case{"{\"t\":1,\"touch\":\"down\",\"x\":1000.001,\"y\":0}",
                  "line 1: \"x\" is 1000.001, beyond ±1000 world units"},
             Case{"{\"t\":1,\"touch\":\"up\",\"space\":\"screen\",\"x\":0,\"y\":100001}",
                  "line 1: \"y\" is 100001, beyond ±100000 pixels"},
             Case{"{\"t\":1,\"touch\":\"down\",\"x\":0,\"y\":1e999}",
                  "line 1: a number beyond the range of a double"},
             Case{"{\"t\":1,\"spawn\":\"X\",\"x\":\"0\",\"y\":0}",
                  "line 1: spawn needs numbers \"x\" and \"y\""},
             Case{"{\"t\":-0.5,\"key\":\"back\"}", "line 1: missing or negative time \"t\""},
             Case{"{\"t\":1e999,\"key\":\"back\"}", "line 1: a number beyond the range of a double"},
             Case{"{\"t\":1000001,\"key\":\"back\"}", "line 1: time \"t\" beyond 1e+06 s"},
             Case{"{\"t\":1,\"touch\":\"down\",\"id\":32,\"x\":0,\"y\":0}",
                  "line 1: \"id\" must be an integer from 0 to 31"},
             Case{"{\"t\":1,\"touch\":\"down\",\"id\":-1,\"x\":0,\"y\":0}",
                  "line 1: \"id\" must be an integer from 0 to 31"},
             Case{"{\"t\":1,\"touch\":\"down\",\"id\":1.5,\"x\":0,\"y\":0}",
                  "line 1: \"id\" must be an integer from 0 to 31"},
             Case{std::string("{\"t\":1,\"tap\":\"a\0b\"}", 19), "line 1: a NUL byte inside the line"},
             Case{"{\"t\":1,\"tap\":\"a\\u0000b\"}", "line 1: \"tap\" must name an object"},
             Case{"{\"t\":1,\"tap\":\"a\",\"more\":" + sixteen + "}", "line 1: nested deeper than 16 levels"},
             Case{"{\"t\":1,\"tap\":" + std::string(200000, '[') + std::string(200000, ']') + "}",
                  "line 1: nested deeper than 16 levels"},
         }) {
        auto r = eng::ParseScript(c.text);
        // The whole message must match here, not a piece of it. The text is cut to 80 characters
        // so that a failure does not print 400000 brackets.
        EXPECT_EQ(r.error, c.error) << c.text.substr(0, 80);
        EXPECT_TRUE(r.actions.empty());
    }
}

TEST(RunnerScript, AnActionKeepsOnlyItsPlainFields) {
    // Sixteen levels are allowed, brackets inside strings do not count, and nested values are
    // dropped from the action rather than copied.
    const std::string fifteen = std::string(15, '[') + std::string(15, ']');
    // The object and fifteen arrays make exactly sixteen levels. The brackets in the tapped name
    // are never closed, so counting them would push the depth over the limit.
    auto r = eng::ParseScript("{\"t\":1,\"tap\":\"[[[[[[[[[[[[[[[[[[\",\"more\":" + fifteen + ",\"n\":2}");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.actions.size(), 1u);
    // Comparing the whole object shows both sides of the rule: "more" is gone, while the unknown
    // but plain "n" stays beside "t" and "tap".
    EXPECT_EQ(r.actions[0].data, nlohmann::json::parse("{\"t\":1,\"tap\":\"[[[[[[[[[[[[[[[[[[\",\"n\":2}"));
    EXPECT_EQ(r.actions[0].line, 1);
}
