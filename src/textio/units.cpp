/*
 * Buffers output units and reads input units line by line over platform handles, with the three
 * console units. Each OutUnit joins a process-wide list when built and leaves it when destroyed,
 * so flush_all_units reaches every live unit. Output lines end in CR LF; input lines may end in
 * LF, CR or CR LF, even with a CR LF pair split across two chunks.
 */
#include "textio/units.hpp"

#include <algorithm>
#include <vector>

#include "textio/endings.hpp"
#include "textio/fixed_text.hpp"
#include "textio/unit_numbers.hpp"

namespace textio {

namespace {

// Sending starts once the buffer holds this many bytes, so one long line can push it past the
// limit first.
constexpr std::size_t out_buffer_limit = 1 << 16;
constexpr std::size_t in_chunk = 1 << 16;

std::vector<OutUnit*>& open_units() {
    static std::vector<OutUnit*> units;
    return units;
}

}  // namespace

// ---------------------------------------------------------------- output

OutUnit::OutUnit(int unit, std::string name, platform::Handle h, bool owns_handle, bool empty_on_first_write)
    : unit_(unit), name_(std::move(name)), handle_(h), owns_(owns_handle), empty_pending_(empty_on_first_write) {
    open_units().push_back(this);
}

OutUnit::~OutUnit() {
    // An unclosed unit is flushed and closed here with every error ignored, so no failure report
    // is raised from a destructor.
    if (open_) {
        flush_quietly();
        std::string ignored;
        if (owns_) platform::close(handle_, ignored);
        open_ = false;
    }
    auto& units = open_units();
    units.erase(std::remove(units.begin(), units.end(), this), units.end());
}

void OutUnit::line(std::string_view body, std::source_location where) {
    buffer_.append(body);
    buffer_.append("\r\n");
    if (immediate_ || buffer_.size() >= out_buffer_limit) flush(where);
}

void OutUnit::prompt(std::string_view text, std::source_location where) {
    buffer_.append(text);
    if (immediate_ || buffer_.size() >= out_buffer_limit) flush(where);
}

void OutUnit::raw(std::string_view bytes, std::source_location where) {
    buffer_.append(bytes);
    if (immediate_ || buffer_.size() >= out_buffer_limit) flush(where);
}

bool OutUnit::send(std::string& error) {
    if (buffer_.empty() || !open_) return true;
    if (sink_ != nullptr) {
        sink_->append(buffer_);
        buffer_.clear();
        return true;
    }
    platform::Error failed;
    if (empty_pending_) {
        // An older, longer file that is not emptied would keep its tail after the new lines.
        if (!platform::truncate_empty(handle_, failed)) {
            // The pending bytes are dropped on failure, here and after a failed write, so no later
            // flush retries them.
            buffer_.clear();
            error = failed.text;
            return false;
        }
        empty_pending_ = false;
    }
    const bool ok = platform::write_all(handle_, buffer_.data(), buffer_.size(), failed);
    buffer_.clear();
    if (!ok) error = failed.text;
    return ok;
}

void OutUnit::flush(std::source_location where) {
    // What was written on standard output shows before what follows on standard error.
    if (immediate_) console_out().flush_quietly();
    std::string error;
    // Only units other than standard output and standard error turn a failed send into a failure
    // report; on those two the bytes are lost.
    if (!send(error) && unit_ != unit_stdout && unit_ != unit_stderr) io_failure(error, unit_, name_, where);
}

void OutUnit::flush_quietly() {
    std::string ignored;
    (void)send(ignored);
}

void OutUnit::close(std::source_location where) {
    if (!open_) return;
    flush(where);
    // Cleared before the handle is closed, so when that close fails and throws, the destructor
    // neither flushes nor closes again.
    open_ = false;
    if (owns_) {
        std::string error;
        if (!platform::close(handle_, error)) io_failure(error, unit_, name_, where);
    }
}

// ---------------------------------------------------------------- input

InUnit::InUnit(int unit, std::string name, platform::Handle h, bool owns_handle)
    : unit_(unit), name_(std::move(name)), handle_(h), owns_(owns_handle) {}

InUnit::~InUnit() { close(); }

void InUnit::close() {
    if (open_ && owns_) {
        std::string ignored;
        platform::close(handle_, ignored);
    }
    open_ = false;
}

void InUnit::feed(std::string text) {
    // Replaces whatever was buffered; next_line then yields only the lines of this text.
    buffer_ = std::move(text);
    pos_ = 0;
    eof_ = true;  // nothing more after the text
    skip_lf_ = false;
}

bool InUnit::fill(std::source_location where) {
    if (eof_ || !open_) return false;
    // A prompt is visible before its answer is read.
    if (unit_ == unit_stdin) console_out().flush_quietly();
    // Consumed bytes are dropped first, so the buffer holds at most an unread tail plus one chunk.
    buffer_.erase(0, pos_);
    pos_ = 0;
    const std::size_t old = buffer_.size();
    buffer_.resize(old + in_chunk);
    std::string error;
    const std::int64_t got = platform::read_next(handle_, buffer_.data() + old, in_chunk, error);
    if (got < 0) {
        buffer_.resize(old);
        fail(error, where);
    }
    buffer_.resize(old + static_cast<std::size_t>(got));
    if (got == 0) eof_ = true;
    return got > 0;
}

bool InUnit::next_line(std::string& line) {
    line.clear();
    // A CR that ended the last chunk may pair with an LF starting the next; that LF is skipped
    // rather than read as an empty line.
    if (skip_lf_) {
        if (pos_ == buffer_.size() && !fill(where_)) return false;
        if (buffer_[pos_] == '\n') ++pos_;
        skip_lf_ = false;
    }
    bool got = false;
    for (;;) {
        // At the end of input a gathered line without its line end still counts: "ab" alone gives
        // "ab", then false.
        if (pos_ == buffer_.size() && !fill(where_)) return got;
        const std::size_t end = buffer_.find_first_of("\r\n", pos_);
        if (end == std::string::npos) {
            line.append(buffer_, pos_, std::string::npos);
            pos_ = buffer_.size();
            got = true;
            continue;
        }
        line.append(buffer_, pos_, end - pos_);
        pos_ = end + 1;
        if (buffer_[end] == '\r') {
            if (pos_ < buffer_.size()) {
                if (buffer_[pos_] == '\n') ++pos_;
            } else {
                skip_lf_ = true;
            }
        }
        return true;
    }
}

void InUnit::fail(std::string reason, std::source_location where) { io_failure(std::move(reason), unit_, name_, where); }

std::string InUnit::next_line_or_fail(std::source_location where) {
    // Kept so that chunk reads made inside next_line report the statement that asked for the line.
    where_ = where;
    std::string line;
    if (!next_line(line)) fail("End of file", where);
    return line;
}

std::string InUnit::read_a(std::size_t width, std::source_location where) {
    return fixed(next_line_or_fail(where), width);
}

std::int32_t InUnit::read_i3(std::source_location where) {
    std::int32_t value = 0;
    if (auto reason = textio::read_i3(next_line_or_fail(where), value)) fail(*reason, where);
    return value;
}

float InUnit::read_f10(std::source_location where) {
    float value = 0.0f;
    if (auto reason = textio::read_f10_line(next_line_or_fail(where), value)) fail(*reason, where);
    return value;
}

void InUnit::read_list(std::span<float> items, std::source_location where) {
    where_ = where;
    // read_list_reals pulls its lines back from this unit as its LineSource, so where_ above
    // serves those reads.
    if (auto reason = textio::read_list_reals(*this, items)) fail(*reason, where);
}

// ---------------------------------------------------------------- console

InUnit& console_in() {
    static InUnit unit(unit_stdin, "stdin", platform::std_in(), false);
    return unit;
}

OutUnit& console_out() {
    static OutUnit unit(unit_stdout, "stdout", platform::std_out(), false);
    return unit;
}

OutUnit& console_err() {
    static OutUnit unit(unit_stderr, "stderr", platform::std_err(), false);
    // Set on each call, so every write to standard error is sent at once, after standard output is
    // flushed.
    unit.immediate_ = true;
    return unit;
}

void flush_all_units() {
    console_out().flush_quietly();
    // Standard output, itself registered, is met again in the list, where its empty buffer sends
    // nothing.
    for (OutUnit* u : open_units()) u->flush_quietly();
}

void write_console_error(std::string_view bytes) {
    console_out().flush_quietly();
    console_err().raw(bytes);
}

}  // namespace textio
