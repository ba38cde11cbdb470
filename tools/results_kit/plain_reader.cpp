/*
 * Reads records from an in-memory results file: read() gathers the payload of every piece at pos_
 * and notes, in the record, how a later field read and stepping over would fail. start(), take()
 * and end() then replay the record loaded into rec_ field by field, with used_ counting taken
 * bytes and in_ marking a record still open.
 */
#include "results_kit/plain_reader.hpp"

#include <algorithm>
#include <cstring>

namespace kit {

const char* PlainReader::read(WholeRecord& rec, bool& eof) {
    eof = false;
    rec = WholeRecord{};
    rec.at = pos_;
    std::int64_t left = size() - pos_;
    if (left <= 0) {
        eof = true;
        return nullptr;
    }
    if (left < 4) return reason_corrupt;
    for (;;) {
        std::uint32_t u = 0;
        for (int i = 3; i >= 0; --i) u = u << 8 | f_[static_cast<std::size_t>(pos_ + i)];
        const auto marker = static_cast<std::int32_t>(u);
        // The marker is little-endian, and its absolute value is the piece's length, taken in 64
        // bits so the most negative marker does not overflow.
        const std::int64_t len = marker >= 0 ? marker : -static_cast<std::int64_t>(marker);
        pos_ += 4;
        ++rec.pieces;
        const std::int64_t here = std::clamp<std::int64_t>(size() - pos_, 0, len);
        const auto from = f_.begin() + static_cast<std::ptrdiff_t>(std::min(pos_, size()));
        rec.payload.insert(rec.payload.end(), from, from + static_cast<std::ptrdiff_t>(here));
        // pos_ skips the payload and the unchecked trailing marker even past the file's end: in an
        // 8-byte file with marker 2, next becomes 10 and the next read meets eof.
        pos_ += len + 4;
        if (here < len) {
            rec.beyond = reason_structure;
            break;
        }
        if (marker >= 0) break;
        left = size() - pos_;
        if (left <= 0) {
            rec.beyond = reason_structure;
            break;
        }
        if (left < 4) {
            rec.beyond = reason_corrupt;
            rec.stepping_over = reason_corrupt;
            break;
        }
    }
    rec.next = pos_;
    return nullptr;
}

const char* PlainReader::start(bool& eof) {
    eof = false;
    // When the open record cannot be stepped over, start returns that reason and reads nothing.
    if (const char* r = end()) return r;
    used_ = 0;
    const char* r = read(rec_, eof);
    in_ = r == nullptr && !eof;
    return r;
}

const char* PlainReader::take(void* dst, std::int64_t n) {
    if (n > static_cast<std::int64_t>(rec_.payload.size()) - used_) return rec_.beyond;
    if (dst != nullptr && n > 0) std::memcpy(dst, rec_.payload.data() + used_, static_cast<std::size_t>(n));
    used_ += n;
    return nullptr;
}

const char* PlainReader::end() {
    if (!in_) return nullptr;
    in_ = false;
    return rec_.stepping_over;
}

}  // namespace kit
