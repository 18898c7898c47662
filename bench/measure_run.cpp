// Runs one command and prints its wall time and peak resident memory:
// "seconds=S max_rss_kib=K status=N". The command's standard output and error
// go to /dev/null; its standard input is this program's.
// Usage: bench_measure_run PROGRAM [ARG...]
//
// run_benchmarks.py starts the programs through this small process because
// Linux carries a process's peak memory across fork and exec: a program
// started straight from the Python interpreter would report the
// interpreter's memory as its own.

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_measure_run PROGRAM [ARG...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("bench_measure_run: fork");
        return 2;
    }
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) {
        std::perror("bench_measure_run: wait4");
        return 2;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("seconds=%.6f max_rss_kib=%ld status=%d\n", seconds, usage.ru_maxrss, code);
    return 0;
}
