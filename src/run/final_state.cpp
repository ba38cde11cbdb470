/*
 * Spots the final-state line that carries the last date and reads its minutes field.
 */
#include "run/final_state.hpp"

namespace run {

bool is_last_date_line(std::string_view line80) { return line80.substr(0, 19) == "$ date en minutes :"; }

textio::ReadReason read_last_date(std::string_view line80, float& minutes) {
    return textio::read_f10_field(line80.substr(20, 10), minutes);
}

}  // namespace run
