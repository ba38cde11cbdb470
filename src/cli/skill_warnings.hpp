// What a gauge's scores without a value are told as: the warnings of the
// command line's skill, and the same words in the Python package, so that a
// script and a notebook read the same sentence for the same gap.
#pragma once

#include <string>
#include <vector>

#include "analysis/skill_scores.hpp"

namespace cli {

// Why a score has no value, in words ("une seule paire").
std::string undefined_reason_text(analysis::Undefined why);

// The lines (without the tool's "attention" prefix) for the scores of
// `gauge` over the span `event` that have no value: one line when there is
// no pair at all, otherwise one per reason, naming its scores in the table's
// order. The volumes are told only when they are written (`volumes`: a
// discharge).
std::vector<std::string> undefined_score_warnings(const std::string& gauge, const std::string& event,
                                                  const analysis::SkillScores& scores, bool volumes);

}  // namespace cli
