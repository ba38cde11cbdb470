// What is wrong with a results file the tool refuses to read, in the words
// both front ends use. Each front end puts its own head (file name, date) and
// ending around them.
#pragma once

#include <string>

#include "results/errors.hpp"

namespace words {

// The dialogue names the counts by their legacy variables (ibmax, ismax,
// ibu); the command line says them plainly.
enum class Wording { dialogue, command_line };

std::string header_problem(const results::HeaderRefused& e, Wording wording);
std::string record_problem(const results::RecordRefused& e);

}  // namespace words
