/*
 * Writes a JSON document piece by piece into an OutputBuffer, in the layout the header gives. A
 * stack of Level records, one per open object or array, counts the elements written in each.
 * start_element uses that count to place the comma and the depth to indent. close uses it to write
 * an empty container as "[]" or "{}". key sets after_key_, so the value that follows sits on the
 * key's line with no separator. Numbers first reserve room in the buffer, then commit only the
 * bytes they wrote.
 */
#include "cli/json_writer.hpp"

#include <charconv>
#include <cstring>

namespace cli {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence that starts `s`, or 0 when it
// is not one; `bad` is then how many bytes the replacement takes: the lead
// byte alone when it cannot start a sequence, else the bytes that could
// still have been one (the byte that broke it starts afresh).
std::size_t utf8_sequence(std::string_view s, std::size_t& bad) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // Narrowing the second byte's range keeps out overlong forms (after 0xE0 and 0xF0), UTF-16
    // surrogates (after 0xED) and values past U+10FFFF (after 0xF4).
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // 0x80 to 0xC1 and 0xF5 to 0xFF never start a sequence, so only this byte is replaced.
        bad = 1;
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const bool in_range = i < s.size() && (i == 1 ? byte(i) >= low && byte(i) <= high
                                                        : byte(i) >= 0x80 && byte(i) <= 0xBF);
        if (!in_range) {
            // Also reached when the text ends early. For 0xE2 0x82 followed by 'A', i is 2: both
            // bytes become one U+FFFD and 'A' is read again as a fresh byte.
            bad = i;
            return 0;
        }
    }
    return length;
}

}  // namespace

void JsonWriter::open(char bracket) {
    if (after_key_) {
        after_key_ = false;
        out_.put(bracket);
    } else {
        char* at = start_element(1);
        *at = bracket;
        out_.commit(at + 1);
    }
    levels_.push_back({bracket == '[', 0});
}

void JsonWriter::close(char bracket) {
    const Level level = levels_.back();
    levels_.pop_back();
    // An empty container closes on its opening line, giving "[]" or "{}". Otherwise the bracket
    // goes on its own line, indented to the enclosing level.
    if (level.count == 0) {
        out_.put(bracket);
        return;
    }
    const std::size_t indent = 2 * levels_.size();
    char* at = out_.room(indent + 2);
    *at++ = '\n';
    std::memset(at, ' ', indent);
    at += indent;
    *at++ = bracket;
    out_.commit(at);
}

char* JsonWriter::start_element(std::size_t then) {
    if (levels_.empty()) return out_.room(then + 1);
    Level& level = levels_.back();
    const std::size_t indent = 2 * levels_.size();
    char* at = out_.room(indent + 2 + then + 1);
    // The count is raised as it is tested, so only the second and later elements get a comma.
    if (level.count++ > 0) *at++ = ',';
    *at++ = '\n';
    std::memset(at, ' ', indent);
    at += indent;
    out_.commit(at);
    return at;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    string(name);
    out_.append(": ");
    after_key_ = true;
    return *this;
}

void JsonWriter::string(std::string_view s) {
    if (after_key_) {
        after_key_ = false;
    } else {
        start_element(0);
    }
    out_.put('"');
    while (!s.empty()) {
        // A run of bytes that need nothing written as it is.
        std::size_t plain = 0;
        while (plain < s.size()) {
            const auto c = static_cast<unsigned char>(s[plain]);
            if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') break;
            if (script_safe_ && (c == '<' || c == '>' || c == '&')) break;
            ++plain;
        }
        out_.append(s.substr(0, plain));
        s.remove_prefix(plain);
        if (s.empty()) break;
        const auto c = static_cast<unsigned char>(s[0]);
        if (c >= 0x80) {
            std::size_t bad = 0;
            const std::size_t length = utf8_sequence(s, bad);
            out_.append(length > 0 ? s.substr(0, length) : replacement);
            // A broken sequence skips `bad` bytes, which together become a single U+FFFD.
            s.remove_prefix(length > 0 ? length : bad);
            continue;
        }
        s.remove_prefix(1);
        switch (c) {
            case '"': out_.append("\\\""); break;
            case '\\': out_.append("\\\\"); break;
            case '\b': out_.append("\\b"); break;
            case '\f': out_.append("\\f"); break;
            case '\n': out_.append("\\n"); break;
            case '\r': out_.append("\\r"); break;
            case '\t': out_.append("\\t"); break;
            case '\0': out_.append(replacement); break;  // never a character of a name
            default: {
                static constexpr char digits[] = "0123456789abcdef";
                const char escape[] = {'\\', 'u', '0', '0', digits[c >> 4], digits[c & 15u]};
                out_.append(std::string_view(escape, sizeof escape));
            }
        }
    }
    out_.put('"');
}

void JsonWriter::integer(std::int64_t v) {
    char* at = start_number();
    // start_number reserved number_text_room bytes, and a 64-bit integer needs at most 20 of them.
    out_.commit(std::to_chars(at, at + number_text_room, v).ptr);
}

void JsonWriter::boolean(bool v) {
    char* at = start_number();
    const std::string_view text = v ? "true" : "false";
    std::memcpy(at, text.data(), text.size());
    out_.commit(at + text.size());
}

char* JsonWriter::put_null(char* at) {
    std::memcpy(at, "null", 4);
    return at + 4;
}

}  // namespace cli
