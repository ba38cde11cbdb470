/*
 * Keeps text in one heap block that `room`/`commit`, `put` and `append` write straight into. With
 * an Output, the block is handed on whenever it fills; without one, it doubles until the text
 * fits.
 */
#include "cli/output_buffer.hpp"

#include <cstring>

#include "cli/output.hpp"

namespace cli {

OutputBuffer::OutputBuffer() : data_(new char[4096]), capacity_(4096) {}

OutputBuffer::OutputBuffer(Output& out, std::size_t block) : out_(&out), data_(new char[block]), capacity_(block) {}

OutputBuffer::~OutputBuffer() = default;

void OutputBuffer::append(std::string_view s) {
    // A long text goes on in pieces rather than growing the block.
    while (out_ != nullptr && s.size() > capacity_ - size_) {
        const std::size_t part = capacity_ - size_;
        std::memcpy(data_.get() + size_, s.data(), part);
        size_ += part;
        flush();
        s.remove_prefix(part);
    }
    std::memcpy(room(s.size()), s.data(), s.size());
    size_ += s.size();
}

void OutputBuffer::flush() {
    if (out_ == nullptr || size_ == 0) return;
    out_->write(text());
    size_ = 0;
}

void OutputBuffer::make_room(std::size_t n) {
    // After a flush the block is empty, so with an Output it grows only for a single piece larger
    // than the block.
    if (out_ != nullptr) flush();
    if (size_ + n <= capacity_) return;
    std::size_t capacity = capacity_ * 2;
    while (capacity < size_ + n) capacity *= 2;
    std::unique_ptr<char[]> data(new char[capacity]);
    std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

}  // namespace cli
