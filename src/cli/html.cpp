#include "cli/html.hpp"

#include <array>

#include "cli/embedded.hpp"
#include "results/variables.hpp"

namespace cli {

namespace {

// The page's own data: the titles of the letters that have one, for the
// charts' headings and axes, and the call's warnings.
void write_page_data(JsonWriter& j, const std::vector<std::string>& warnings) {
    j.begin_object();
    j.key("titles").begin_object();
    for (const results::Variable& v : results::variables) j.key(std::string_view(&v.letter, 1)).string(v.title);
    j.end_object();
    j.key("warnings").begin_array();
    for (const std::string& w : warnings) j.string(w);
    j.end_array();
    j.end_object();
    j.finish();
}

// The template's marks in their order, each replaced once by its part; what
// goes in is not looked at again.
void write_template(OutputBuffer& out, const std::function<void(OutputBuffer&)>& document,
                    const std::vector<std::string>& warnings) {
    const std::array<std::string_view, 8> marks = {"@uplot_css@",     "@page_css@", "@document@", "@page_data@",
                                                   "@uplot_license@", "@uplot_js@", "@views_js@", "@page_js@"};
    const std::string_view tpl = embedded::page_html;
    std::size_t from = 0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const std::size_t at = tpl.find(marks[i], from);
        if (at == std::string_view::npos) continue;
        out.append(tpl.substr(from, at - from));
        switch (i) {
            case 0: out.append(embedded::uplot_css); break;
            case 1: out.append(embedded::page_css); break;
            case 2: document(out); break;
            case 3: {
                JsonWriter j(out, true);
                write_page_data(j, warnings);
                break;
            }
            // The library's license goes with it, in a comment of its script.
            case 4: out.append(embedded::uplot_license); break;
            case 5: out.append(embedded::uplot_js); break;
            // The views of the commands that compare, before the script that calls them.
            case 6:
                out.append(embedded::compare_js);
                out.append(embedded::skill_js);
                break;
            default: out.append(embedded::page_js); break;
        }
        from = at + marks[i].size();
    }
    out.append(tpl.substr(from));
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

void write_page(OutputBuffer& out, const std::function<void(JsonWriter&)>& write_document,
                const std::vector<std::string>& warnings) {
    write_template(
        out,
        [&](OutputBuffer& o) {
            JsonWriter j(o, true);
            write_document(j);
        },
        warnings);
}

void write_json_or_page(OutputBuffer& out, bool page, const std::function<void(JsonWriter&)>& write_document,
                        const std::vector<std::string>& warnings) {
    if (page) {
        write_page(out, write_document, warnings);
    } else {
        JsonWriter j(out);
        write_document(j);
    }
}

std::string html_page(std::string_view document, const std::vector<std::string>& warnings) {
    OutputBuffer out;
    write_template(out, [&](OutputBuffer& o) { o.append(script_safe_json(document)); }, warnings);
    return std::string(out.text());
}

}  // namespace cli
