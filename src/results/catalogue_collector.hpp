// The catalogue: what the time records hold, letter by letter. It sees the
// head of every record the engine reads, of any letter, and none of its values.
#pragma once

#include <array>
#include <cstdint>

#include "results/requests.hpp"
#include "results/time_record.hpp"

namespace results {

class CatalogueCollector {
public:
    explicit CatalogueCollector(CatalogueScope scope) : scope_(scope) {}

    const CatalogueResult& result() const { return result_; }
    // Whether it keeps the pass going to the end of the file.
    bool holds_the_pass() const { return scope_ == CatalogueScope::whole_file; }

    void note(const TimeRecord& record);
    // The pass stopped: at the end of the file (`at_end`), or where the other
    // requests were served; served there only when it covers the records read.
    void pass_stopped(bool at_end);
    // The readable part of the file ended: nothing more is to be read.
    void readable_part_ended() { result_.served = true; }

private:
    CatalogueScope scope_;
    CatalogueResult result_;
    std::array<std::int32_t, 256> variable_of_{};  // 1 + index in result_.variables, 0 when none
};

}  // namespace results
