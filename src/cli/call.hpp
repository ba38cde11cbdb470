// The call of the tool as it was typed, for the files that keep where they
// come from (the history of a NetCDF file).
#pragma once

#include <string>
#include <vector>

namespace cli {

// The arguments after the program's name.
void remember_call(const std::vector<std::string>& arguments);

// "rododori series crue --var Q --at 1:6000": an argument that a shell would
// split or read otherwise is put between single quotes.
std::string call_text();

}  // namespace cli
