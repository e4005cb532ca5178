// Runs a program and notes, in the file given first: the start moment (CLOCK_MONOTONIC
// nanoseconds, taken just before the fork), the child's pid, and when it ends its peak
// resident memory and CPU time from wait4. Usage: quiz_run_stats FILE PROGRAM [ARGS...]

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

long long now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void note(const char* path, const char* key, long long value) {
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s %lld\n", key, value);
        std::fclose(f);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: quiz_run_stats FILE PROGRAM [ARGS...]\n");
        return 2;
    }
    const char* out = argv[1];
    long long start = now_ns();
    pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    note(out, "start_ns", start);
    note(out, "pid", pid);
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) < 0) return 2;
    note(out, "maxrss_kb", use.ru_maxrss);
    note(out, "cpu_us",
         (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000000LL + use.ru_utime.tv_usec +
             use.ru_stime.tv_usec);
    note(out, "status", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}
