/*
 * Copies a text into a fixed-width field and upper-cases its ASCII letters, up to its last
 * non-blank and the field's width.
 */
#include "driver/capitalize.hpp"

#include "textio/fixed_text.hpp"

namespace driver {

void capitalize(const std::string& in, std::string& out) {
    const std::size_t width = out.size();
    out = textio::fixed(in, width);
    const std::size_t n = textio::trim_right(in).size();
    for (std::size_t i = 0; i < n && i < width; ++i) {
        if (in[i] >= 'a' && in[i] <= 'z') out[i] = static_cast<char>(in[i] - 32);
    }
}

}  // namespace driver
