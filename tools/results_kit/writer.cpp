/*
 * Builds results files as bytes. Payload packs fields little-endian, and put_piece, put_record and
 * put_record_split_at frame a payload into pieces, each between leading and trailing counts. Every
 * frame goes to a Sink: a BytesSink appending to a vector, or a FileSink batching writes in an 8
 * MiB buffer. put_header turns a Network into header records, one per block of sections for each
 * per-section table. ResultsWriter streams the header and time records to a sink, and ResultsImage
 * does the same into a vector that can be cut short or saved.
 */
#include "results_kit/writer.hpp"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace kit {

namespace {

void put32(Bytes& b, std::uint32_t u) {
    // Low byte first, so the bytes are little-endian on any machine.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void put_marker(Sink& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                               static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    out.write(b, 4);
}

// Pieces of a payload of n bytes written by put_record.
std::int64_t piece_count(std::int64_t n, std::int64_t pieces) { return std::max<std::int64_t>(1, std::min(pieces, n)); }

}  // namespace

// ------------------------------------------------------------------ Payload

Payload& Payload::i32(std::int32_t v) {
    put32(data_, static_cast<std::uint32_t>(v));
    return *this;
}

Payload& Payload::f32(float v) {
    put32(data_, std::bit_cast<std::uint32_t>(v));
    return *this;
}

Payload& Payload::f64(double v) {
    // The low 32 bits go first, so all 8 bytes come out little-endian.
    const auto u = std::bit_cast<std::uint64_t>(v);
    put32(data_, static_cast<std::uint32_t>(u));
    put32(data_, static_cast<std::uint32_t>(u >> 32));
    return *this;
}

Payload& Payload::byte(std::uint8_t v) {
    data_.push_back(v);
    return *this;
}

Payload& Payload::f32s(const float* v, std::size_t n) {
    // On a little-endian machine the floats' bytes in memory already match what f32 pushes, so one
    // memcpy gives the same payload as the loop.
    if constexpr (std::endian::native == std::endian::little) {
        // Long runs of values (a benchmark's records) in one copy.
        const std::size_t at = data_.size();
        data_.resize(at + 4 * n);
        if (n > 0) std::memcpy(data_.data() + at, v, 4 * n);
    } else {
        for (std::size_t i = 0; i < n; ++i) f32(v[i]);
    }
    return *this;
}

Payload& Payload::i32s(const std::vector<std::int32_t>& v) {
    for (std::int32_t x : v) i32(x);
    return *this;
}

// ---------------------------------------------------------------- BytesSink

void BytesSink::write(const std::uint8_t* data, std::size_t n) {
    const std::size_t at = to_.size();
    to_.resize(at + n);
    if (n > 0) std::memcpy(to_.data() + at, data, n);
}

// ----------------------------------------------------------------- FileSink

FileSink::FileSink(const std::string& path) : path_(path), buf_(std::size_t{8} << 20) {
    f_ = std::fopen(path.c_str(), "wb");
    if (f_ == nullptr) throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    // The stdio buffer is turned off because buf_ already batches the bytes, so each flush is one
    // fwrite of a whole block.
    std::setvbuf(f_, nullptr, _IONBF, 0);
}

FileSink::~FileSink() {
    if (f_ == nullptr) return;
    // A destructor must not throw, so a failing flush is swallowed here; only close() reports it.
    try {
        flush();  // a file left unclosed still gets its bytes
    } catch (const std::exception&) {
    }
    std::fclose(f_);
}

void FileSink::write(const std::uint8_t* data, std::size_t n) {
    while (n > 0) {
        if (len_ == buf_.size()) flush();
        const std::size_t k = std::min(n, buf_.size() - len_);
        std::memcpy(buf_.data() + len_, data, k);
        len_ += k;
        data += k;
        n -= k;
    }
}

void FileSink::flush() {
    if (len_ > 0 && std::fwrite(buf_.data(), 1, len_, f_) != len_)
        throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(errno));
    // total_ counts only bytes that fwrite took, since a short write throws before reaching this
    // line.
    total_ += static_cast<std::int64_t>(len_);
    len_ = 0;
}

std::int64_t FileSink::close() {
    flush();
    const int status = std::fclose(f_);
    // f_ is cleared before the status is checked, so the destructor does not close the file a
    // second time.
    f_ = nullptr;
    if (status != 0) throw std::runtime_error("cannot close " + path_ + ": " + std::strerror(errno));
    return total_;
}

