/*
 * Maps read-only shared views of an open file with mmap. It can also register a report that a
 * SIGBUS handler writes to standard error before ending the process with status 2.
 */
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/platform.hpp"

namespace platform {

namespace {

// The report is kept in static storage: the fault handler may only write it out.
char fault_report[2048];
std::size_t fault_report_len = 0;

extern "C" void on_view_fault(int) {
    if (fault_report_len > 0) (void)!::write(2, fault_report, fault_report_len);
    ::_exit(2);
}

}  // namespace

// Falls back to 4096 when sysconf fails and gives no positive page size.
std::size_t map_granularity() {
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

const void* map_view(Handle h, std::int64_t offset, std::size_t length) {
    if (length == 0) return nullptr;
    // A zero length or a failed mmap both give nullptr.
    void* p = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, static_cast<int>(h), static_cast<off_t>(offset));
    return p == MAP_FAILED ? nullptr : p;
}

void unmap_view(const void* view, std::size_t length) {
    if (view != nullptr) ::munmap(const_cast<void*>(view), length);
}

void set_view_fault_report(const std::string& report) {
    // A report longer than the 2048-byte buffer is cut to its first 2048 bytes.
    fault_report_len = std::min(report.size(), sizeof fault_report);
    std::memcpy(fault_report, report.data(), fault_report_len);
    struct sigaction sa {};
    sa.sa_handler = on_view_fault;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGBUS, &sa, nullptr);
}

}  // namespace platform
