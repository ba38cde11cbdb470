// lecfdt: the values of one variable at one section, date by date over a window.
#include <cmath>
#include <new>
#include <vector>

#include "platform/rounding.hpp"
#include "results/extraction.hpp"
#include "results/time_record.hpp"
#include "textio/endings.hpp"
#include "textio/fields_out.hpp"

namespace results {

namespace {

constexpr std::size_t dnmax = 1000;  // growth step of the point lists

// Gives a point list room for `n` points; when the storage cannot be had, the
// run ends with the stop code of that list.
void reserve_or_stop(std::vector<double>& list, std::size_t n, int stop_code) {
    try {
        list.reserve(n);
    } catch (const std::bad_alloc&) {
        textio::stop_numeric(stop_code);
    } catch (const std::length_error&) {
        textio::stop_numeric(stop_code);
    }
}

// Makes room for one more point: the lists grow by dnmax points at a time.
void grow(std::vector<double>& xdes, std::vector<double>& ydes) {
    if (xdes.size() < xdes.capacity()) return;
    const std::size_t nmax = xdes.capacity() + dnmax;
    reserve_or_stop(xdes, nmax, 5);
    reserve_or_stop(ydes, nmax, 6);
}

void extract(RecordReader& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t js, float tmin,
             float tmax, const data_rododori& net, bool long_t) {
    const auto letter = static_cast<std::uint8_t>(type_courbe[0]);
    std::vector<double> xdes;
    std::vector<double> ydes;
    reserve_or_stop(xdes, dnmax, 1);
    reserve_or_stop(ydes, dnmax, 2);

    // The window test looks at the date of every record read, whatever its
    // letter: reading stops right after the first record dated after tmax.
    const double lo = tmin;
    const double hi = tmax;
    TimeRecord rec;
    rec.t = static_cast<double>(-1.0e30f);
    while (rec.t <= hi) {
        if (!read_time_record_head(lu, long_t, rec)) break;
        const std::int64_t n = rec.npts > 0 ? rec.npts : 0;
        if (rec.a != letter || rec.t < lo) {
            lu.skip(4 * n);
            continue;
        }
        require_section(lu, rec, js);
        lu.skip(4 * (static_cast<std::int64_t>(js) - 1));
        const float y = lu.real4();
        lu.skip(4 * (n - js));
        grow(xdes, ydes);
        xdes.push_back(rec.t);
        if (long_t) {
            ydes.push_back(platform::round_half_away(1000.0 * static_cast<double>(y)) * 0.001);
        } else {
            ydes.push_back(static_cast<double>(y));
        }
    }

    textio::console_out().line(textio::ListLine().text("Fin de lecture pour ").text(type_courbe).str());
    lout.line("* Pk = " + textio::fmt_f(net.xl[js], 10, 3));
    if (type_courbe[0] == 'Q') {
        const double vol = volhyd(xdes.data(), ydes.data(), static_cast<std::int64_t>(xdes.size()));
        lout.line("* Volume hydrogramme : " + textio::fmt_f(vol, 15, 0));
        lout.line("*  Date      Debits   ");
    }
    for (std::size_t k = 0; k < xdes.size(); ++k) {
        const double hours = xdes[k] / 3600.0;
        if (long_t) {
            lout.line(textio::fmt_f(hours, 10, 3) + textio::fmt_f(ydes[k], 10, 3));
        } else {
            lout.line(textio::ListLine().real8(hours).real8(ydes[k]).str());
        }
    }
}

}  // namespace

double volhyd(const double* dates, const double* values, std::int64_t n) {
    double vol = 0.0;
    for (std::int64_t k = 0; k + 1 < n; ++k) {
        vol += 0.5 * (values[k] + values[k + 1]) * (dates[k + 1] - dates[k]);
    }
    return vol;
}

void lecfdt_4(RecordReader& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t js, float tmin,
              float tmax, const data_rododori& net) {
    extract(lu, lout, type_courbe, js, tmin, tmax, net, false);
}

void lecfdt_8(RecordReader& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t js, float tmin,
              float tmax, const data_rododori& net) {
    extract(lu, lout, type_courbe, js, tmin, tmax, net, true);
}

void lecfdt(RecordReader& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t js, float tmin,
            float tmax, const data_rododori& net) {
    if (net.long_t) {
        lecfdt_8(lu, lout, type_courbe, js, tmin, tmax, net);
    } else {
        lecfdt_4(lu, lout, type_courbe, js, tmin, tmax, net);
    }
}

}  // namespace results
