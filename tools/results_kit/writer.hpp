// The one writer of results files outside the tool: a header from a network,
// time records with 4- or 8-byte dates, records in pieces (of nearly equal
// size or cut at given offsets), and the damage a test or a fuzz seed needs:
// extra payload bytes, a count that claims more or fewer values than the
// record holds, trailing markers that lie, stray bytes, a file cut short.
//
// A record is a payload between two 4-byte little-endian byte counts. A
// record may be stored in pieces: every piece has its own two counts, and a
// negative leading count says that another piece of the same record follows.
//
// Files are written to a Sink: a byte vector for tests and fuzz inputs, or a
// file written in large blocks for runs of several gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kit {

using Bytes = std::vector<std::uint8_t>;

// The fields of one record, packed little-endian whatever the machine.
class Payload {
public:
    Payload& i32(std::int32_t v);
    Payload& f32(float v);
    Payload& f64(double v);
    Payload& byte(std::uint8_t v);
    Payload& f32s(const std::vector<float>& v) { return f32s(v.data(), v.size()); }
    Payload& f32s(const float* v, std::size_t n);
    Payload& i32s(const std::vector<std::int32_t>& v);
    void clear() { data_.clear(); }
    std::size_t size() const { return data_.size(); }
    const Bytes& bytes() const { return data_; }

private:
    Bytes data_;
};

// Where the bytes of a file go.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void write(const std::uint8_t* data, std::size_t n) = 0;
};

// Appends to a byte vector.
class BytesSink final : public Sink {
public:
    explicit BytesSink(Bytes& to) : to_(to) {}
    void write(const std::uint8_t* data, std::size_t n) override;

private:
    Bytes& to_;
};

// A file written from its start in blocks of several megabytes, one system
// call per block. Failures throw std::runtime_error naming the file.
class FileSink final : public Sink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    void write(const std::uint8_t* data, std::size_t n) override;
    // Writes what is left and closes the file; the number of bytes written.
    std::int64_t close();

private:
    void flush();
    std::string path_;
    std::FILE* f_ = nullptr;
    std::vector<std::uint8_t> buf_;
    std::size_t len_ = 0;
    std::int64_t total_ = 0;
};

// ------------------------------------------------------------------ framing

// One piece with the markers given as they are (a trailing marker may lie).
void put_piece(Sink& out, std::int32_t lead, std::span<const std::uint8_t> payload, std::int32_t trail);
// A record in `pieces` pieces of nearly equal size, cut at size·i/pieces. No
// piece is empty: a payload shorter than `pieces` gets one piece per byte
// (an empty payload, one empty piece).
void put_record(Sink& out, std::span<const std::uint8_t> payload, std::int64_t pieces = 1);
// A record cut into pieces at the given payload offsets, taken as they are:
// an offset repeated or at 0 gives an empty piece, whose leading marker of
// zero ends the record there.
void put_record_split_at(Sink& out, std::span<const std::uint8_t> payload, const std::vector<std::size_t>& cuts);
// Bytes taken by a record of n payload bytes written by put_record.
std::int64_t framed_size(std::int64_t n, std::int64_t pieces = 1);

// The same, as bytes.
Bytes piece(std::int32_t lead, const Bytes& payload, std::int32_t trail);
Bytes frame(const Bytes& payload, std::int64_t pieces = 1);
Bytes frame_split_at(const Bytes& payload, const std::vector<std::size_t>& cuts);
// The bytes without their last n (none left when n is larger).
Bytes cut(Bytes b, std::size_t n);

// ------------------------------------------------------------------- header

// A network as the header describes it. The values that the tool reads are
// given; the others have plain defaults unless given too.
struct Network {
    std::int32_t kbl = 3;                                       // block size; negative: 8-byte dates
    std::vector<std::int32_t> ibu;                              // reach order, one entry per reach
    std::vector<std::pair<std::int32_t, std::int32_t>> bounds;  // is1, is2 at each position
    std::vector<float> xl;                                      // Pk of each section (0 past its end)
    std::int32_t ibmax_override = -1;                           // written instead of ibu.size() when >= 0
    std::int32_t ismax_override = -1;                           // written instead of xl.size() when >= 0
    // Section s (from 1) takes entry s - 1 when the table holds it; otherwise
    // zfd 100 + s, ygeo 2, ybas 0.5, ibs s % 7.
    float zmin = -1.5f;
    std::vector<float> zfd, ygeo, ybas;
    std::vector<std::int32_t> ibs;

    std::int32_t ibmax() const { return ibmax_override >= 0 ? ibmax_override : static_cast<std::int32_t>(ibu.size()); }
    std::int32_t ismax() const { return ismax_override >= 0 ? ismax_override : static_cast<std::int32_t>(xl.size()); }
};

// A network of consecutive reaches, each given by its section Pks; reach k
// (from 1) is stored at position k.
Network chain(const std::vector<std::vector<float>>& reaches, std::int32_t kbl = 3);

// The header records of a network, each in `pieces` pieces. A block size of 0
// is written as it is, with all the sections in one block.
void put_header(Sink& out, const Network& net, std::int64_t pieces = 1);
Bytes header(const Network& net);

// ------------------------------------------------------------- time records

// How a time record is written.
struct RecordOptions {
    int pieces = 1;                  // pieces of the record
    int extra = 0;                   // extra payload bytes (0xAB) after the values
    std::int32_t npts = -1;          // count written instead of the number of values when >= 0
    std::vector<std::size_t> cuts{};  // when given: the payload offsets where pieces are cut, instead of `pieces`
};

// The payload of a time record: count, date (8 bytes with `long_t`, else 4),
// letter, values, extra bytes.
void time_payload(Payload& p, bool long_t, double t, char letter, std::span<const float> values,
                  const RecordOptions& opt = {});

// A results file written record after record to a sink.
class ResultsWriter {
public:
    explicit ResultsWriter(Sink& out, bool long_t = false) : out_(out), long_t_(long_t) {}
    // The header records; the network's block size sets the date width.
    ResultsWriter& header(const Network& net, std::int64_t pieces = 1);
    ResultsWriter& record(double t, char letter, std::span<const float> values, const RecordOptions& opt = {});
    ResultsWriter& raw(std::span<const std::uint8_t> b);
    bool long_t() const { return long_t_; }

private:
    Sink& out_;
    bool long_t_;
    Payload scratch_;
};

// The bytes of a results file held in memory, for tests: written, then cut or
// saved.
class ResultsImage {
public:
    using Options = RecordOptions;

    explicit ResultsImage(const Network& net);  // the header records
    ResultsImage() = default;                   // an empty file, 4-byte dates

    ResultsImage& record(double t, char letter, const std::vector<float>& values) {
        return record(t, letter, values, Options{});
    }
    ResultsImage& record(double t, char letter, const std::vector<float>& values, const Options& opt);
    ResultsImage& raw(const Bytes& b);
    ResultsImage& cut(std::size_t n);  // drops the last n bytes

    bool long_t() const { return long_t_; }
    const Bytes& bytes() const { return data_; }
    void save(const std::filesystem::path& path) const;

private:
    Bytes data_;
    bool long_t_ = false;
};

}  // namespace kit
