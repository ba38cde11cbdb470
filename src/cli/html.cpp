#include "cli/html.hpp"

#include <array>

#include "cli/embedded.hpp"
#include "cli/json.hpp"
#include "results/variables.hpp"

namespace cli {

namespace {

// The titles of the letters that have one, for the charts' headings and axes.
Json titles() {
    Json t = Json::object();
    for (const results::Variable& v : results::variables) t[std::string(1, v.letter)] = v.title;
    return t;
}

}  // namespace

std::string script_safe_json(std::string_view json) {
    std::string out;
    out.reserve(json.size() + json.size() / 64);
    for (char c : json) {
        switch (c) {
            case '<': out += "\\u003c"; break;
            case '>': out += "\\u003e"; break;
            case '&': out += "\\u0026"; break;
            default: out += c;
        }
    }
    return out;
}

std::string html_page(std::string_view document, const std::vector<std::string>& warnings) {
    Json page;
    page["titles"] = titles();
    Json list = Json::array();
    for (const std::string& w : warnings) list.push_back(json_text(w));
    page["warnings"] = std::move(list);

    // The library's license goes with it, in a comment of its script.
    const std::string parts[] = {
        std::string(embedded::uplot_css),     std::string(embedded::page_css), script_safe_json(document),
        script_safe_json(dump(page)),         std::string(embedded::uplot_license), std::string(embedded::uplot_js),
        std::string(embedded::page_js),
    };
    const std::array<std::string_view, 7> marks = {"@uplot_css@", "@page_css@",  "@document@", "@page_data@",
                                                   "@uplot_license@", "@uplot_js@", "@page_js@"};
    // The template's marks in their order, each replaced once; what goes in is
    // not looked at again.
    const std::string_view tpl = embedded::page_html;
    std::string out;
    std::size_t size = tpl.size();
    for (const std::string& p : parts) size += p.size();
    out.reserve(size);
    std::size_t from = 0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const std::size_t at = tpl.find(marks[i], from);
        if (at == std::string_view::npos) continue;
        out.append(tpl.substr(from, at - from));
        out += parts[i];
        from = at + marks[i].size();
    }
    out.append(tpl.substr(from));
    return out;
}

}  // namespace cli
