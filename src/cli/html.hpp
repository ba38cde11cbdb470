// The page of a series or profile document (--format html): one HTML file
// that opens offline, with its charting library, its script and the document
// itself inside, and nothing to fetch.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/json_writer.hpp"
#include "cli/output_buffer.hpp"

namespace cli {

// Writes the page whose document `write_document` writes (the one that
// --format json writes, made safe inside its <script> element as it goes),
// with the call's warnings (French lines, shown under the charts with those
// of the document's "warnings" member).
void write_page(OutputBuffer& out, const std::function<void(JsonWriter&)>& write_document,
                const std::vector<std::string>& warnings);

// The document as JSON text or, with `page`, inside its page (write_page).
void write_json_or_page(OutputBuffer& out, bool page, const std::function<void(JsonWriter&)>& write_document,
                        const std::vector<std::string>& warnings);

// The page of a document already written as text.
std::string html_page(std::string_view document, const std::vector<std::string>& warnings);

// JSON text made safe inside a <script> element: every <, > and & (which a
// JSON text holds only inside strings) written as a \u escape, so that no
// "</script>" or "<!--" can end or change the element.
std::string script_safe_json(std::string_view json);

}  // namespace cli
