#include "errors.hpp"

#include <exception>
#include <string>

#include "cli/failure.hpp"
#include "results/errors.hpp"

namespace py = pybind11;

namespace rododori_python {

namespace {

// The classes live in the package's pure-Python part, so that they can be
// caught without the extension and pickled by name.
[[noreturn]] void raise(const char* name, const std::string& message) {
    const py::object cls = py::module_::import("rododori.errors").attr(name);
    PyErr_SetString(cls.ptr(), message.c_str());
    throw py::error_already_set();
}

const char* class_of(cli::Status status) {
    switch (status) {
        case cli::Status::usage: return "BadArgument";
        case cli::Status::files: return "RunNotFound";
        default: return "RequestRefused";
    }
}

}  // namespace

void register_errors() {
    py::register_exception_translator([](std::exception_ptr p) {
        if (!p) return;
        try {
            std::rethrow_exception(p);
        } catch (const results::OpenFailure& e) {
            raise("RunNotFound", cli::failure_of(e).what());
        } catch (const cli::RunFileUnreadable& e) {
            raise("RunNotFound", cli::failure_of(e).what());
        } catch (const cli::NoResultsFile& e) {
            raise("RunNotFound", cli::failure_of(e).what());
        } catch (const results::ReadFailure& e) {
            raise("CorruptResults", cli::failure_of(e).what());
        } catch (const results::HeaderRefused& e) {
            raise("CorruptResults", cli::failure_of(e).what());
        } catch (const results::RecordRefused& e) {
            // A record without a section asked is whole: the request is what fails.
            const cli::Failure f = cli::failure_of(e);
            raise(f.status == cli::Status::refused ? "RequestRefused" : "CorruptResults", f.what());
        } catch (const cli::Failure& e) {
            raise(class_of(e.status), e.what());
        }
    });
}

}  // namespace rododori_python
