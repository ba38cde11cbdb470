// On Windows the results file is read with positioned reads only: a view that
// cannot be read any more would end the process without a report.
#include "platform/platform.hpp"

namespace platform {

std::size_t map_granularity() { return 65536; }

const void* map_view(Handle, std::int64_t, std::size_t) { return nullptr; }

void unmap_view(const void*, std::size_t) {}

void set_view_fault_report(const std::string&) {}

}  // namespace platform
