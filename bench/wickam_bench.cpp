// Converts generated Movie.BYU objects with the wickam program and reports its
// throughput (input MB/s, with and without the cost of starting the program)
// and its peak resident memory. The objects stand at the format's limit
// (32,767 vertices and polygons) in the layouts real files use; a tiny object
// shows the memory any run takes, whatever the size of its input.
//
// Usage: bench_wickam [runs]   (default 10 runs of each case, best time kept)
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <string>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int limit = 32767;

// A small deterministic generator, so every run converts the same object.
struct Lcg {
    unsigned long long state = 12345;
    double next_unit() { // in [-1, 1)
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 4503599627370496.0 - 1.0;
    }
};

enum class Layout {
    fortran, // 6E12.5 and 10I6: negatives glued to the number before them
    one_line // every number on a single line with one blank between them
};

std::string generate_byu(int vertices, int polygons, Layout layout) {
    std::string text;
    char field[32];
    auto put = [&](const char *fixed_format, const char *free_format, auto value, int &column,
                   int per_line) {
        std::snprintf(field, sizeof field, layout == Layout::fortran ? fixed_format : free_format,
                      value);
        text += field;
        if (layout == Layout::fortran && ++column == per_line) {
            text += '\n';
            column = 0;
        }
    };
    int column = 0;
    auto end_record = [&] {
        if (layout == Layout::fortran && column != 0)
            text += '\n';
        column = 0;
    };
    // Free format for the header: the edge count needs more than six columns.
    text += " 1 " + std::to_string(vertices) + ' ' + std::to_string(polygons) + ' ' +
            std::to_string(4 * polygons) + '\n';
    put("%6d", " %d", 1, column, 10);
    put("%6d", " %d", polygons, column, 10);
    end_record();
    Lcg random;
    for (int i = 0; i < 3 * vertices; ++i)
        put("%12.5E", " %.5E", random.next_unit(), column, 6);
    end_record();
    for (int p = 0; p < polygons; ++p)
        for (int k = 0; k < 4; ++k) {
            int number = (p + k) % vertices + 1;
            put("%6d", " %d", k == 3 ? -number : number, column, 10);
        }
    end_record();
    if (layout == Layout::one_line)
        text += '\n';
    return text;
}

struct RunResult {
    double seconds;
    long peak_kib;
    int status;
};

// The program's own peak resident memory (VmHWM) read while it stands stopped
// at its exit, so that nothing of this process is counted with it. 0 when the
// figure cannot be read.
long peak_memory_at_exit(pid_t child) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(child));
    FILE *status = std::fopen(path, "r");
    if (status == nullptr)
        return 0;
    long kib = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld", &kib) == 1)
            break;
    std::fclose(status);
    return kib;
}

// Runs the program once with the file as standard input and standard output
// thrown away, traced so that it stops at its exit for its peak memory.
RunResult run_wickam_program(const std::string &input_path, const std::vector<std::string> &args) {
    std::vector<char *> argv;
    std::string program = WICKAM_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string &arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        int in = open(input_path.c_str(), O_RDONLY);
        int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0)
            _exit(127);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    long peak = 0;
    int status = 0;
    waitpid(child, &status, 0); // stopped at the exec, when traced
    if (WIFSTOPPED(status)) {
        ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT);
        ptrace(PTRACE_CONT, child, nullptr, nullptr);
        while (waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
            if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
                peak = peak_memory_at_exit(child);
            int signal = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
            ptrace(PTRACE_CONT, child, nullptr, signal);
        }
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count(), peak, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

std::string write_temporary(const std::string &text) {
    char path[] = "/tmp/bench_wickam_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        std::perror("bench_wickam: temporary input");
        std::exit(1);
    }
    close(fd);
    return path;
}

struct Case {
    const char *name;
    int vertices;
    int polygons;
    Layout layout;
    std::vector<std::string> args;
};

} // namespace

int main(int argc, char **argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const Case cases[] = {
        {"tiny object (8 V, 6 P)", 8, 6, Layout::fortran, {"1000", "tiny"}},
        {"limit, FORTRAN columns", limit, limit, Layout::fortran, {"1000", "limit"}},
        {"limit, one single line", limit, limit, Layout::one_line, {"1000", "limit"}},
        {"limit, -d (16383 P)", limit, limit / 2, Layout::fortran, {"-d", "1000", "limit"}},
    };
    std::printf("%-26s %9s %9s %11s %15s %13s\n", "case", "input MB", "best ms", "input MB/s",
                "net of start-up", "peak RSS KiB");
    std::vector<std::string> paths;
    std::vector<double> sizes;
    for (const Case &c : cases) {
        std::string text = generate_byu(c.vertices, c.polygons, c.layout);
        paths.push_back(write_temporary(text));
        sizes.push_back(static_cast<double>(text.size()) / 1e6);
    }
    int failures = 0;
    double start_up = 0; // the tiny case's time, taken as the cost of starting the program
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        double best = 1e9;
        long peak = 0;
        for (int i = 0; i < runs; ++i) {
            RunResult r = run_wickam_program(paths[k], cases[k].args);
            if (r.status != 0) {
                std::fprintf(stderr, "bench_wickam: %s: exit status %d\n", cases[k].name, r.status);
                ++failures;
                break;
            }
            best = std::min(best, r.seconds);
            peak = std::max(peak, r.peak_kib);
        }
        unlink(paths[k].c_str());
        if (k == 0)
            start_up = best;
        std::printf("%-26s %9.2f %9.2f %11.1f %15.1f %13ld\n", cases[k].name, sizes[k], best * 1e3,
                    sizes[k] / best, k == 0 ? 0.0 : sizes[k] / (best - start_up), peak);
    }
    return failures == 0 ? 0 : 1;
}
