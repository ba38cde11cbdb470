#pragma once

#include <string>

namespace driver {

// Copies `in` into the field `out` (its length kept: padded with blanks or cut)
// and turns the ASCII letters a to z of `in`, up to its last non-blank, into upper case.
void capitalize(const std::string& in, std::string& out);

}  // namespace driver
