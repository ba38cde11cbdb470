#pragma once

#include "driver/request.hpp"

namespace driver {

// The banner and the questions on standard input and output. Fills the request:
// code upper-cased, dates in seconds, ficout and fichier built.
void dialogue(Request& req);

}  // namespace driver
