/*
 * Holds the French help texts of series, profile, info and compare as constant strings, each
 * joined at compile time from adjacent string literals, kept in plain ASCII with each line ending
 * in LF. Two macros carry the text they share: the output options sit among the options of series,
 * profile and compare, and the exit statuses close all four texts after a blank line, so a change
 * to either macro changes every text that uses it. Info writes its own short option lines instead
 * of the output macro, because it has no --format or --sep.
 */
#include "cli/help.hpp"

// The exit statuses, the same for every command.
// The options of the output, the same for series and profile.
#define RODODORI_OUTPUT_OPTIONS                                                                  \
    "  --format FORMAT   csv : tableau CSV (par defaut) ; json : document JSON ;\n"                 \
    "                    html : page de graphiques ; netcdf : fichier NetCDF-CF (avec -o\n"      \
    "                    FICHIER.nc et --t0 : le temps y compte en heures depuis --t0)\n"       \
    "  --sep ,|;         separateur du CSV : ; ecrit les nombres avec une virgule decimale,\n"    \
    "                    pour les tableurs en francais\n"                                          \
    "  -o FICHIER        ecrit dans FICHIER au lieu de la sortie standard (un fichier\n"            \
    "                    temporaire a cote prend sa place a la fin : un echec le laisse intact) ;\n" \
    "                    -o - ecrit sur la sortie standard ; un fichier du calcul (BASE.REP,\n"    \
    "                    Rivo_fin.ini, un fichier d'une ligne BIN ou CCT) est refuse\n"           \
    "  --strict          tout avertissement est une erreur (code 1, rien n'est ecrit)\n"          \
    "  -h, --help        affiche cette aide\n"

// Every line of this macro, like those of the output options, ends with a backslash that joins it
// to the next, so a missing backslash ends the macro early and leaves the following literals
// outside it. The statuses are an ordered scale: 1 covers a request that cannot be met, or any
// warning under --strict; 2 covers the command line itself; 3 covers files; 4 means output was
// written from a results file readable only up to a record.
#define RODODORI_STATUSES                                                                        \
    "Codes de sortie (les memes pour series, profile et info) :\n"                               \
    "  0  fait (avertissements permis)\n"                                                        \
    "  1  demande impossible sur ce calcul : bief, Pk, variable ou date, ou un\n"                \
    "     avertissement sous --strict\n"                                                         \
    "  2  ligne de commande incorrecte : option inconnue, nombre mal ecrit, --from apres\n"      \
    "     --to, fichier de demandes mal forme\n"                                                 \
    "  3  fichier impossible a ouvrir ou a ecrire, lecture refusee par le systeme, ou\n"        \
    "     entete du fichier de resultats impossible a tenir\n"                                   \
    "  4  ecrit, mais le fichier de resultats n'est lisible que jusqu'a un enregistrement :\n"   \
    "     coupe dans celui-ci (calcul en cours ou interrompu) ou abime a partir de la\n"         \
    "     (resultats jusqu'au dernier enregistrement entier)\n"

