// How label texts split into lines and sized runs: the level texts put their explanations on a
// second line in "<size=7>", and a mistake in a tag must show rather than eat the words.
#include <gtest/gtest.h>

#include "engine/backends/sdl/Desktop.h"
#include "engine/backends/sdl/RichText.h"

namespace eng::sdl {
namespace {

// Two table-driven tests pin down text parsers by their results alone. The first feeds label
// strings to RichText::Parse and compares whole vectors of lines, so a wrong split, scale or run
// boundary fails the row. The second feeds time:file strings to ParseScreenshot and checks the
// verdict before the parsed fields.
struct Case {
    const char* name;
    const char* text;
    // One entry per line, each holding runs of text and scale; a blank line is an entry with no
    // runs.
    std::vector<TextLine> lines;
};

TEST(RichText, LinesAndSizeTags) {
    // Scale is the size over ten, so 7.5 gives 0.75. Nested sizes don't multiply: 5 inside 20
    // gives 0.5, not 1.
    const std::vector<Case> cases = {
        {"plain", "再过1关解锁新道具", {{{{"再过1关解锁新道具", 1}}}}},
        {"level text",
         "解锁钻石\n<size=7>钻石不可消除</size>",
         {{{{"解锁钻石", 1}}}, {{{"钻石不可消除", 0.7f}}}}},
        {"crlf and lone cr", "a\r\nb\rc", {{{{"a", 1}}}, {{{"bc", 1}}}}},
        {"empty lines kept", "\na\n\n", {{}, {{{"a", 1}}}, {}, {}}},
        {"empty text", "", {{}}},
        {"mid-line tag", "x<size=5>y</size>z", {{{{"x", 1}, {"y", 0.5f}, {"z", 1}}}}},
        {"tag across a break", "<size=7>a\nb</size>c", {{{{"a", 0.7f}}}, {{{"b", 0.7f}, {"c", 1}}}}},
        {"nested, each to the label",
         "<size=20>a<size=5>b</size>c</size>",
         {{{{"a", 2}, {"b", 0.5f}, {"c", 2}}}}},
        {"left open runs to the end", "a<size=7>b", {{{{"a", 1}, {"b", 0.7f}}}}},
        {"stray close is text", "a</size>b", {{{{"a</size>b", 1}}}}},
        {"bad number is text", "<size=abc>a", {{{{"<size=abc>a", 1}}}}},
        {"zero is text", "<size=0>a", {{{{"<size=0>a", 1}}}}},
        {"unterminated tag is text", "<size=7 a", {{{{"<size=7 a", 1}}}}},
        {"huge size is clamped", "<size=999>a</size>", {{{{"a", RichText::kMaxScale}}}}},
        {"decimal size", "<size=7.5>a</size>", {{{{"a", 0.75f}}}}},
    };
    for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.text), c.lines) << c.name;
}

TEST(DesktopOptions, ScreenshotSpecs) {
    struct Case {
        const char* text;
        bool ok;
        double t;
        const char* file;
    };
    // Zero and 1e6 are both accepted, so the range includes its ends. NaN needs its own row
    // because it passes a plain t < 0 check.
    const Case cases[] = {
        {"2:shot.png", true, 2, "shot.png"},
        {"0.5:out/a:b.png", true, 0.5, "out/a:b.png"},  // only the first colon separates
        {"0:x.png", true, 0, "x.png"},
        {"shot.png", false, 0, ""},
        {":x.png", false, 0, ""},
        {"2:", false, 0, ""},
        {"-1:x.png", false, 0, ""},
        {"two:x.png", false, 0, ""},
        {"nan:x.png", false, 0, ""},
        {"1e6:x.png", true, 1e6, "x.png"},
        {"1000000.5:x.png", false, 0, ""},  // a run would last until then
        {"1e308:x.png", false, 0, ""},
    };
    for (const Case& s : cases) {
        // Fresh for each row, so no value carries over from the one before.
        Screenshot out;
        ASSERT_EQ(ParseScreenshot(s.text, out), s.ok) << s.text;
        // After a rejection the contents of out are left unchecked.
        if (!s.ok) continue;
        EXPECT_DOUBLE_EQ(out.time, s.t) << s.text;
        EXPECT_EQ(out.file, s.file) << s.text;
    }
}

}  // namespace
}  // namespace eng::sdl
