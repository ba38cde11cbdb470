// The run's network, from the header of its results file alone: no time
// record is read.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "arrays.hpp"
#include "bindings.hpp"
#include "cli/run_files.hpp"
#include "results/results_file.hpp"

namespace py = pybind11;

namespace rododori_python {

namespace {

// What the header gives, held in plain C++ types while the interpreter is released; first and last
// hold one entry per reach, with reach 1 at index 0.
struct NetworkRead {
    std::string index;
    std::optional<std::string> bin, cct;
    std::string file;
    bool long_dates = false;
    std::vector<std::int32_t> first, last;
    std::vector<float> pk;  // of sections 1..n
};

NetworkRead read_network(const std::string& base) {
    const cli::RunFiles run = cli::find_run(cli::base_of(base));
    const run::DescribedFiles described = run::described_files(run);
    NetworkRead out;
    out.index = run.index;
    out.bin = described.bin;
    // The cct path is reported as the bin file when the description says they are one file, and
    // left empty otherwise.
    out.cct = described.cct ? described.cct : (described.cct_is_bin ? described.bin : std::nullopt);
    // The header is read from the bin file when there is one, else from the cct file.
    out.file = described.bin ? *described.bin : *described.cct;
    results::ResultsFile file = results::ResultsFile::open(out.file);
    const results::Network net = file.network();
    out.long_dates = net.long_dates();
    for (std::int32_t reach = 1; reach <= net.reach_count(); ++reach) {
        const auto s = net.sections_of(reach);
        out.first.push_back(s.first);
        out.last.push_back(s.last);
    }
    // Sections count from 1, so pk[0] holds the Pk of section 1.
    for (std::int32_t s = 1; s <= net.section_count(); ++s) out.pk.push_back(net.pk(s));
    file.close();
    return out;
}

}  // namespace

void bind_network(py::module_& m) {
    m.def(
        "network",
        [](const std::string& base) {
            NetworkRead n;
            {
                // Opening the file and reading its header run without the interpreter; the Python
                // objects are made only after it is held again.
                py::gil_scoped_release released;
                n = read_network(base);
            }
            py::dict d;
            d["index"] = n.index;
            d["bin"] = n.bin;
            d["cct"] = n.cct;
            d["file"] = n.file;
            d["long_dates"] = n.long_dates;
            // Each array takes its vector over instead of copying it.
            d["first_section"] = array_of(std::move(n.first));
            d["last_section"] = array_of(std::move(n.last));
            d["pk"] = array_of(std::move(n.pk));
            return d;
        },
        py::arg("base"),
        "The reaches (first and last section as stored) and the Pk of every section, from the header of the "
        "run's results file.");
}

}  // namespace rododori_python
