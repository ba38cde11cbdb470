/*
 * Turns the rows of a series summary into a CF dataset with one dimension, curve, of length
 * rows.size(). A single pass fills one vector per figure, putting the library's fill value where a
 * figure is absent, so every vector keeps one entry per row. Three lambdas then wrap the vectors:
 * text variables, figures with a fill value and the column as coordinate, and dates built by
 * cf_time_variable with the origin's CF units. Volume is appended last with its unit.
 */
#include "cli/cf_summary.hpp"

#include "cli/cf_common.hpp"
#include "cli/numbers.hpp"
#include "words/letters.hpp"

namespace cli {

namespace {

// The time of an extreme, or none when the curve has no maximum or minimum.
std::optional<double> date_of(const std::optional<CurveExtreme>& x) {
    return x ? std::optional<double>(x->t) : std::nullopt;
}

}  // namespace

CfDataset cf_summary_dataset(const std::vector<SummaryRow>& rows, const TimeOrigin& t0) {
    std::vector<std::string> columns, letters, units;
    std::vector<std::int32_t> reaches, sections, points;
    std::vector<float> pks, maxima, minima;
    std::vector<double> means, volumes;
    std::vector<std::vector<double>> dates(4);  // first, last, max, min: hours, or the fill value
    for (const SummaryRow& r : rows) {
        const CurveSummary& s = r.figures;
        columns.push_back(r.column);
        letters.emplace_back(1, r.letter);
        // The curves of one variable may be of several letters: the unit is
        // each curve's own.
        units.push_back(words::cf_unit_of(r.letter).value_or(""));
        reaches.push_back(r.reach);
        pks.push_back(r.pk);
        sections.push_back(r.section);
        // The point count is narrowed to 32 bits, the type the points variable is written with.
        points.push_back(static_cast<std::int32_t>(s.points));
        // This order fixes dates[0..3], which become first_time, last_time, max_time and min_time
        // below.
        const std::optional<double> when[4] = {s.first_t, s.last_t, date_of(s.max), date_of(s.min)};
        // Each present time goes through hours_of, since the date variables are declared in hours
        // since time 0; a missing one gets the double fill value.
        for (std::size_t k = 0; k < 4; ++k) dates[k].push_back(when[k] ? hours_of(*when[k]) : cf_fill_double);
        // max and min are kept as float with the float fill value, while mean and volume stay
        // double with the double fill value.
        maxima.push_back(s.max ? s.max->value : cf_fill_float);
        minima.push_back(s.min ? s.min->value : cf_fill_float);
        means.push_back(s.mean.value_or(cf_fill_double));
        volumes.push_back(r.volume.value_or(cf_fill_double));
    }
    const auto text = [](const char* t) { return CfValue(std::string(t)); };
    // A figure of the curves' values, in each curve's unit.
    const auto figure = [&](const char* name, const char* long_name, CfValue fill, CfValues values) {
        return CfVariable{name,
                          {"curve"},
                          {{"long_name", text(long_name)}, {"_FillValue", fill}, {"coordinates", text("column")}},
                          std::move(values)};
    };
    const auto date = [&](const char* name, const char* long_name, std::vector<double> hours) {
        CfVariable v = cf_time_variable(name, {"curve"}, long_name, t0.cf_time_units(), std::move(hours));
        // cf_time_variable sets no fill value, so it is added here after its four attributes.
        v.attributes.push_back({"_FillValue", cf_fill_double});
        return v;
    };
    CfDataset d;
    d.dimensions = {{"curve", rows.size()}};
    d.variables = {
        {"column", {"curve"}, {{"long_name", text("nom de la courbe")}}, std::move(columns)},
        {"variable", {"curve"}, {{"long_name", text("lettre de la variable")}}, std::move(letters)},
        {"unit", {"curve"}, {{"long_name", text("unite de max, min et mean (vide : inconnue)")}}, std::move(units)},
        {"reach", {"curve"}, {{"long_name", text("numero du bief")}}, std::move(reaches)},
        {"pk", {"curve"}, {{"long_name", text("Pk demande")}, {"units", text("m")}}, std::move(pks)},
        {"section", {"curve"}, {{"long_name", text("numero de la section")}}, std::move(sections)},
        {"points", {"curve"}, {{"long_name", text("nombre de points ecrits")}}, std::move(points)},
        date("first_time", "date du premier point", std::move(dates[0])),
        date("last_time", "date du dernier point", std::move(dates[1])),
        figure("max", "maximum de la courbe", cf_fill_float, std::move(maxima)),
        date("max_time", "premiere date du maximum", std::move(dates[2])),
        figure("min", "minimum de la courbe", cf_fill_float, std::move(minima)),
        date("min_time", "premiere date du minimum", std::move(dates[3])),
        figure("mean", "moyenne arithmetique des points, NaN laisses de cote", cf_fill_double, std::move(means)),
    };
    // Volume is the one figure with a fixed unit, m3, which figure does not give, so it is built
    // apart and stays the last variable.
    CfVariable volume = figure("volume", "volume de l'hydrogramme (debits seulement)", cf_fill_double, std::move(volumes));
    volume.attributes.push_back({"units", text("m3")});
    d.variables.push_back(std::move(volume));
    return d;
}

}  // namespace cli
