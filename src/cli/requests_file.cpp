// A requests file read whole, then split into its requests: such files hold
// hundreds of short lines, and a byte order mark can only be told at the start
// of the whole text.
#include "cli/failure.hpp"
#include "cli/values.hpp"
#include "cli/whole_text.hpp"

namespace cli {

std::vector<RequestText> read_requests(const std::string& path) {
    const std::string text = read_whole_text(path, "les demandes", "le fichier de demandes");
    return split_requests(text, path == "-" ? "l'entree standard" : path);
}

}  // namespace cli
