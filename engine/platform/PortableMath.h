#pragma once
// PortableMath: the few transcendental functions the simulation needs, computed the same way
// on every build. The C libraries disagree in the last bit (glibc and the web build's musl give
// different atan2f for the same input, for one), and one bit in a plank's angle grows into a
// different game within seconds. These use only additions, multiplications, divisions and
// square roots of doubles, which IEEE 754 rounds alike everywhere, and round once to float.
//
// PortableMath.cpp also defines sinf, cosf, sincosf, atan2f and expf with C linkage, so that
// Box2D (a shared library on the desktop, a static one on the web) calls these too: a
// definition in the program comes before the C library's in the symbol lookup.
namespace eng::pmath {

float Sin(float x);
float Cos(float x);
void SinCos(float x, float& s, float& c);
void ComputeSinCos(float x, float& s, float& c);  // SinCos without its table of recent angles
float Atan2(float y, float x);
float Exp(float x);

double Sin(double x);
double Cos(double x);
double Atan2(double y, double x);
double Exp(double x);
double Log(double x);            // natural; NaN below 0, -inf at 0
double Pow(double b, double e);  // b > 0, or b == 0 with e > 0; NaN otherwise

}  // namespace eng::pmath
