// Converts generated objects at the formats' limit (32,767 vertices and 32,767
// polygons) through each line filter and reports the input throughput of the
// conversion (run in-process, output discarded) and the peak memory of the
// filter's program, for a small object and for the one at the limit: the two
// should be the same, since the filters hold one line and one polygon.
//
// Usage: bench_filters [BIN_DIR]    (BIN_DIR defaults to the build's bin folder)
//
// Adding a filter: one row in `filters` (with its input generator), and its
// name in bench/CMakeLists.txt.

#include "brenlo/brenlo.hpp"
#include "tuvara/tuvara.hpp"

#include "plg/text_input.hpp"
#include "plg/text_output.hpp"
#include "plg/tool_main.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int limit = 32767;
constexpr int small = 100;
constexpr int repeats = 5;

// Deterministic pseudo-random numbers, so every run converts the same text.
class Numbers {
  public:
    unsigned next(unsigned below) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<unsigned>(state_ >> 33) % below;
    }
    double coordinate() { return (static_cast<int>(next(2000001)) - 1000000) / 1e5; }

  private:
    unsigned long long state_ = 12345;
};

void append_vertices(std::string &text, Numbers &numbers, int vertices) {
    char line[96];
    for (int i = 0; i < vertices; ++i) {
        int n = std::snprintf(line, sizeof line, "%.5f %.5f %.5f\n", numbers.coordinate(),
                              numbers.coordinate(), numbers.coordinate());
        text.append(line, static_cast<std::size_t>(n));
    }
}

// "n [colour] i1 ... in" with 3 or 4 indices counted from 1.
void append_polygons(std::string &text, Numbers &numbers, int vertices, int polygons,
                     bool with_colour) {
    for (int i = 0; i < polygons; ++i) {
        unsigned n = 3 + numbers.next(2);
        text += std::to_string(n);
        if (with_colour)
            text += ' ' + std::to_string(1 + numbers.next(15));
        for (unsigned k = 0; k < n; ++k)
            text += ' ' + std::to_string(1 + numbers.next(static_cast<unsigned>(vertices)));
        text += '\n';
    }
}

std::string make_srf(int vertices, int polygons) {
    Numbers numbers;
    std::string text = "* generated surface\nbench\nsurface\n1 " + std::to_string(vertices) + ' ' +
                       std::to_string(polygons) + " 4 1\nskipped line\n";
    append_vertices(text, numbers, vertices);
    text += "* polygons\n";
    append_polygons(text, numbers, vertices, polygons, true);
    return text;
}

std::string make_shd(int vertices, int polygons) {
    Numbers numbers;
    std::string text = std::to_string(vertices) + ' ' + std::to_string(polygons) + "\nbench\n";
    append_vertices(text, numbers, vertices);
    append_polygons(text, numbers, vertices, polygons, false);
    return text;
}

struct Filter {
    const plg::Tool &tool;
    plg::Arguments args;
    std::string (*make_input)(int vertices, int polygons);
};

const Filter filters[] = {
    {tuvara::tool, {"1000"}, make_srf},
    {brenlo::tool, {"1000"}, make_shd},
};

class DiscardingSink final : public plg::ByteSink {
  public:
    bool write(const char *, std::size_t n) override {
        bytes += n;
        return true;
    }
    std::size_t bytes = 0;
};

// The best of a few in-process runs, in seconds.
double best_conversion_time(const Filter &filter, const std::string &input) {
    double best = 1e30;
    for (int i = 0; i < repeats; ++i) {
        plg::MemorySource source(input);
        plg::TextReader in(source);
        DiscardingSink out_sink;
        plg::StringSink err_sink;
        auto start = std::chrono::steady_clock::now();
        int status;
        {
            plg::TextWriter out(out_sink), err(err_sink);
            status = plg::run_tool(filter.tool, filter.args, plg::Streams{in, out, err});
        }
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (status != 0) {
            std::fprintf(stderr, "%s failed (%d): %s\n", filter.tool.name, status,
                         err_sink.text.c_str());
            std::exit(1);
        }
        best = std::min(best, took.count());
    }
    return best;
}

// Runs the filter's program on `input` (through a file, output to /dev/null)
// and returns its peak resident memory in KiB, or -1 when it could not run.
long peak_memory_kib(const std::string &program, const Filter &filter, const std::string &input) {
    char path[] = "/tmp/filters_bench_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0 || write(fd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        return -1;
    close(fd);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, path, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv{const_cast<char *>(program.c_str())};
    for (const std::string &arg : filter.args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    long peak = -1;
    if (spawned == 0) {
        int status = 0;
        struct rusage usage {};
        if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            peak = usage.ru_maxrss;
    }
    unlink(path);
    return peak;
}

} // namespace

int main(int argc, char **argv) {
    const std::string bin_dir = argc > 1 ? argv[1] : PLG_BIN_DIR;
    std::printf("%-8s %12s %10s %10s %14s %14s\n", "filter", "input bytes", "seconds", "MB/s",
                "peak KiB small", "peak KiB limit");
    for (const Filter &filter : filters) {
        const std::string input = filter.make_input(limit, limit);
        const double seconds = best_conversion_time(filter, input);
        const std::string program = bin_dir + "/" + filter.tool.name;
        const long small_peak = peak_memory_kib(program, filter, filter.make_input(small, small));
        const long limit_peak = peak_memory_kib(program, filter, input);
        std::printf("%-8s %12zu %10.4f %10.1f %14ld %14ld\n", filter.tool.name, input.size(),
                    seconds, static_cast<double>(input.size()) / 1e6 / seconds, small_peak,
                    limit_peak);
    }
    return 0;
}
