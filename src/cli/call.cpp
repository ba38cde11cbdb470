/*
 * Keeps the call's arguments in a function-local static, set by remember_call, and rebuilds the
 * typed call from them: call_text puts the tool's name first, then each argument, quoting any that
 * is not plain.
 */
#include "cli/call.hpp"

#include <string_view>

namespace cli {

namespace {

std::vector<std::string>& remembered() {
    static std::vector<std::string> arguments;
    return arguments;
}

bool plain(const std::string& argument) {
    // An empty argument counts as not plain, so it is written as '' instead of vanishing from the
    // call.
    if (argument.empty()) return false;
    for (const char c : argument) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          std::string_view("-_.,:=/+@%").find(c) != std::string_view::npos ||
                          static_cast<unsigned char>(c) >= 0x80;
        if (!safe) return false;
    }
    return true;
}

}  // namespace

void remember_call(const std::vector<std::string>& arguments) { remembered() = arguments; }

std::string call_text() {
    std::string text = "rododori";
    for (const std::string& a : remembered()) {
        text += ' ';
        if (plain(a)) {
            text += a;
            continue;
        }
        text += '\'';
        // A quote cannot appear inside single quotes, so each one closes them, adds an escaped
        // quote and reopens: it's becomes 'it'\''s'.
        for (const char c : a) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
        text += '\'';
    }
    return text;
}

}  // namespace cli
