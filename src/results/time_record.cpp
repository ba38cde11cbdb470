#include "results/time_record.hpp"

#include <string>

#include "results/network.hpp"
#include "textio/endings.hpp"
#include "textio/fields_out.hpp"
#include "textio/fixed_text.hpp"
#include "textio/units.hpp"

namespace results {

namespace {

[[noreturn]] void refuse_record(const RecordReader& lu, const TimeRecord& rec, const std::string& what, int code) {
    textio::console_err().line("Erreur : fichier de resultats " + lu.name() + " : l'enregistrement de la date " +
                               textio::trim(textio::fmt_list_real8(rec.t)) + " s, variable " +
                               std::string(1, static_cast<char>(rec.a)) + ", " + what);
    textio::stop_numeric(code);
}

}  // namespace

bool read_time_record_head(RecordReader& lu, bool long_t, TimeRecord& rec) {
    if (!lu.next_record()) return false;
    rec.npts = lu.int32();
    rec.t = long_t ? lu.real8() : static_cast<double>(lu.real4());
    rec.a = lu.letter();
    if (rec.npts > max_sections)
        refuse_record(lu, rec,
                      "a " + std::to_string(rec.npts) + " valeurs, plus que " + std::to_string(max_sections),
                      textio::stop_record_too_long);
    return true;
}

void require_section(const RecordReader& lu, const TimeRecord& rec, std::int32_t needed) {
    if (rec.npts < needed)
        refuse_record(lu, rec,
                      "n'a que " + std::to_string(rec.npts) + " valeurs : la section " + std::to_string(needed) +
                          " manque",
                      textio::stop_record_too_short);
}

}  // namespace results
