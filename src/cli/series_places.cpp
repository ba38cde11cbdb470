/*
 * Names the output column of a place and finds the run section that serves it. column_name builds
 * the name from the place's label, its section number, or its reach and Pk, preferring them in
 * that order. check_columns compares those names with the letter stripped. choose_section resolves
 * a place to a section through reach_of_section or the nearest section, and writes the reach and
 * Pk back into the place.
 */
#include "cli/series_places.hpp"

#include <cmath>
#include <map>

#include "cli/failure.hpp"
#include "cli/numbers.hpp"

namespace cli {

std::string column_name(char letter, const Place& p) {
    if (!p.label.empty()) return std::string(1, letter) + "_" + p.label;
    if (p.section) return std::string(1, letter) + "_s" + std::to_string(*p.section);
    return std::string(1, letter) + "_" + std::to_string(p.reach) + "_" + value_text(p.pk);
}

void check_columns(const std::vector<Place>& places) {
    std::map<std::string, const Place*> named;
    for (const Place& p : places) {
        // substr(2) drops the letter and its underscore, so the check holds for every letter: a
        // label s12 and section 12 both give s12.
        const std::string name = column_name('X', p).substr(2);
        const auto [it, fresh] = named.emplace(name, &p);
        // The same place given twice passes; only unequal places that share a name are refused.
        if (!fresh && !(*it->second == p))
            throw Failure(status_usage,
                          "deux lieux donnent la meme colonne " + name + " : donnez un autre nom a l'un d'eux");
    }
}

std::int32_t reach_of_section(const RunResultsFile& f, std::int32_t section) {
    const results::Network net = f.file->network();
    if (section < 1 || section > net.section_count())
        refuse("la section " + std::to_string(section) + " n'existe pas : le fichier " + f.path + " a " +
               std::to_string(net.section_count()) + " section(s)");
    for (std::int32_t reach = 1; reach <= net.reach_count(); ++reach) {
        const auto [first, last] = net.sections_of(reach);
        if (first <= section && section <= last) return reach;
    }
    refuse("la section " + std::to_string(section) + " n'appartient a aucun bief du fichier " + f.path);
}

ChosenSection choose_section(const RunResultsFile& f, Place& place) {
    const results::Network net = f.file->network();
    std::optional<std::int32_t> s = place.section;
    if (s) {
        // A section given by number overwrites the place's reach and Pk with the section's own, so
        // its distance comes out zero.
        place.reach = reach_of_section(f, *s);
        place.pk = net.pk(*s);
    } else {
        check_reach(f, place.reach);
        check_pk(f, place.reach, place.pk);
        s = results::nearest_section(net, place.reach, place.pk);
        if (!s) refuse("le bief " + std::to_string(place.reach) + " n'a aucune section");
    }
    ChosenSection chosen;
    chosen.section = *s;
    chosen.pk = net.pk(*s);
    chosen.distance = std::fabs(static_cast<double>(chosen.pk) - static_cast<double>(place.pk));
    return chosen;
}

}  // namespace cli