namespace cli {

// The order of the text is usage, purpose, options, the shared output options, the rules for
// numbers and names, the formats, the warnings and the statuses. The CSV column names follow from
// the requests: --var Q,Z --at 1:6000 gives the columns hours, Q_1_6000 and Z_1_6000, while --at
// 1:6000=Pont-de-Ce gives Q_Pont-de-Ce and --section 145 gives Q_s145. A requests-file line such
// as 1;6000,5;Aval reads as reach 1, Pk 6000.5, name Aval.
const char* const series_help =
    "Usage : rododori series BASE --var Q[,Z...] --at BIEF:PK [--at BIEF:PK ...] [--section N ...]\n"
    "                        [--requests FICHIER] [--from HEURES] [--to HEURES] [--summary]\n"
    "                        [--format csv|json|html|netcdf] [--sep ,|;] [-o FICHIER] [--strict]\n"
    "\n"
    "Valeurs de variables en des sections, date par date, lues en un seul passage du\n"
    "fichier de resultats.\n"
    "\n"
    "  BASE              nom de base du calcul, avec son repertoire s'il le faut (runs/crue) :\n"
    "                    BASE.REP et le fichier de resultats qu'il nomme sont lus dans ce repertoire ;\n"
    "                    le nom du fichier BASE.REP lui-meme est pris pour BASE\n"
    "  --var Q,Z         lettres des variables, separees par des virgules (Z Q V C U W M...)\n"
    "  --at BIEF:PK      bief et Pk de la section (la plus proche du Pk, qui doit etre dans\n"
    "                    le bief) ; a repeter pour plusieurs sections : --at 1:6000 --at 2:-150.5 ;\n"
    "                    BIEF:PK=NOM nomme les colonnes du lieu : --at 1:6000=Pont-de-Ce donne\n"
    "                    Q_Pont-de-Ce\n"
    "  --section N       la section numero N (comme les donne info --json), colonne Q_sN ;\n"
    "                    N=NOM la nomme ; a repeter, dans l'ordre voulu avec les --at\n"
    "  --requests FICHIER  une demande par ligne, apres celles de --at et --section :\n"
    "                    BIEF:PK[=NOM], sN[=NOM], ou comme l'exporte un tableur en francais\n"
    "                    BIEF;PK[;NOM] avec virgule decimale (1;6000,5;Aval) ; # commence un\n"
    "                    commentaire ; - lit l'entree standard ; toutes les lignes incorrectes\n"
    "                    sont signalees ensemble\n"
    "  --from HEURES     debut de la fenetre de dates (par defaut le debut du calcul)\n"
    "  --to HEURES       fin de la fenetre de dates (par defaut la fin du calcul)\n"
    "  --t0 DATE         date du temps 0 du calcul (2024-01-15T06:00, 2024-01-15T06:00:00Z,\n"
    "                    2024-01-15 06:00+01:00) : une colonne time (la date de chaque ligne,\n"
    "                    avec le decalage donne) avant hours ; --from, --to acceptent alors des dates\n"
    "  --units           l'unite apres le nom des colonnes du CSV (Q_1_6000 [m3/s]) ; le JSON\n"
    "                    donne toujours l'unite des variables qui en ont une\n"
    "  --summary         une ligne par courbe au lieu de ses valeurs : column, variable,\n"
    "                    reach, pk, section, points, first_hours, last_hours, max, max_hours,\n"
    "                    min, min_hours, mean (moyenne arithmetique des points ecrits, NaN\n"
    "                    laisses de cote ; max et min a leur premiere date), volume (Q\n"
    "                    seulement, celui du JSON) ; cases vides sans point ou sans nombre ;\n"
    "                    avec --t0, les dates first_time, last_time, max_time, min_time\n"
    "                    apres leurs heures\n"
    RODODORI_OUTPUT_OPTIONS
    "\n"
    "Nombres : signe facultatif, chiffres avec au plus un point decimal, exposant\n"
    "facultatif (1.5, -.5, 2e3) ; bief et section en chiffres seuls. Un nom ne contient\n"
    "ni blanc, ni caractere de controle, ni , ; : = # \" ' ; deux lieux differents ne\n"
    "peuvent avoir le meme nom.\n"
    "\n"
    "CSV : une colonne hours (dates en heures), puis une colonne par courbe nommee\n"
    "<lettre>_<bief>_<pk> (Q_1_6000), <lettre>_s<section> (Q_s145) ou <lettre>_<nom>\n"
    "(Q_Pont-de-Ce) ; une ligne par date stockee dans la fenetre ; une\n"
    "case vide quand la variable n'a pas de valeur a cette date. Le separateur decimal\n"
    "est le point (la virgule avec --sep ';') ; NaN, inf et -inf pour les valeurs non finies.\n"
    "JSON : le calcul, et pour chaque courbe la section choisie, son Pk, la distance, la\n"
    "fenetre, le volume de l'hydrogramme pour Q, les dates et les valeurs.\n"
    "HTML : une page qui s'ouvre sans reseau dans un navigateur, un graphique par variable\n"
    "(une courbe par section, en fonction des heures), le document JSON et, sous les\n"
    "graphiques, ce qui a ete extrait.\n"
    "\n"
    "Avertissements (sur la sortie d'erreur, une ligne chacun) : une fenetre sans\n"
    "enregistrement d'une variable donne une colonne vide ; un fichier de resultats qui\n"
    "s'arrete au milieu d'un enregistrement donne les courbes jusqu'au dernier\n"
    "enregistrement entier, et le code 4.\n"
    "\n"
    RODODORI_STATUSES;

// In a path of several reaches the distance column adds the absolute Pk steps within each reach
// and adds nothing at a confluence. For example, --reach 1,3 with reach 1 at Pk 0, 100, 250 and
// reach 3 at Pk 1000, 1150 gives distances 0, 100, 250, 250, 400. A --time that falls between two
// stored records is interpolated between them, and one outside the stored dates is refused rather
// than clamped.
const char* const profile_help =
    "Usage : rododori profile BASE --var Z[,Q...] --reach N[,N...] [--time HEURES|first|last ...]\n"
    "                         [--requests FICHIER] [--max] [--min] [--from HEURES] [--to HEURES]\n"
    "                         [--format csv|json|html|netcdf] [--sep ,|;] [-o FICHIER] [--strict]\n"
    "\n"
    "Valeurs de variables le long d'un bief a des dates (lignes d'eau), et leurs enveloppes,\n"
    "lues en un seul passage du fichier de resultats.\n"
    "\n"
    "  BASE              nom de base du calcul, avec son repertoire s'il le faut (runs/crue) :\n"
    "                    BASE.REP et le fichier qu'il nomme sont lus dans ce repertoire ;\n"
    "                    le nom du fichier BASE.REP lui-meme est pris pour BASE\n"
    "  --var Z,Q         lettres des variables, separees par des virgules\n"
    "  --reach N         numero du bief ; plusieurs biefs (--reach 1,3 ou --reach 1 --reach 3)\n"
    "                    font un chemin : un seul tableau, les biefs dans l'ordre donne, chacun\n"
    "                    de sa premiere a sa derniere section, avec la colonne distance\n"
    "  --time HEURES     date de la ligne d'eau, en heures : prise telle quelle ou interpolee\n"
    "                    entre les deux enregistrements qui l'encadrent comme dans le\n"
    "                    dialogue ; une date hors des dates stockees de la variable est une\n"
    "                    erreur (ni bornee, ni extrapolee) ; first et last donnent le\n"
    "                    premier et le dernier enregistrement de la variable ; a repeter pour\n"
    "                    plusieurs dates : --time 24 --time 1.5 --time last\n"
    "  --requests FICHIER  une date (HEURES, first ou last) par ligne, apres celles de\n"
    "                    --time (# commence un commentaire ; - lit l'entree standard ;\n"
    "                    toutes les lignes incorrectes sont signalees ensemble)\n"
    "  --max, --min      valeur la plus haute, la plus basse de chaque section sur la fenetre,\n"
    "                    avec sa date\n"
    "  --from HEURES     debut de la fenetre des enveloppes (par defaut le debut du calcul)\n"
    "  --to HEURES       fin de la fenetre des enveloppes (par defaut la fin du calcul)\n"
    "  --t0 DATE         date du temps 0 du calcul (2024-01-15T06:00, 2024-01-15T06:00:00Z,\n"
    "                    2024-01-15 06:00+01:00) : la date des extremes dans Z_max_time, Z_min_time,\n"
    "                    avec le decalage donne ; --from, --to et --time acceptent alors des dates\n"
    "  --units           l'unite apres le nom des colonnes du CSV (Q_1_6000 [m3/s]) ; le JSON\n"
    "                    donne toujours l'unite des variables qui en ont une\n"
    RODODORI_OUTPUT_OPTIONS
    "\n"
    "CSV : colonnes reach, section, pk, puis pour chaque variable une colonne par date\n"
    "(Z_24h, Z_first, Z_last) et, pour les enveloppes, Z_max, Z_max_hours, Z_min,\n"
    "Z_min_hours ; une ligne par section, dans l'ordre des Pk des extremites du bief.\n"
    "Avec plusieurs biefs seulement, la colonne distance suit pk : la distance depuis la\n"
    "premiere section du chemin, somme des ecarts de Pk (en valeur absolue) d'une section\n"
    "a la suivante dans chaque bief ; d'un bief au suivant, rien n'est ajoute (la derniere\n"
    "section d'un bief et la premiere du suivant sont au meme confluent).\n"
    "JSON : le calcul, les sections, et pour chaque ligne d'eau la date prise, la facon\n"
    "dont les valeurs sont obtenues (exact, interpolated, first_record, last_record) et\n"
    "les dates des enregistrements utilises ; avec plusieurs biefs, reaches (le chemin),\n"
    "section_reaches et distance (par section) au lieu de reach.\n"
    "\n"
    "Avertissements (sur la sortie d'erreur, une ligne chacun) : une fenetre sans\n"
    "enregistrement d'une variable donne des colonnes d'enveloppe vides ; un fichier de\n"
    "resultats qui s'arrete au milieu d'un enregistrement donne les lignes d'eau jusqu'au\n"
    "dernier enregistrement entier (last est le dernier entier), et le code 4.\n"
    "\n"
    RODODORI_STATUSES;

// The plain text it describes is the same catalogue as the dialogue's --info. The info command
// builds it line by line and appends LF to each line. The --json lines match what info_json writes
// for each variable: the unit, and the first and last steps in hours.
const char* const info_help =
    "Usage : rododori info BASE [--json] [-o FICHIER] [--strict]\n"
    "\n"
    "Decrit le calcul : fichier(s) de resultats, biefs, sections et Pk, variables stockees\n"
    "avec leurs dates, derniere date simulee (le meme texte que rododori --info BASE, les\n"
    "lignes finies par LF).\n"
    "\n"
    "  BASE              nom de base du calcul, avec son repertoire s'il le faut (runs/crue) ;\n"
    "                    le nom du fichier BASE.REP lui-meme est pris pour BASE\n"
    "  --json            document JSON, avec en plus le pas de temps et l'unite (Z m, Q m3/s,\n"
    "                    V m/s) de chaque variable et le Pk de chaque section de chaque bief\n"
    "  -o FICHIER        ecrit dans FICHIER au lieu de la sortie standard, comme series et\n"
    "                    profile (- : la sortie standard ; un fichier du calcul est refuse)\n"
    "  --strict          tout avertissement est une erreur (code 1, rien n'est ecrit)\n"
    "  -h, --help        affiche cette aide\n"
    "\n"
    "Un fichier de resultats qui s'arrete au milieu d'un enregistrement est decrit jusqu'a\n"
    "son dernier enregistrement entier, avec un avertissement sur la sortie d'erreur.\n"
    "\n"
    RODODORI_STATUSES;

// Sections are paired by Pk, not by number. A reference section at Pk 150 between scenario
// sections at Pk 100 and 200 with values 10 and 12 gets 11, with a gap of 100; under --max-gap 50
// the same section is too_far and left empty. The tolerance for Q is relative: with a reference of
// 200 m3/s and the default 1 %, a scenario value of 201.5 differs by 1.5, less than 2, so it
// counts as unchanged.
const char* const compare_help =
    "Usage : rododori compare profile REF SCEN --var Z[,Q...] --reach N[,N...] [--time HEURES|first|last ...]\n"
    "                         [--max] [--min] [--from HEURES] [--to HEURES] [options]\n"
    "        rododori compare series REF SCEN --var Q[,Z...] --at BIEF:PK [--at ...] [--summary]\n"
    "                         [--threshold Z=VALEUR,...] [--from HEURES] [--to HEURES] [options]\n"
    "\n"
    "Ce qu'un scenario change par rapport au calcul de reference : la valeur de la\n"
    "reference, celle du scenario au meme lieu, et leur difference (scenario - reference),\n"
    "le long des biefs (profile) ou en des lieux date par date (series). Chaque fichier\n"
    "de resultats est lu en un seul passage, les deux calculs en meme temps.\n"
    "\n"
    "  REF, SCEN         noms de base de la reference et du scenario (comme BASE pour series)\n"
    "  --var, --reach, --time, --max, --min, --at, --requests, --from, --to, --t0, --units\n"
    "                    comme pour profile et series ; --from, --to et --time sont des dates\n"
    "                    de la reference\n"
    "  --scen-shift HEURES  le temps 0 du scenario est l'heure HEURES de la reference (un\n"
    "                    scenario qui commence 2 h plus tard : --scen-shift 2)\n"
    "  --scen-t0 DATE    la date du temps 0 du scenario, avec --t0 pour celle de la reference\n"
    "  --tolerance Z=0.01,Q=1  l'ecart en deca duquel une valeur est inchangee : Z en m\n"
    "                    (0.01 par defaut), Q en % de la valeur de reference (1 par defaut),\n"
    "                    V en m/s (0.01 par defaut) ; les autres lettres n'en ont pas (0)\n"
    "  --max-gap D       une section de la reference entre deux sections du scenario\n"
    "                    distantes de plus de D (un ouvrage entre elles) reste vide au lieu\n"
    "                    d'etre interpolee\n"
    "  --summary         (series) une ligne par lieu : pic de chaque calcul, sa date et leurs\n"
    "                    differences, volumes de Q ; avec --threshold Z=218.5, la premiere\n"
    "                    date ou chaque calcul atteint le seuil (arrivee de la crue)\n"
    RODODORI_OUTPUT_OPTIONS
    "\n"
    "Les sections sont appariees par lieu, pas par numero : au Pk d'une section de la\n"
    "reference, la valeur du scenario est celle de sa section a ce Pk (matched = same) ou\n"
    "interpolee lineairement entre ses deux voisines (interpolated, gap = leur ecart) ;\n"
    "too_far au-dela de --max-gap, outside hors de son bief (avec un avertissement), et\n"
    "des cases vides. En series, la courbe du scenario est lue aux dates de la reference,\n"
    "interpolee entre ses dates, jamais extrapolee.\n"
    "\n"
    "CSV : pour chaque colonne du calcul seul (Z_24h, Z_max, Z_1_3000), <colonne>_ref,\n"
    "<colonne>_scen et <colonne>_diff ; en profile, <colonne>_change (raised, lowered ou\n"
    "unchanged selon la tolerance ; en series, dans le JSON) ; pour les enveloppes, les dates\n"
    "des extremes Z_max_hours_ref, Z_max_hours_scen et leur difference Z_max_hours_diff.\n"
    "Verdict (sur la sortie d'erreur, une ligne par colonne comparee, apres l'ecriture, et\n"
    "dans le JSON) : le nombre de sections (ou de dates) relevees et abaissees au-dela de la\n"
    "tolerance, qu'il donne, la plus forte hausse et la plus forte baisse et leur lieu.\n"
    "\n"
    "Un bief ou une variable absents d'un des calculs sont refuses (code 1), avec ce que\n"
    "chaque calcul contient ; rien n'est ecrit.\n"
    "\n"
    RODODORI_STATUSES;

}  // namespace cli
