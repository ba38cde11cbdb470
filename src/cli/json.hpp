// Small documents as JSON (the catalogue of info --json), built whole with
// nlohmann::json; the documents of series and profile, which grow with the
// run, are written as they go (json_writer.hpp) with the same bytes.
// Numbers are written with the same shortest texts as the CSV tables: a
// number is kept in the document as its text, behind a mark that no other
// string of the document can hold (a NUL character, which names, file names
// and letters never contain), and the dumped document gives it back without
// quotes. NaN and the infinities, which JSON cannot hold, are null.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cli {

using Json = nlohmann::ordered_json;

Json json_value(float v);   // a stored value
Json json_number(double v);  // hours, volumes, distances
template <class T>
Json json_number(const std::optional<T>& v) {
    return v ? json_number(static_cast<double>(*v)) : Json(nullptr);
}
// A string of the document (a file name, a letter): a NUL, which would be taken
// for the mark of a number, is written as U+FFFD.
Json json_text(std::string_view s);

// The document as text, indented by two spaces, with a final line end.
// Bytes that are not UTF-8 in names are replaced by U+FFFD.
std::string dump(const Json& document);

}  // namespace cli
