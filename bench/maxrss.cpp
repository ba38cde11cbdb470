// maxrss: runs a command and reports its peak resident memory, for machines
// without /usr/bin/time. Prints "Maximum resident set size (kbytes): N" on
// standard error, as "/usr/bin/time -v" does, and exits with the command's status.
//
// Usage: maxrss COMMAND [ARGS...]
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: maxrss COMMAND [ARGS...]\n");
        return 2;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("maxrss: fork");
        return 2;
    }
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "maxrss: cannot run %s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("maxrss: wait4");
            return 2;
        }
    }
    std::fprintf(stderr, "\tMaximum resident set size (kbytes): %ld\n", usage.ru_maxrss);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
