// The page of a series or profile document (--format html): one HTML file
// that opens offline, with its charting library, its script and the document
// itself inside, and nothing to fetch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The page of `document` (the JSON text that --format json writes) and of the
// call's warnings (French lines, shown under the charts with those of the
// document's "warnings" member, if it has one).
std::string html_page(std::string_view document, const std::vector<std::string>& warnings);

// JSON text made safe inside a <script> element: every <, > and & (which a
// JSON text holds only inside strings) written as a \u escape, so that no
// "</script>" or "<!--" can end or change the element.
std::string script_safe_json(std::string_view json);

}  // namespace cli
