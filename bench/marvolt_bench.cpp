// Converts generated OFF objects at the format's limit (32,767 vertices and
// 32,767 polygons, each polygon with its own colour in a generic colour file)
// and reports the time and the peak memory of the conversion. A second object
// with few vertices shows that memory does not grow with the vertex count.
//
// Usage: marvolt_bench [repeats]
#include "marvolt/marvolt.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int limit = 32767;

// The kernel keeps this figure as a high-water mark for the whole process, so it can rise between
// two calls but does not fall when memory is freed.
long peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Writes NAME.geom and NAME.pcol into the current folder. The vertex count must be above zero,
// since the polygon indices are taken modulo it.
void write_object(const std::string &name, int vertices, int polygons) {
    std::FILE *geom = std::fopen((name + ".geom").c_str(), "w");
    std::fprintf(geom, "%d %d %d\n", vertices, polygons, 4 * polygons);
    for (int v = 0; v < vertices; ++v)
        std::fprintf(geom, "%.6f %.6f %.6f\n", (v % 32) * 0.25 - 3.1, (v / 32 % 32) * 0.5,
                     (v / 1024) * -0.125);
    // Indices count from 1 and wrap at the vertex count: polygon 0 is 1 2 34 33, and with 100
    // vertices polygon 99 is 100 1 33 32.
    for (int p = 0; p < polygons; ++p)
        std::fprintf(geom, "4 %d %d %d %d\n", p % vertices + 1, (p + 1) % vertices + 1,
                     (p + 33) % vertices + 1, (p + 32) % vertices + 1);
    std::fclose(geom);
    std::FILE *pcol = std::fopen((name + ".pcol").c_str(), "w");
    std::fprintf(pcol, "%d\n", polygons);
    // The polygon number is split into base-101 digits, so no two polygons share a colour: 100
    // gives 1 0 0, 101 gives 0 0.01 0 and 10201 gives 0 0 0.25. At the limit the third part
    // reaches 0.75.
    for (int p = 0; p < polygons; ++p)
        std::fprintf(pcol, "\t%f %f %f \n", (p % 101) / 100.0, (p / 101 % 101) / 100.0,
                     (p / 10201) / 4.0);
    std::fclose(pcol);
}

// Best wall time of `repeats` conversions, in seconds.
double convert(const std::string &name, int repeats) {
    double best = 1e300;
    for (int r = 0; r < repeats; ++r) {
        plg::MemorySource no_input("");
        plg::TextReader in(no_input);
        plg::StringSink out_sink, err_sink;
        plg::TextWriter out(out_sink), err(err_sink);
        auto start = std::chrono::steady_clock::now();
        int status = plg::run_tool(marvolt::tool, {"-s1000", name}, plg::Streams{in, out, err});
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // The clock has already been read, so this last flush is not timed.
        out.flush();
        if (status != 0) {
            std::fprintf(stderr, "conversion of %s failed:\n%s", name.c_str(),
                         out_sink.text.c_str());
            std::exit(1);
        }
        best = took.count() < best ? took.count() : best;
    }
    return best;
}

} // namespace

int main(int argc, char **argv) {
    int repeats = argc > 1 ? std::atoi(argv[1]) : 3;
    // atoi gives 0 for text that is no number; one run at least is needed for a real best time.
    if (repeats < 1)
        repeats = 1;
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("marvolt-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    write_object("few", 100, limit);
    write_object("limit", limit, limit);

    std::printf("%-28s %10s %14s %14s\n", "object", "best time", "peak before", "peak after");
    // The small object goes first because the peak cannot fall: after the large one, its own
    // figures would be hidden.
    for (const char *name : {"few", "limit"}) {
        long before = peak_kib();
        double seconds = convert(name, repeats);
        long after = peak_kib();
        std::uintmax_t bytes = fs::file_size(std::string(name) + ".geom");
        std::printf("%-5s (%5d V, %5d P, %4ju KiB) %8.1f ms %10ld KiB %10ld KiB\n", name,
                    std::string(name) == "few" ? 100 : limit, limit, bytes / 1024, seconds * 1000,
                    before, after);
    }
    // Steps out of the folder before it is deleted.
    fs::current_path(folder.parent_path());
    fs::remove_all(folder);
    return 0;
}
