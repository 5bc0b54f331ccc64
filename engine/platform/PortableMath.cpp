#include "engine/platform/PortableMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace eng::pmath {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kPiO2 = 1.57079632679489655800e+00;
constexpr double kPiO4 = 7.85398163397448278999e-01;
// pi/2 in three parts, so that k * part is exact for the k of any angle a game uses.
constexpr double kPiO2a = 1.57079632673412561417e+00;
constexpr double kPiO2b = 6.07710050630396597660e-11;
constexpr double kPiO2c = 2.02226624879595063154e-21;
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;

constexpr double Factorial(int n) {
    return n <= 1 ? 1.0 : n * Factorial(n - 1);
}
constexpr double kInvFactorial[18] = {
    1 / Factorial(0),  1 / Factorial(1),  1 / Factorial(2),  1 / Factorial(3),  1 / Factorial(4),
    1 / Factorial(5),  1 / Factorial(6),  1 / Factorial(7),  1 / Factorial(8),  1 / Factorial(9),
    1 / Factorial(10), 1 / Factorial(11), 1 / Factorial(12), 1 / Factorial(13), 1 / Factorial(14),
    1 / Factorial(15), 1 / Factorial(16), 1 / Factorial(17)};

bool Finite(double x) {
    return x == x && x - x == 0;
}

// Round half away from zero, without the C library (its rint follows the rounding mode).
double Nearest(double x) {
    const double t = std::trunc(x);
    const double f = x - t;
    if (f >= 0.5) return t + 1;
    if (f <= -0.5) return t - 1;
    return t;
}

// sin and cos of r for |r| <= pi/4: Taylor series to the 22nd power, below 1e-17 there.
// Horner over 1/3!, 1/5!, ... 1/21! and 1/2!, 1/4!, ... 1/20! with alternating signs.
constexpr double kSinSeries[] = {
    -1.0 / 6.0,
    1.0 / 120.0,
    -1.0 / 5040.0,
    1.0 / 362880.0,
    -1.0 / 39916800.0,
    1.0 / 6227020800.0,
    -1.0 / 1307674368000.0,
    1.0 / 355687428096000.0,
    -1.0 / 121645100408832000.0,
    1.0 / 51090942171709440000.0,
};
constexpr double kCosSeries[] = {
    -1.0 / 2.0,
    1.0 / 24.0,
    -1.0 / 720.0,
    1.0 / 40320.0,
    -1.0 / 3628800.0,
    1.0 / 479001600.0,
    -1.0 / 87178291200.0,
    1.0 / 20922789888000.0,
    -1.0 / 6402373705728000.0,
    1.0 / 2432902008176640000.0,
};
// Both series side by side: the two chains of multiplies and adds overlap in the processor.
// Each is the same operations in the same order alone or together, so the same bits.
void SinCosSmall(double r, double& s, double& c) {
    const double z = r * r;
    double ps = kSinSeries[9], pc = kCosSeries[9];
#pragma GCC unroll 9
    for (int i = 8; i >= 0; --i) {
        ps = ps * z + kSinSeries[i];
        pc = pc * z + kCosSeries[i];
    }
    s = r + r * z * ps;
    c = 1.0 + z * pc;
}
double SinSmall(double r) {
    double s, c;
    SinCosSmall(r, s, c);
    return s;
}
double CosSmall(double r) {
    double s, c;
    SinCosSmall(r, s, c);
    return c;
}

// x = k * pi/2 + r with |r| <= about pi/4; returns k mod 4.
int Reduce(double x, double& r) {
    // Within pi/4 k is 0 and the sum below gives back x, but for -0, which it makes +0 as
    // x + 0 does. Box2D's angles are mostly there, and the division and the roundings are much
    // of the functions' time.
    if (x > -kPiO4 && x < kPiO4) {
        r = x + 0.0;
        return 0;
    }
    const double k = Nearest(x / kPiO2);
    r = ((x - k * kPiO2a) - k * kPiO2b) - k * kPiO2c;
    const double m = k - 4.0 * std::floor(k / 4.0);
    return static_cast<int>(m);
}

// atan(t) for 0 <= t <= 1.
double AtanUnit(double t) {
    // atan(t) = pi/4 + atan((t - 1) / (t + 1)) brings t to |u| <= tan(pi/8); halving the angle
    // once more (atan(u) = 2 atan(u / (1 + sqrt(1 + u^2)))) to |v| <= 0.2 leaves a short series.
    double base = 0;
    double u = t;
    if (t > 0.41421356237309503) {
        base = kPiO4;
        u = (t - 1.0) / (t + 1.0);
    }
    const double v = u / (1.0 + std::sqrt(1.0 + u * u));
    const double z = v * v;
    double p = 0;
    for (int n = 14; n >= 1; --n) p = p * z + ((n % 2) ? -1.0 : 1.0) / (2.0 * n + 1.0);
    return base + 2.0 * (v + v * z * p);
}
}  // namespace