// ------------------------------------------------------------------ framing

void put_piece(Sink& out, std::int32_t lead, std::span<const std::uint8_t> payload, std::int32_t trail) {
    put_marker(out, lead);
    out.write(payload.data(), payload.size());
    put_marker(out, trail);
}

void put_record_split_at(Sink& out, std::span<const std::uint8_t> payload, const std::vector<std::size_t>& cuts) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= cuts.size(); ++i) {
        const bool last = i == cuts.size();
        const std::size_t end = last ? payload.size() : cuts[i];
        // Cuts are taken as given: each piece runs from the previous cut (or 0) to this one, and
        // the last runs to the payload's end. For example, 10 bytes cut at {4} give a piece marked
        // -4 holding 4 bytes, then one marked 6.
        const auto len = static_cast<std::int32_t>(end - start);
        const std::int32_t marker = last ? len : -len;
        put_piece(out, marker, payload.subspan(start, end - start), marker);
        start = end;
    }
}

void put_record(Sink& out, std::span<const std::uint8_t> payload, std::int64_t pieces) {
    const auto n = static_cast<std::int64_t>(payload.size());
    // count is pieces clamped to 1..n, so no piece is empty unless the payload is. For example, 3
    // bytes asked for in 5 pieces give 3 pieces.
    const std::int64_t count = piece_count(n, pieces);
    std::int64_t start = 0;
    for (std::int64_t i = 1; i <= count; ++i) {
        // The cut offsets are n·i/count: for n 10 and count 3 they are 3, 6 and 10, giving markers
        // -3, -3 and 4.
        const std::int64_t end = i == count ? n : n * i / count;
        const auto len = static_cast<std::int32_t>(end - start);
        const std::int32_t marker = i == count ? len : -len;
        put_piece(out, marker, payload.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)),
                  marker);
        start = end;
    }
}

// Each piece adds its two 4-byte markers: 10 bytes in 3 pieces take 10 + 24 = 34 bytes.
std::int64_t framed_size(std::int64_t n, std::int64_t pieces) { return n + 8 * piece_count(n, pieces); }

Bytes piece(std::int32_t lead, const Bytes& payload, std::int32_t trail) {
    Bytes b;
    BytesSink s(b);
    put_piece(s, lead, payload, trail);
    return b;
}

Bytes frame(const Bytes& payload, std::int64_t pieces) {
    Bytes b;
    BytesSink s(b);
    put_record(s, payload, pieces);
    return b;
}

Bytes frame_split_at(const Bytes& payload, const std::vector<std::size_t>& cuts) {
    Bytes b;
    BytesSink s(b);
    put_record_split_at(s, payload, cuts);
    return b;
}

Bytes cut(Bytes b, std::size_t n) {
    // Dropping more bytes than there are leaves nothing, rather than wrapping the size.
    b.resize(n > b.size() ? 0 : b.size() - n);
    return b;
}

// ------------------------------------------------------------------- header

Network chain(const std::vector<std::vector<float>>& reaches, std::int32_t kbl) {
    Network net;
    net.kbl = kbl;
    std::int32_t next = 1;
    for (std::size_t k = 0; k < reaches.size(); ++k) {
        // Sections are numbered from 1 across all reaches: reaches of 3 and 2 Pks get the bounds
        // (1, 3) and (4, 5).
        net.ibu.push_back(static_cast<std::int32_t>(k + 1));
        const auto n = static_cast<std::int32_t>(reaches[k].size());
        net.bounds.emplace_back(next, next + n - 1);
        net.xl.insert(net.xl.end(), reaches[k].begin(), reaches[k].end());
        next += n;
    }
    return net;
}

