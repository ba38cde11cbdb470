/*
 * Puts into words the scores that came out without a value. Each reason has a fixed phrase, and
 * the warnings for one gauge and span group the missing score names under their reason.
 */
#include "cli/skill_warnings.hpp"

#include <map>

namespace cli {

std::string undefined_reason_text(analysis::Undefined why) {
    switch (why) {
        case analysis::Undefined::no_pair: return "aucune paire";
        case analysis::Undefined::one_pair: return "une seule paire";
        case analysis::Undefined::constant_observed: return "observations constantes";
        case analysis::Undefined::constant_modelled: return "valeurs du calcul constantes";
        case analysis::Undefined::zero_observed_mean: return "moyenne observee nulle";
        case analysis::Undefined::zero_observed_peak: return "pic observe nul";
        case analysis::Undefined::zero_observed_volume: return "volume observe nul";
    }
    return "";
}

std::vector<std::string> undefined_score_warnings(const std::string& gauge, const std::string& event,
                                                  const analysis::SkillScores& scores, bool volumes) {
    const std::string where = gauge + " (" + event + ")";
    // With no pair, every score is empty, so a single line with the left-out count replaces the
    // per-reason lines.
    if (scores.n == 0)
        return {where + " : aucune paire (" + std::to_string(scores.left_out) +
                " observation(s) laissee(s) de cote) : scores vides"};
    // Grouped by reason, the reasons in their own order.
    std::map<analysis::Undefined, std::string> by_reason;
    for (const analysis::ScoreColumn& c : analysis::score_columns()) {
        const analysis::Score& score = scores.*c.score;
        // Volume scores are skipped unless volumes is set, matching the empty cells write_table
        // leaves for other letters.
        if ((c.volume && !volumes) || score.value) continue;
        // The map orders reasons by their enum value, while the names within a reason keep the
        // order of score_columns; for example, two scores sharing one_pair give one line listing
        // both.
        std::string& names = by_reason[score.why];
        names += (names.empty() ? "" : ", ") + std::string(c.name);
    }
    std::vector<std::string> lines;
    for (const auto& [why, names] : by_reason)
        lines.push_back(where + " : " + names + " sans valeur (" + undefined_reason_text(why) + ")");
    return lines;
}

}  // namespace cli
