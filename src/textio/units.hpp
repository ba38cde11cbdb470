// Units: the text streams and files of the run, each with its unit number and
// the name of the file connected to it, so that a failure report can name both.
// Output lines end with carriage return and line feed; a prompt leaves its line
// open. Input lines end at a line feed, a carriage return or both.
#pragma once

#include <cstdint>
#include <source_location>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.hpp"
#include "textio/fields_in.hpp"

namespace textio {

class OutUnit {
public:
    // A unit writing to an open handle. With `empty_on_first_write`, an existing
    // file keeps its content until the first line is written, which replaces it.
    OutUnit(int unit, std::string name, platform::Handle h, bool owns_handle, bool empty_on_first_write = false);
    ~OutUnit();
    OutUnit(const OutUnit&) = delete;
    OutUnit& operator=(const OutUnit&) = delete;

    // Writes one line: the body, then carriage return and line feed.
    void line(std::string_view body, std::source_location where = std::source_location::current());
    // Writes text without a line end; the next write continues the same line.
    void prompt(std::string_view text, std::source_location where = std::source_location::current());
    // Writes bytes as they are (stop lines and reports end with a single line feed).
    void raw(std::string_view bytes, std::source_location where = std::source_location::current());

    // Sends the buffered bytes to the file; a failure ends the run with a report.
    void flush(std::source_location where = std::source_location::current());
    // Flushes and closes; a failure ends the run with a report.
    void close(std::source_location where = std::source_location::current());
    // Flushes without reporting a failure (used while the process is ending).
    void flush_quietly();

    int unit() const { return unit_; }
    const std::string& name() const { return name_; }
    bool is_open() const { return open_; }

    // For tests run in-process: the bytes go to `sink` instead of the handle.
    void capture(std::string* sink) { sink_ = sink; }

private:
    bool send(std::string& error);

    int unit_;
    std::string name_;
    platform::Handle handle_;
    bool owns_;
    bool empty_pending_;
    bool open_ = true;
    bool immediate_ = false;
    std::string buffer_;
    std::string* sink_ = nullptr;

    friend OutUnit& console_err();
};

class InUnit : public LineSource {
public:
    InUnit(int unit, std::string name, platform::Handle h, bool owns_handle);
    ~InUnit() override;
    InUnit(const InUnit&) = delete;
    InUnit& operator=(const InUnit&) = delete;

    // The next line without its line end; false at the end of the input.
    bool next_line(std::string& line) override;

    // Field reads from the next line. A value that cannot be read, or the end
    // of the input, ends the run with the failure report naming this unit.
    // aN: the first `width` characters of the next line, blank-padded to `width`.
    std::string read_a(std::size_t width, std::source_location where = std::source_location::current());
    std::int32_t read_i3(std::source_location where = std::source_location::current());
    float read_f10(std::source_location where = std::source_location::current());
    void read_list(std::span<float> items, std::source_location where = std::source_location::current());

    void close();

    int unit() const { return unit_; }
    const std::string& name() const { return name_; }

    // For tests run in-process: the unit reads this text instead of its handle.
    void feed(std::string text);

private:
    bool fill(std::source_location where);
    std::string next_line_or_fail(std::source_location where);
    [[noreturn]] void fail(std::string reason, std::source_location where);

    int unit_;
    std::string name_;
    platform::Handle handle_;
    bool owns_;
    bool open_ = true;
    bool eof_ = false;
    bool skip_lf_ = false;  // the last line ended with a carriage return
    std::string buffer_;
    std::size_t pos_ = 0;
    std::source_location where_;
};

// The console units: 5 standard input, 6 standard output, 0 standard error.
InUnit& console_in();
OutUnit& console_out();
OutUnit& console_err();

// Flushes every open output unit, reporting nothing (the process is ending).
void flush_all_units();
// Writes bytes on standard error at once, after everything written before.
void write_console_error(std::string_view bytes);

}  // namespace textio
