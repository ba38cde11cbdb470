// lececr: the results file opened and its header read, with the progress
// lines the header reader has always written.
#include "driver/legacy_errors.hpp"
#include "driver/legacy_routines.hpp"
#include "textio/endings.hpp"
#include "textio/fields_out.hpp"
#include "textio/fixed_text.hpp"

namespace driver {

namespace {

class HeaderReport : public results::HeaderObserver {
public:
    explicit HeaderReport(std::string ficres) : ficres_(std::move(ficres)) {}
    void dimensions_read(std::int32_t ibmax, std::int32_t ismax, std::int32_t kbl) override {
        textio::console_out().line(textio::ListLine().integer(ibmax).integer(ismax).integer(kbl).str());
    }
    void geometry_block(std::int64_t first, std::int64_t last) override {
        textio::console_out().line(textio::ListLine().integer(first).integer(last).str());
    }
    void header_read() override {
        textio::console_out().line(textio::ListLine().text("fin de la lecture de l'entete de ").text(ficres_).str());
    }

private:
    std::string ficres_;
};

}  // namespace

results::ResultsFile lececr(int unit, const std::string& ficres) {
    (void)unit;  // the results file is named in failures by the unit the caller gives them
    HeaderReport report(ficres);
    try {
        return results::ResultsFile::open(textio::trim_right(ficres), &report);
    } catch (const results::OpenFailure&) {
        end_unopened(ficres, textio::stop_results_missing);
    }
}

}  // namespace driver
