/*
 * Keeps warnings in order, with a parallel flag marking those about a cut results file, which also
 * set the partial status. A count of lines already told lets tell and report run again without
 * repeating a line.
 */
#include "cli/warnings.hpp"

#include "cli/failure.hpp"
#include "cli/output.hpp"

namespace cli {

void Warnings::add(std::string line) {
    lines_.push_back(std::move(line));
    partial_lines_.push_back(false);
}

void Warnings::add_partial(std::string line) {
    partial_ = true;
    add(std::move(line));
    partial_lines_.back() = true;
}

Status Warnings::status() const { return partial_ ? status_partial : status_done; }

void Warnings::tell() {
    for (; told_ < lines_.size(); ++told_) write_error_line("rododori : attention : " + lines_[told_]);
}

void Warnings::report() {
    tell();
    if (strict_ && !lines_.empty()) throw Failure(status_refused, "avertissement sous --strict : rien n'a ete ecrit");
}

}  // namespace cli
