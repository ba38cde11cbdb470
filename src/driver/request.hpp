// The values of one extraction request, held by the driver for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "textio/unit_numbers.hpp"

namespace driver {

struct Request {
    std::string nombase = std::string(18, ' ');      // base name of the run's files
    std::string tmp = std::string(3, ' ');           // curve code as typed
    std::string type_courbe = std::string(3, ' ');   // curve code, upper-cased
    std::int32_t ib = 0;                             // reach number
    float pk = 0.0f;                                 // requested Pk (time series)
    float tmin = 0.0f;                               // window of a time series, seconds
    float tmax = 0.0f;
    float temps = 0.0f;                              // date of a profile, seconds
    std::string ficout = std::string(32, ' ');       // output table
    std::string fichier = std::string(32, ' ');      // text file being opened
    std::string ficres = std::string(32, ' ');       // results file
    std::int32_t lu = textio::unit_results;          // unit of the results file
    std::int32_t lout = textio::unit_table;          // unit of the output table

    char kind() const { return type_courbe[2]; }     // 'T' time series, 'X' profile
    char letter() const { return type_courbe[0]; }   // variable letter
};

}  // namespace driver
