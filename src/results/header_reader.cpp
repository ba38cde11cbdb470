// lececr: the reader of the results file header.
#include <algorithm>
#include <climits>
#include <vector>

#include "results/network.hpp"
#include "textio/endings.hpp"
#include "textio/fields_out.hpp"
#include "textio/fixed_text.hpp"
#include "textio/units.hpp"

namespace results {

namespace {

// A header that the fixed tables cannot hold is refused before anything is overrun.
[[noreturn]] void refuse(const std::string& name, const std::string& what) {
    textio::console_err().line("Erreur : fichier de resultats " + name + " refuse : " + what);
    textio::stop_numeric(textio::stop_header_refused);
}

}  // namespace

std::unique_ptr<RecordReader> lececr(int unit, const std::string& ficres, data_rododori& net, bool report) {
    const std::string name = textio::trim_right(ficres);
    std::string error;
    const platform::Handle h = platform::open_read(name, error);
    if (h == platform::invalid_handle) {
        textio::console_err().line(textio::ListLine().text("Erreur d'ouverture du fichier ").text(ficres).str());
        textio::stop_numeric(998);
    }
    auto file = std::make_unique<RecordReader>(h, unit, name);
    RecordReader& r = *file;

    // Dimensions.
    r.require_record();
    net.ibmax = r.int32();
    net.ismax = r.int32();
    net.kbl = r.int32();
    r.end_record();
    if (net.kbl == 0) refuse(name, "taille de bloc kbl nulle");
    if (net.kbl == INT_MIN) refuse(name, "taille de bloc kbl = -2147483648 invalide");
    if (net.ibmax > max_reaches)
        refuse(name, "nombre de biefs ibmax = " + std::to_string(net.ibmax) + " superieur a " +
                         std::to_string(max_reaches));
    if (net.ismax > max_sections)
        refuse(name, "nombre de sections ismax = " + std::to_string(net.ismax) + " superieur a " +
                         std::to_string(max_sections));
    net.long_t = net.kbl < 0;
    if (net.kbl < 0) net.kbl = -net.kbl;

    // Reach order.
    r.require_record();
    for (int ib = 1; ib <= net.ibmax; ++ib) net.ibu[ib] = r.int32();
    r.end_record();
    for (int ib = 1; ib <= net.ibmax; ++ib) {
        if (net.ibu[ib] < 1 || net.ibu[ib] > net.ibmax)
            refuse(name, "le bief " + std::to_string(ib) + " a la position ibu = " + std::to_string(net.ibu[ib]) +
                             " hors de 1 a " + std::to_string(net.ibmax));
    }

    // Reach bounds.
    r.require_record();
    for (int k = 1; k <= net.ibmax; ++k) {
        net.is1[k] = r.int32();
        net.is2[k] = r.int32();
    }
    r.end_record();
    for (int k = 1; k <= net.ibmax; ++k) {
        const auto inside = [&](std::int32_t s) { return s >= 1 && s <= net.ismax; };
        if (!inside(net.is1[k]) || !inside(net.is2[k]))
            refuse(name, "le bief en position " + std::to_string(k) + " va de la section " +
                             std::to_string(net.is1[k]) + " a la section " + std::to_string(net.is2[k]) +
                             ", hors de 1 a " + std::to_string(net.ismax));
    }

    // The per-section records come in blocks of kbl sections.
    const std::int64_t block = net.kbl;
    const auto last_of = [&](std::int64_t ks) { return std::min<std::int64_t>(ks + block - 1, net.ismax); };

    for (std::int64_t ks = 1; ks <= net.ismax; ks += block) {
        r.require_record();
        r.real4_run(&net.xl[ks], last_of(ks) - ks + 1);
        r.end_record();
    }

    r.require_record();
    net.zmin = r.real4();
    r.end_record();

    if (report) textio::console_out().line(textio::ListLine().integer(net.ibmax).integer(net.ismax).integer(net.kbl).str());

    std::vector<float> geometry;
    for (std::int64_t ks = 1; ks <= net.ismax; ks += block) {
        const std::int64_t s1 = last_of(ks);
        if (report) textio::console_out().line(textio::ListLine().integer(ks).integer(s1).str());
        geometry.resize(static_cast<std::size_t>(3 * (s1 - ks + 1)));
        r.require_record();
        r.real4_run(geometry.data(), static_cast<std::int64_t>(geometry.size()));
        r.end_record();
        for (std::int64_t s = ks; s <= s1; ++s) {
            const std::size_t g = static_cast<std::size_t>(3 * (s - ks));
            net.zfd[s] = geometry[g];
            net.ygeo[s] = geometry[g + 1];
            net.ybas[s] = geometry[g + 2];
        }
    }

    for (std::int64_t ks = 1; ks <= net.ismax; ks += block) {
        r.require_record();
        for (std::int64_t s = ks; s <= last_of(ks); ++s) net.ibs[s] = r.int32();
        r.end_record();
    }

    if (report) textio::console_out().line(textio::ListLine().text("fin de la lecture de l'entete de ").text(ficres).str());
    return file;
}

}  // namespace results
