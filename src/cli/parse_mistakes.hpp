// A command line CLI11 could not take, told in French: from the kind of
// refusal and the options declared, never from CLI11's own English words.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace cli {

// The refusal of `args` (as given, in order) by `app` during its parse.
std::string parse_mistake(const CLI::ParseError& e, const CLI::App& app, const std::vector<std::string>& args);

// Arguments CLI11 left over: an unknown option or one argument too many.
std::string leftover(const std::vector<std::string>& remaining);

}  // namespace cli
