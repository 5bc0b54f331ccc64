/*
 * Parse walks the text once, byte by byte, and keeps a stack of the scales of open size tags. Each
 * character to be drawn goes through Append to the last line at the innermost open scale. The
 * stack outlives line breaks, so a tag can span lines. Looking at single bytes is sound for UTF-8,
 * since the characters tested are ASCII and do not occur inside longer sequences.
 */
#include "engine/backends/sdl/RichText.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

namespace eng::sdl {

namespace {

// Reads "<size=N>" at the start of s; returns its length and sets scale, or 0.
size_t MatchOpenTag(std::string_view s, float& scale) {
    constexpr std::string_view head = "<size=";
    if (s.substr(0, head.size()) != head) return 0;
    const size_t close = s.find('>', head.size());
    if (close == std::string_view::npos) return 0;
    std::string_view num = s.substr(head.size(), close - head.size());
    if (num.empty()) return 0;
    float n = 0;
#ifdef __EMSCRIPTEN__
    // This libc++ has no floating-point from_chars; strtof, kept to the same characters
    // (no spaces, hex, inf or nan), reads the same numbers.
    const std::string text(num);
    if (text.find_first_not_of("0123456789.eE+-") != std::string::npos) return 0;
    char* stop = nullptr;
    n = std::strtof(text.c_str(), &stop);
    if (stop != text.c_str() + text.size() || !(n > 0)) return 0;
#else
    auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), n);
    // The whole of N must be a number above zero: "7px", "0" and "-3" are refused, and the test
    // written as !(n > 0) refuses NaN too.
    if (ec != std::errc{} || end != num.data() + num.size() || !(n > 0)) return 0;
#endif
    // "<size=7>" gives 0.7 and returns 8; "<size=100>" would be 10 and is held at 4.
    scale = std::clamp(n / RichText::kSizeTagBase, RichText::kMinScale, RichText::kMaxScale);
    return close + 1;
}

void Append(TextLine& line, float scale, char c) {
    // A new run starts only when the scale changes, so "a<size=10>b" stays one run, "ab", and a
    // tag pair with nothing inside leaves no run.
    if (line.runs.empty() || line.runs.back().scale != scale) line.runs.push_back({{}, scale});
    line.runs.back().text.push_back(c);
}

}  // namespace

std::vector<TextLine> RichText::Parse(std::string_view text) {
    // There is at least one line, even for empty text. "a<size=5>b\nc</size>d" gives a at 1 and b
    // at 0.5, then c at 0.5 and d at 1.
    std::vector<TextLine> lines(1);
    std::vector<float> open;  // scales of the open size tags, innermost last
    constexpr std::string_view closeTag = "</size>";
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            lines.emplace_back();
            ++i;
        } else if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') lines.emplace_back(), ++i;
            ++i;
        } else if (c == '<') {
            float scale = 1;
            if (size_t n = MatchOpenTag(text.substr(i), scale)) {
                open.push_back(scale);
                i += n;
            } else if (!open.empty() && text.substr(i, closeTag.size()) == closeTag) {
                open.pop_back();
                i += closeTag.size();
            } else {
                // Only the '<' is taken as text here; the rest of a malformed tag follows as
                // ordinary characters.
                Append(lines.back(), open.empty() ? 1.0f : open.back(), c);
                ++i;
            }
        } else {
            Append(lines.back(), open.empty() ? 1.0f : open.back(), c);
            ++i;
        }
    }
    return lines;
}

}  // namespace eng::sdl
