// lecfdx: the values of one variable along one reach at one date, written
// into the output table, in the order of the reach's end Pk.
#include <algorithm>
#include <new>

#include "driver/legacy_routines.hpp"
#include "results/engine.hpp"
#include "textio/endings.hpp"
#include "textio/fields_out.hpp"

namespace driver {

void lecfdx(results::ResultsFile& lu, textio::OutUnit& lout, const std::string& type_courbe, std::int32_t isa,
            std::int32_t isb, float temps) {
    results::Engine engine(lu);
    const std::size_t request =
        engine.add(results::ProfileRequest{static_cast<std::uint8_t>(type_courbe[0]), isa, isb, temps});
    try {
        engine.run();
    } catch (const std::bad_alloc&) {
        textio::console_err().line(textio::ListLine()
                                       .text(">>> Erreur dans l'allocation pour xdes : ")
                                       .integer(5014)
                                       .integer(isb - isa + 1)
                                       .str());
        textio::stop_numeric(textio::stop_no_memory_profile);
    }
    const results::ProfileResult& profile = engine.profile(request);
    if (profile.method == results::ProfileMethod::not_enough_data) {
        textio::console_out().line("Pas de donnees suffisantes" + type_courbe);
        textio::stop_plain_failure();
    }
    // The marker tells that the profile was interpolated from an upper
    // bracket more than a second after the date (none after an exact hit).
    const float tsup = profile.upper;
    if (tsup - temps > 1.0f) lout.line("!interpolation");
    for (const results::SectionValue& v : profile.values) {
        lout.line(textio::ListLine().real4(v.pk).real4(v.value).str());
    }
}

}  // namespace driver
