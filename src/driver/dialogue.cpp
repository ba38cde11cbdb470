/*
 * Asks the dialogue's questions on the console and fills the Request in answer order: base name,
 * curve type, then, by type, reach, Pk and time window, or a single date. Hours become seconds as
 * they are read.
 */
#include "driver/dialogue.hpp"

#include "driver/capitalize.hpp"
#include "textio/fixed_text.hpp"
#include "textio/units.hpp"

namespace driver {

namespace {

// A file name: the base name without its trailing blanks, then the extension, in 32 characters.
std::string file_name(const std::string& nombase, const char* extension) {
    // A base "crue" read in 18 characters gives "crue.res" followed by blanks up to 32 characters.
    return textio::fixed(textio::trim_right(nombase) + extension, 32);
}

}  // namespace

void dialogue(Request& req) {
    textio::OutUnit& out = textio::console_out();
    textio::InUnit& in = textio::console_in();

    out.line(" Programme Rivo6_Rododori ");

    out.prompt(" Nom de base des fichiers de resultats : ");
    req.nombase = in.read_a(18);
    req.ficout = file_name(req.nombase, ".res");

    out.prompt(" Type de la courbe a rododori : ");
    req.tmp = in.read_a(3);
    capitalize(req.tmp, req.type_courbe);

    if (req.kind() == 'T') {
        out.prompt(" Numero du bief : ");
        req.ib = in.read_i3();
        out.prompt(" Pk de la section a rododori : ");
        float pk[1] = {req.pk};
        in.read_list(pk);
        req.pk = pk[0];
        out.prompt(" dates de debut et de fin en heures : ");
        float dates[2] = {req.tmin, req.tmax};
        in.read_list(dates);
        // Hours become seconds here: 1.5 h gives 5400 s.
        req.tmin = dates[0] * 3600.0f;
        req.tmax = dates[1] * 3600.0f;
    } else if (req.kind() == 'X') {
        out.prompt(" Numero du bief : ");
        req.ib = in.read_i3();
        out.prompt(" Date de la ligne d'eau a rododori en heures : ");
        req.temps = in.read_f10() * 3600.0f;
    }

    req.fichier = file_name(req.nombase, ".REP");
}

}  // namespace driver
