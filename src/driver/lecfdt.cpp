// lecfdt: the values of one variable at one section, date by date over a
// window, written into the output table with the section's Pk and, for
// discharges, the hydrograph volume.
#include <new>
#include <vector>

#include "driver/legacy_routines.hpp"
#include "platform/rounding.hpp"
#include "results/engine.hpp"
#include "textio/endings.hpp"
#include "textio/fields_out.hpp"

namespace driver {

namespace {

constexpr std::size_t dnmax = 1000;  // the point lists held 1000 points, then grew by 1000

}  // namespace

void lecfdt(results::ResultsFile& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t js,
            float tmin, float tmax) {
    const results::data_rododori& net = lu.model();
    const bool long_t = net.long_t;
    results::Engine engine(lu);
    const std::size_t request = engine.add(results::SeriesRequest{static_cast<std::uint8_t>(type_courbe[0]), js,
                                                                  static_cast<double>(tmin), static_cast<double>(tmax)});
    try {
        engine.run();
    } catch (const std::bad_alloc&) {
        // The first lists, or their enlargement, could not be had.
        textio::stop_numeric(engine.series(request).points.size() < dnmax ? textio::stop_no_memory_series
                                                                       : textio::stop_no_memory_series_grown);
    }

    // The kept points: dates in seconds; with 8-byte dates the values are
    // rounded to the nearest 0.001, halves away from zero.
    const auto& points = engine.series(request).points;
    std::vector<double> xdes;
    std::vector<double> ydes;
    xdes.reserve(points.size());
    ydes.reserve(points.size());
    for (const results::SeriesPoint& p : points) {
        xdes.push_back(p.t);
        const double y = static_cast<double>(p.value);
        ydes.push_back(long_t ? platform::round_half_away(1000.0 * y) * 0.001 : y);
    }

    textio::console_out().line(textio::ListLine().text("Fin de lecture pour ").text(type_courbe).str());
    lout.line("* Pk = " + textio::fmt_f(net.xl[static_cast<std::size_t>(js)], 10, 3));
    if (type_courbe[0] == 'Q') {
        const double vol = results::hydrograph_volume(xdes, ydes);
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

}  // namespace driver
