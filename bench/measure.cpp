// measure: runs a command and reports what it cost: wall-clock time, processor
// time in user and system mode, and peak resident memory (from wait4's
// rusage). Used by run_bench.sh for every timed run, and for the peak memory
// where /usr/bin/time is missing.
//
// Usage: measure [-o FILE] COMMAND [ARGS...]
//   Writes to FILE (standard error without -o) the line
//     wall_ms=W user_ms=U sys_ms=S maxrss_kb=K
//   followed by "Maximum resident set size (kbytes): K", as /usr/bin/time -v
//   words it. Exits with the command's status (128 + signal if it was killed).
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double ms(const timeval& tv) { return static_cast<double>(tv.tv_sec) * 1e3 + static_cast<double>(tv.tv_usec) / 1e3; }

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const char* report = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "-o") == 0) {
        report = argv[2];
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "Usage: measure [-o FILE] COMMAND [ARGS...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("measure: fork");
        return 2;
    }
    if (pid == 0) {
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "measure: cannot run %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("measure: wait4");
            return 2;
        }
    }
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    std::FILE* out = stderr;
    if (report != nullptr) {
        out = std::fopen(report, "w");
        if (out == nullptr) {
            std::fprintf(stderr, "measure: cannot write %s: %s\n", report, std::strerror(errno));
            return 2;
        }
    }
    std::fprintf(out, "wall_ms=%.3f user_ms=%.3f sys_ms=%.3f maxrss_kb=%ld\n", wall, ms(usage.ru_utime),
                 ms(usage.ru_stime), usage.ru_maxrss);
    std::fprintf(out, "\tMaximum resident set size (kbytes): %ld\n", usage.ru_maxrss);
    if (out != stderr) std::fclose(out);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