void put_header(Sink& out, const Network& net, std::int64_t pieces) {
    Payload p;
    auto add = [&] {
        put_record(out, p.bytes(), pieces);
        p.clear();
    };
    // Entry s - 1 of a table, or the default when the table does not hold it.
    auto at = [](const auto& table, std::int64_t s, auto otherwise) {
        // s counts from 1, and a table shorter than s, as when ismax_override exceeds it, yields
        // the default.
        return s <= static_cast<std::int64_t>(table.size()) ? table[static_cast<std::size_t>(s - 1)] : otherwise;
    };
    const std::int32_t ismax = net.ismax();
    p.i32(net.ibmax()).i32(ismax).i32(net.kbl);
    add();
    p.i32s(net.ibu);
    add();
    for (auto [a, b] : net.bounds) p.i32(a).i32(b);
    add();
    // A block size of 0 becomes 2^40, more than any int32 section count, so one block holds every
    // section. A negative size counts by its absolute value, negated in 64 bits so that the most
    // negative kbl does not overflow.
    const std::int64_t block = net.kbl == 0  ? std::int64_t{1} << 40
                               : net.kbl < 0 ? -static_cast<std::int64_t>(net.kbl)
                                             : net.kbl;
    auto blocks = [&](auto section) {
        // There is one record per block: with ismax 7 and block 3, sections 1–3, 4–6 and 7 give
        // three records, and an ismax of 0 gives none.
        for (std::int64_t ks = 1; ks <= ismax; ks += block) {
            for (std::int64_t s = ks; s <= std::min<std::int64_t>(ks + block - 1, ismax); ++s) section(s);
            add();
        }
    };
    blocks([&](std::int64_t s) { p.f32(at(net.xl, s, 0.0f)); });
    p.f32(net.zmin);
    add();
    blocks([&](std::int64_t s) {
        // The three values of each section are interleaved within a block rather than written as
        // three tables.
        p.f32(at(net.zfd, s, 100.0f + static_cast<float>(s))).f32(at(net.ygeo, s, 2.0f)).f32(at(net.ybas, s, 0.5f));
    });
    blocks([&](std::int64_t s) { p.i32(at(net.ibs, s, static_cast<std::int32_t>(s % 7))); });
}

Bytes header(const Network& net) {
    Bytes b;
    BytesSink s(b);
    put_header(s, net);
    return b;
}

// ------------------------------------------------------------- time records

void time_payload(Payload& p, bool long_t, double t, char letter, std::span<const float> values,
                  const RecordOptions& opt) {
    // An npts below 0 writes the true value count; any npts of 0 or more is written as given, even
    // when it disagrees with the values.
    p.i32(opt.npts >= 0 ? opt.npts : static_cast<std::int32_t>(values.size()));
    if (long_t) {
        p.f64(t);
    } else {
        p.f32(static_cast<float>(t));
    }
    p.byte(static_cast<std::uint8_t>(letter)).f32s(values.data(), values.size());
    for (int i = 0; i < opt.extra; ++i) p.byte(0xAB);
}

ResultsWriter& ResultsWriter::header(const Network& net, std::int64_t pieces) {
    put_header(out_, net, pieces);
    // The date width follows the sign of the block size, so the records written after the header
    // match it.
    long_t_ = net.kbl < 0;
    return *this;
}

ResultsWriter& ResultsWriter::record(double t, char letter, std::span<const float> values, const RecordOptions& opt) {
    // scratch_ is reused across records, so clearing keeps its capacity instead of allocating each
    // time.
    scratch_.clear();
    time_payload(scratch_, long_t_, t, letter, values, opt);
    if (opt.cuts.empty()) {
        put_record(out_, scratch_.bytes(), opt.pieces);
    } else {
        put_record_split_at(out_, scratch_.bytes(), opt.cuts);
    }
    return *this;
}

ResultsWriter& ResultsWriter::raw(std::span<const std::uint8_t> b) {
    out_.write(b.data(), b.size());
    return *this;
}

ResultsImage::ResultsImage(const Network& net) : data_(kit::header(net)), long_t_(net.kbl < 0) {}

ResultsImage& ResultsImage::record(double t, char letter, const std::vector<float>& values, const Options& opt) {
    BytesSink s(data_);
    // A temporary writer over a BytesSink appends the record to data_ with this image's date
    // width.
    ResultsWriter(s, long_t_).record(t, letter, values, opt);
    return *this;
}

ResultsImage& ResultsImage::raw(const Bytes& b) {
    data_.insert(data_.end(), b.begin(), b.end());
    return *this;
}

ResultsImage& ResultsImage::cut(std::size_t n) {
    data_ = kit::cut(std::move(data_), n);
    return *this;
}

void ResultsImage::save(const std::filesystem::path& path) const {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data_.data()), static_cast<std::streamsize>(data_.size()));
    // The stream state is checked once after the write, so a failed open is also reported here.
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace kit
