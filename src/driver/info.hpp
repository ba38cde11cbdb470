#pragma once

#include <string>

namespace driver {

// The catalogue of a run: for the results file(s) named by BASE.REP, the
// network's reaches and, for each variable stored, its records and dates.
void info(const std::string& base);

}  // namespace driver
