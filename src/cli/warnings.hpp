// What a call has to say besides its table: warnings, one French line each,
// gathered as the call goes. They are written on standard error before the
// output, and kept for the documents that show them. Under --strict any
// warning ends the call instead, with status 1 and nothing written.
#pragma once

#include <string>
#include <vector>

#include "cli/status.hpp"

namespace cli {

class Warnings {
public:
    explicit Warnings(bool strict = false) : strict_(strict) {}

    // A warning (without the tool's name nor a line end).
    void add(std::string line);
    // A results file that ends inside a record: a warning, and the call's
    // status becomes 4 (the data is there, but not a whole run).
    void add_partial(std::string line);

    const std::vector<std::string>& lines() const { return lines_; }
    // Whether line i says that a results file ends inside a record.
    bool partial_line(std::size_t i) const { return i < partial_lines_.size() && partial_lines_[i]; }
    bool strict() const { return strict_; }
    // 0, or 4 when a results file ends inside a record.
    Status status() const;

    // Before the output is written: each warning not yet told goes to
    // standard error; under --strict a warning ends the call (a Failure with
    // status 1) once every one is told.
    void report();
    // Tells the warnings not yet told, whatever --strict says (before a
    // failure that ends the call).
    void tell();

private:
    bool strict_;
    bool partial_ = false;
    std::vector<std::string> lines_;
    std::vector<bool> partial_lines_;
    std::size_t told_ = 0;
};

}  // namespace cli
