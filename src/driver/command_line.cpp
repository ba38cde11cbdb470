/*
 * Dispatches the command line. No argument runs the dialogue; --help, -h, --version or --info BASE
 * runs that action, each checked for its exact number of arguments. Anything else, or a missing or
 * extra argument, is told on standard error with a pointer to --help and ends through
 * textio::stop_usage.
 */
#include "driver/command_line.hpp"

#include "driver/info.hpp"
#include "driver/run.hpp"
#include "textio/endings.hpp"
#include "textio/units.hpp"

namespace driver {

namespace {

// --help prints these lines one by one on standard output. The listed statuses above 255 are seen
// by the shell modulo 256: 998 - 768 = 230 and 999 - 768 = 231.
const char* const usage_lines[] = {
    "Usage : rododori",
    "        rododori --info BASE",
    "        rododori --help | --version",
    "",
    "Sans argument, rododori pose ses questions sur l'entree standard, une reponse par ligne :",
    "  Nom de base des fichiers de resultats        (18 caracteres)",
    "  Type de la courbe a rododori                 (3 caracteres : variable Z Q V C U W M...,",
    "                                                un caractere libre, T = chronique, X = ligne d'eau)",
    "  Numero du bief                               (colonnes 1 a 3)",
    "  pour T : Pk de la section, puis dates de debut et de fin en heures (format libre)",
    "  pour X : date de la ligne d'eau en heures    (colonnes 1 a 10)",
    "",
    "Fichiers lus : BASE.REP (ligne BIN, ou CCT pour les concentrations, qui nomme le fichier",
    "de resultats), le fichier de resultats binaire et, pour une ligne d'eau, Rivo_fin.ini.",
    "Fichier ecrit : BASE.res, la courbe.",
    "",
    "--info BASE  decrit le calcul : fichier(s) de resultats, biefs, sections et Pk,",
    "             variables stockees avec leurs dates, derniere date simulee.",
    "",
    "Codes de sortie : 0 fin normale ; 1 arret sur erreur de donnees, Pk non trouve ou",
    "donnees insuffisantes ; 2 erreur d'entree-sortie ou ligne de commande incorrecte ;",
    "1 a 6, 11, 12 memoire insuffisante ; 20 entete du fichier de resultats refuse ;",
    "21 enregistrement de plus de 15001 valeurs ; 22 enregistrement sans valeur pour une",
    "section demandee ; 998 fichier de resultats introuvable ; 999 fichier .REP ou",
    "Rivo_fin.ini introuvable (998 et 999 sont vus 230 et 231 par le shell).",
};

[[noreturn]] void bad_command_line(const std::string& what) {
    textio::console_err().line("rododori : " + what);
    textio::console_err().line("Essayez : rododori --help");
    // stop_usage comes last, so both lines are written before the call ends.
    textio::stop_usage();
}

}  // namespace

void command_line(const std::vector<std::string>& args) {
    if (args.empty()) {
        run();
        return;
    }
    // Only the first argument is taken as the option; any argument after it is refused, never read
    // as a second option.
    const std::string& option = args[0];
    if (option == "--help" || option == "-h") {
        if (args.size() > 1) bad_command_line("argument en trop : " + args[1]);
        for (const char* line : usage_lines) textio::console_out().line(line);
        return;
    }
    if (option == "--version") {
        if (args.size() > 1) bad_command_line("argument en trop : " + args[1]);
        textio::console_out().line(std::string("rododori ") + version);
        return;
    }
    if (option == "--info") {
        // --info needs exactly one base name, so "--info" alone and "--info a b" are both refused.
        if (args.size() < 2) bad_command_line("il manque le nom de base apres --info");
        if (args.size() > 2) bad_command_line("argument en trop : " + args[2]);
        info(args[1]);
        return;
    }
    bad_command_line("option inconnue : " + option);
}

}  // namespace driver
