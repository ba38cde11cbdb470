// lecfdx: the values of one variable along one reach at one date, taken from
// the stored profile that matches the date or interpolated in time between the
// two stored profiles around it.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "results/extraction.hpp"
#include "results/time_record.hpp"
#include "textio/endings.hpp"
#include "textio/fields_out.hpp"

namespace results {

namespace {

// Values of the lower and upper bracketing records, by section number.
std::array<float, max_sections + 1> yinf;
std::array<float, max_sections + 1> ysup;

[[noreturn]] void not_enough_data(const std::string& type_courbe) {
    textio::console_out().line("Pas de donnees suffisantes" + type_courbe);
    textio::stop_plain_failure();
}

// Reads the next record of the requested letter; records of other letters are
// stepped over. Ends the run when the file ends first.
TimeRecord next_of_letter(RecordReader& lu, const std::string& type_courbe, bool long_t) {
    TimeRecord rec;
    for (;;) {
        if (!read_time_record_head(lu, long_t, rec)) not_enough_data(type_courbe);
        if (rec.a == static_cast<std::uint8_t>(type_courbe[0])) return rec;
        lu.skip(4 * static_cast<std::int64_t>(std::max(rec.npts, 0)));
    }
}

// Copies the reach's values of the current record into `dest`, stepping over the others.
void read_reach(RecordReader& lu, const TimeRecord& rec, std::int32_t isa, std::int32_t isb, float* dest) {
    const std::int64_t n = std::max(rec.npts, 0);
    if (isa > isb) {
        lu.skip(4 * n);
        return;
    }
    require_section(lu, rec, isb);
    lu.skip(4 * (static_cast<std::int64_t>(isa) - 1));
    lu.real4_run(dest + isa, static_cast<std::int64_t>(isb) - isa + 1);
    lu.skip(4 * (n - isb));
}

void extract(RecordReader& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t isa,
             std::int32_t isb, float temps, const data_rododori& net, bool long_t) {
    float tinf = -1.0e30f;
    float tsup = -1.0e30f;
    const std::int32_t ntmp = isb - isa + 1;

    std::unique_ptr<float[]> xdes;
    std::unique_ptr<float[]> ydes;
    try {
        xdes.reset(new float[static_cast<std::size_t>(std::max(ntmp, 0))]);
    } catch (const std::bad_alloc&) {
        textio::console_err().line(textio::ListLine()
                                       .text(">>> Erreur dans l'allocation pour xdes : ")
                                       .integer(5014)
                                       .integer(ntmp)
                                       .str());
        textio::stop_numeric(11);
    }
    try {
        ydes.reset(new float[max_sections]);
    } catch (const std::bad_alloc&) {
        textio::console_err().line(
            textio::ListLine().text(">>> Erreur dans l'allocation pour ydes : ").integer(5014).str());
        textio::stop_numeric(12);
    }

    // The date tests are made on the date as stored: single or double precision.
    const auto exact = [&](double t) {
        if (long_t) return std::fabs(t - static_cast<double>(temps)) < 0.5;
        return std::fabs(static_cast<float>(t) - temps) < 0.5f;
    };

    // First scan: the first record of the variable.
    const float* values = yinf.data();
    TimeRecord rec = next_of_letter(lu, type_courbe, long_t);
    read_reach(lu, rec, isa, isb, yinf.data());
    if (!exact(rec.t)) {
        // Second scan: the brackets of the date.
        tinf = static_cast<float>(rec.t);
        for (;;) {
            rec = next_of_letter(lu, type_courbe, long_t);
            if (rec.t < static_cast<double>(temps)) {
                tinf = static_cast<float>(rec.t);
                read_reach(lu, rec, isa, isb, yinf.data());
            } else {
                tsup = static_cast<float>(rec.t);
                read_reach(lu, rec, isa, isb, ysup.data());
                break;
            }
        }
        // Interpolation in time, one single-precision rounding per operation.
        // Brackets at the same date give the upper one's values.
        static std::array<float, max_sections + 1> interpolated;
        if (tsup == tinf) {
            values = ysup.data();
        } else {
            const float w = (temps - tinf) / (tsup - tinf);
            for (std::int32_t s = isa; s <= isb; ++s) {
                const float diff = ysup[s] - yinf[s];
                const float step = w * diff;
                interpolated[s] = yinf[s] + step;
            }
            values = interpolated.data();
        }
    }

    // The profile runs in the order of the Pk of the reach's two end sections.
    const bool reversed = net.xl[isa] > net.xl[isb];
    for (std::int32_t k = 1; k <= ntmp; ++k) {
        const std::int32_t s = reversed ? isb - k + 1 : isa + k - 1;
        xdes[k - 1] = net.xl[s];
        ydes[k - 1] = values[s];
    }
    const std::int32_t ndes = std::max(ntmp, 0);
    if (tsup - temps > 1.0f) lout.line("!interpolation");
    for (std::int32_t k = 0; k < ndes; ++k) {
        lout.line(textio::ListLine().real4(xdes[k]).real4(ydes[k]).str());
    }
}

}  // namespace

void lecfdx_4(RecordReader& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t isa,
              std::int32_t isb, float temps, const data_rododori& net) {
    extract(lu, lout, type_courbe, isa, isb, temps, net, false);
}

void lecfdx_8(RecordReader& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t isa,
              std::int32_t isb, float temps, const data_rododori& net) {
    extract(lu, lout, type_courbe, isa, isb, temps, net, true);
}

void lecfdx(RecordReader& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t isa,
            std::int32_t isb, float temps, const data_rododori& net) {
    if (net.long_t) {
        lecfdx_8(lu, lout, type_courbe, isa, isb, temps, net);
    } else {
        lecfdx_4(lu, lout, type_courbe, isa, isb, temps, net);
    }
}

}  // namespace results
