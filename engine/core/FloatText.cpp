#include "engine/core/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

std::string ShortestText(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    char buf[64];
#ifdef __EMSCRIPTEN__
    // The web build's libc++ has no floating-point to_chars: the fewest %g digits that read
    // back as f give the same shortest form.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        const float back = std::strtof(buf, nullptr);
        if (std::memcmp(&back, &f, sizeof f) == 0) return buf;
    }
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
    return buf;
#else
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
#endif
}

double ShortestDecimal(float f) {
    if (!std::isfinite(f)) return static_cast<double>(f);
    const std::string text = ShortestText(f);
    const double d = std::strtod(text.c_str(), nullptr);
    const float back = static_cast<float>(d);
    // Exact for every float; the check keeps a locale or library oddity from changing a value.
    return std::memcmp(&back, &f, sizeof f) == 0 ? d : static_cast<double>(f);
}

}  // namespace eng
