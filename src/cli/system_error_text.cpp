/*
 * Turns a platform failure into the text the command line shows. The five common kinds get a fixed
 * French phrase, and any other kind keeps the system's own text.
 */
#include "cli/system_error_text.hpp"

namespace cli {

std::string french_text(platform::ErrorKind kind, const std::string& system_text) {
    using K = platform::ErrorKind;
    switch (kind) {
        case K::absent: return "fichier ou dossier absent";
        case K::denied: return "permission refusee";
        case K::disk_full: return "disque plein";
        case K::is_directory: return "c'est un dossier";
        case K::not_directory: return "un element du chemin n'est pas un dossier";
        case K::other: break;
    }
    return system_text;
}

std::string french_text(const platform::Error& error) { return french_text(error.kind, error.text); }

}  // namespace cli
