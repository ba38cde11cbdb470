#include "cli/compare_letters.hpp"

#include <exception>
#include <memory>

#include "results/collector.hpp"
#include "results/engine.hpp"
#include "results/results_file.hpp"

namespace cli {

namespace {

// Served by the first record of its letter; it needs none of its values.
class LetterMet final : public results::Collector {
public:
    explicit LetterMet(char letter) : Collector(static_cast<std::uint8_t>(letter), results::SectionRange{1, 0}) {}
    bool wants(double) const override { return true; }
    void take(const results::TimeRecord&, std::span<const float>, std::int64_t) override { mark_served(); }
    void pass_ended(bool) override {}
};

// Every record checked whole: a file cut or damaged ends the skim where it
// stops being readable, as it would end the pass.
results::ResultsFile opened(const std::string& path) {
    return results::ResultsFile::open(path, nullptr, results::Access::chosen, results::RecordReader::Framing::checked);
}

}  // namespace

namespace {

std::vector<char> catalogue_letters(const results::Engine& engine) {
    std::vector<char> letters;
    for (const results::VariableSummary& v : engine.catalogue().variables) letters.push_back(static_cast<char>(v.letter));
    return letters;
}

}  // namespace

Skimmed skim_for_letters(const std::string& path, const std::vector<char>& letters) {
    Skimmed out;
    std::vector<LetterHeld>& held = out.held;
    held.assign(letters.size(), LetterHeld::unknown);
    try {
        results::ResultsFile file = opened(path);
        results::Engine engine(file);
        std::vector<const LetterMet*> met;
        for (const char letter : letters) met.push_back(&engine.add(std::make_unique<LetterMet>(letter)));
        engine.add_catalogue(results::CatalogueScope::records_read);
        // The pass stops once every letter is met: at the first date's
        // records when each is written there.
        engine.run();
        const bool whole = engine.reached_end() && !engine.unreadable();
        for (std::size_t i = 0; i < letters.size(); ++i) {
            if (met[i]->served()) {
                held[i] = LetterHeld::yes;
            } else if (whole) {
                held[i] = LetterHeld::no;
            }
        }
        if (whole) out.all = catalogue_letters(engine);
    } catch (const std::exception&) {
        // Opening or reading failed: the pass meets the same and tells it.
    }
    return out;
}

std::optional<std::vector<char>> letters_of_file(const std::string& path) {
    try {
        results::ResultsFile file = opened(path);
        results::Engine engine(file);
        engine.add_catalogue(results::CatalogueScope::whole_file);
        engine.run();
        if (!engine.reached_end() || engine.unreadable()) return std::nullopt;
        return catalogue_letters(engine);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace cli
