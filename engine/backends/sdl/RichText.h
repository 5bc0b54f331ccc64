#pragma once
// RichText: splits a label's text into lines and runs of one size.
//
// Line breaks are "\n" and "\r\n" (a lone "\r" is dropped: it is never meant to be seen).
// "<size=N>...</size>" draws the enclosed words at N tenths of the label's own size, so the
// level texts' "<size=7>" comes out at 70 %: the label's size counts as 10. Tags nest (each N
// is relative to the label, not to the enclosing tag), a tag left open runs to the end of the
// text, and anything that is not a well-formed tag (a stray "</size>", "<size=abc>") is drawn
// as it stands, so a typo shows up on screen instead of swallowing words.
#include <string>
#include <string_view>
#include <vector>

namespace eng::sdl {

struct TextRun {
    std::string text;  // UTF-8
    float scale = 1;   // of the label's size
    bool operator==(const TextRun&) const = default;
};

struct TextLine {
    std::vector<TextRun> runs;  // empty for an empty line
    bool operator==(const TextLine&) const = default;
};

class RichText {
public:
    static constexpr float kSizeTagBase = 10;  // the N that stands for the label's own size
    static constexpr float kMinScale = 0.1f, kMaxScale = 4;
    static std::vector<TextLine> Parse(std::string_view text);
};

}  // namespace eng::sdl
