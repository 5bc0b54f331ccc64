#pragma once
// The shortest decimal of a float: the fewest digits that read back as the same float. A float
// written by hand (1.2f) is what its writer meant in this form, not its exact binary value
// (1.2000000477), so waits and saved numbers use it.
#include <string>

namespace eng {

// "1.2" for 1.2f; "inf", "-inf" or "nan" for those.
std::string ShortestText(float f);
// The shortest decimal as a double (1.2 for 1.2f); a non-finite float comes back unchanged.
double ShortestDecimal(float f);

}  // namespace eng
