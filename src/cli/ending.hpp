// How a call of the command line ends, whatever happened in it: its status,
// and on a failure one French line (and a hint for a wrong command line) on
// standard error.
#pragma once

#include <exception>
#include <new>
#include <string>

#include "cli/failure.hpp"
#include "cli/output.hpp"
#include "cli/warnings.hpp"

namespace cli {

// A fault of the tool itself (an exception nobody expected) ends the tool
// with one line and status 3 rather than an abort: the line tells what it was.
inline int unexpected_end(const char* what) {
    write_error_line(std::string("rododori : erreur interne inattendue") + (what != nullptr ? std::string(" : ") + what : ""));
    return exit_code(status_files);
}

// Runs `call` (which returns the status of a call done) and ends it: returns
// the exit status.
template <class Call>
int ended(Warnings& warnings, Call&& call) {
    try {
        return exit_code(call());
    } catch (const Failure& f) {
        // What was found before the failure is told first.
        warnings.tell();
        // A message of several lines (the bad lines of a requests file) is
        // told one line each.
        const std::string message = f.what();
        for (std::size_t from = 0;;) {
            const std::size_t end = message.find('\n', from);
            write_error_line("rododori : " + message.substr(from, end == std::string::npos ? end : end - from));
            if (end == std::string::npos) break;
            from = end + 1;
        }
        if (f.status == status_usage)
            write_error_line("Essayez : rododori " + (f.help.empty() ? std::string() : f.help + " ") + "--help");
        return exit_code(f.status);
    } catch (const ReaderGone&) {
        // Whoever read standard output wants no more: nothing to report, but
        // a partial run is still told by its status.
        return exit_code(warnings.status());
    } catch (const std::bad_alloc&) {
        write_error_line("rododori : memoire insuffisante");
        return exit_code(status_refused);
    } catch (const std::exception& e) {
        warnings.tell();
        return unexpected_end(e.what());
    } catch (...) {
        warnings.tell();
        return unexpected_end(nullptr);
    }
}

}  // namespace cli