double Sin(double x) {
    if (!Finite(x)) return kNaN;
    double r;
    switch (Reduce(x, r)) {
        case 0:
            return SinSmall(r);
        case 1:
            return CosSmall(r);
        case 2:
            return -SinSmall(r);
        default:
            return -CosSmall(r);
    }
}

double Cos(double x) {
    if (!Finite(x)) return kNaN;
    double r;
    switch (Reduce(x, r)) {
        case 0:
            return CosSmall(r);
        case 1:
            return -SinSmall(r);
        case 2:
            return -CosSmall(r);
        default:
            return SinSmall(r);
    }
}

double Atan2(double y, double x) {
    if (y != y || x != x) return kNaN;
    const double ay = std::fabs(y), ax = std::fabs(x);
    double a;
    if (ax == 0 && ay == 0) {
        a = 0;
    } else if (ay == kInf || ax == kInf) {
        a = ay == kInf ? (ax == kInf ? kPiO4 : kPiO2) : 0;
    } else if (ay <= ax) {
        a = AtanUnit(ay / ax);
    } else {
        a = kPiO2 - AtanUnit(ax / ay);
    }
    if (std::signbit(x)) a = kPi - a;
    return std::signbit(y) ? -a : a;
}

double Exp(double x) {
    if (x != x) return kNaN;
    if (x > 709.78) return kInf;
    if (x < -745.2) return 0;
    const double k = Nearest(x * kInvLn2);
    const double r = (x - k * kLn2Hi) - k * kLn2Lo;  // |r| <= 0.35
    // Taylor series to the 17th power: 0.35^18 / 18! is below 1e-24.
    double p = 0;
    for (int n = 17; n >= 0; --n) p = p * r + kInvFactorial[n];
    return std::ldexp(p, static_cast<int>(k));
}

double Log(double x) {
    if (x != x || x < 0) return kNaN;
    if (x == 0) return -kInf;
    if (x == kInf) return kInf;
    int e = 0;
    double m = std::frexp(x, &e);  // x = m * 2^e, 0.5 <= m < 1
    if (m < 0.70710678118654752) {
        m *= 2;
        --e;
    }
    // log(m) = 2 atanh(s), s = (m - 1) / (m + 1), |s| <= 0.1716
    const double s = (m - 1.0) / (m + 1.0);
    const double z = s * s;
    double p = 0;
    for (int n = 12; n >= 1; --n) p = p * z + 1.0 / (2.0 * n + 1.0);
    const double lm = 2.0 * (s + s * z * p);
    return (e * kLn2Hi + lm) + e * kLn2Lo;
}

double Pow(double b, double e) {
    if (b != b || e != e) return kNaN;
    if (e == 0) return 1;
    if (b == 0) return e > 0 ? 0 : kNaN;
    if (b < 0) return kNaN;
    return Exp(e * Log(b));
}

float Sin(float x) {
    return static_cast<float>(Sin(static_cast<double>(x)));
}
float Cos(float x) {
    return static_cast<float>(Cos(static_cast<double>(x)));
}
void SinCos(float x, float& s, float& c) {
    // Sin and Cos as above with one reduction: Box2D asks for both of every body's angle, and
    // mostly for an angle it asked for a moment ago: a step ends by turning each body to its new
    // angle, and the next starts from that angle again (its fixtures' sweep, each contact's
    // constraints). The last answers are kept, by the angle's bits, in a small table a thread.
    struct Kept {
        std::uint64_t key;  // the bits of x, with bit 32 set: 0 is an empty place
        float s, c;
    };
    static thread_local Kept kept[1024];  // 16 KB: room for the angles of a full heap
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    Kept& k = kept[(bits * 0x9E3779B1u) >> 22];
    const std::uint64_t key = bits | (std::uint64_t{1} << 32);
    if (k.key == key) {
        s = k.s;
        c = k.c;
        return;
    }
    ComputeSinCos(x, s, c);
    k = {key, s, c};
}

void ComputeSinCos(float x, float& s, float& c) {
    const double d = static_cast<double>(x);
    if (!Finite(d)) {
        s = c = static_cast<float>(kNaN);
        return;
    }
    double r;
    const int k = Reduce(d, r);
    double sr, cr;
    SinCosSmall(r, sr, cr);
    const double sd[] = {sr, cr, -sr, -cr}, cd[] = {cr, -sr, -cr, sr};
    s = static_cast<float>(sd[k]);
    c = static_cast<float>(cd[k]);
}
float Atan2(float y, float x) {
    return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x)));
}
float Exp(float x) {
    return static_cast<float>(Exp(static_cast<double>(x)));
}

}  // namespace eng::pmath

// The C library's names, for Box2D and any other library in the program.
extern "C" {
float sinf(float x) {
    return eng::pmath::Sin(x);
}
float cosf(float x) {
    return eng::pmath::Cos(x);
}
void sincosf(float x, float* s, float* c) {
    eng::pmath::SinCos(x, *s, *c);
}
float atan2f(float y, float x) {
    return eng::pmath::Atan2(y, x);
}
float expf(float x) {
    return eng::pmath::Exp(x);
}
}
