// The results files a command reads, each opened once with its engine, so
// that every request on one file is served in one pass.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/run_files.hpp"
#include "cli/run_json.hpp"
#include "results/engine.hpp"
#include "results/header_reader.hpp"

namespace cli {

struct OpenFile {
    std::string path;
    std::unique_ptr<results::ResultsFile> file;
    std::unique_ptr<results::Engine> engine;
    std::vector<char> letters;  // the letters taken from it, in the order asked
};

class OpenFiles {
public:
    explicit OpenFiles(const RunFiles& run) : run_(run) {}
    // The file that holds `letter`, opened on first use (header read).
    OpenFile& for_letter(char letter);
    // One pass over each file.
    void run_all();
    std::vector<FileRead> described() const;
    const std::vector<std::unique_ptr<OpenFile>>& files() const { return files_; }

private:
    const RunFiles& run_;
    std::vector<std::unique_ptr<OpenFile>> files_;
};

// The reach's sections in the network, checked: a reach the network does
// not have is refused (status 1).
void check_reach(const OpenFile& f, std::int32_t reach);

}  // namespace cli
