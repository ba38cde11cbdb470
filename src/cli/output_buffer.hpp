// The text of a table or document on its way out: written straight into one
// large block, handed to the Output each time the block fills, so that a
// document of any size costs one block of memory and one write per block.
// Without an Output the text is kept whole (small texts, tests).
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace cli {

class Output;

class OutputBuffer {
public:
    // Keeps the whole text (text() gives it).
    OutputBuffer();
    // Hands the text to `out` in blocks of about `block` bytes.
    explicit OutputBuffer(Output& out, std::size_t block = std::size_t{1} << 20);
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    ~OutputBuffer();

    // Room for `n` more bytes at the end; write them there and move the end
    // with commit(). The pointer stays valid until the next call.
    char* room(std::size_t n) {
        if (size_ + n > capacity_) make_room(n);
        return data_.get() + size_;
    }
    void commit(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

    void put(char c) { *room(1) = c; ++size_; }
    void append(std::string_view s);

    // What is held and not yet handed on (the whole text without an Output).
    std::string_view text() const { return {data_.get(), size_}; }
    // Drops what is held, keeping the room made for it: a text made again and again.
    void clear() { size_ = 0; }
    // Hands what is held to the Output.
    void flush();

private:
    void make_room(std::size_t n);
    Output* out_ = nullptr;
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace cli
