// Times jointex's weld against a plain linear scan over the kept vertices, on
// generated objects and a scene of objects welded in turn, and checks that
// both give the same result.
// Usage: bench_jointex [seconds per measurement, default 0.3]
//        bench_jointex --linear-scan-process [DISTANCE] < IN > OUT
// The second form is jointex itself, reading and writing the same text,
// with a weld that tests every kept vertex in turn instead of using the
// index: run_benchmarks.py times both programs as whole processes.

#include "jointex/jointex.hpp"
#include "jointex/weld.hpp"
#include "plg/tool_main.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using jointex::Point;
using jointex::WeldResult;

namespace {

using jointex::weld_by_linear_scan;

bool same(const WeldResult &a, const WeldResult &b) {
    if (a.index_map != b.index_map || a.kept.size() != b.kept.size())
        return false;
    for (std::size_t k = 0; k < a.kept.size(); ++k)
        if (a.kept[k].x != b.kept[k].x || a.kept[k].y != b.kept[k].y || a.kept[k].z != b.kept[k].z)
            return false;
    return true;
}

// The shortest time of one call, in seconds. Calls are timed in batches of
// at least a millisecond, at least three batches and `budget` seconds in all;
// the machine may be busy with other work, and the shortest batch is the one
// least disturbed by it.
double seconds_per_call(const std::function<WeldResult()> &call, double budget) {
    using clock = std::chrono::steady_clock;
    volatile std::size_t sink = 0;
    auto time_batch = [&](std::size_t calls) {
        const auto start = clock::now();
        for (std::size_t i = 0; i < calls; ++i)
            sink = sink + call().kept.size();
        return std::chrono::duration<double>(clock::now() - start).count();
    };
    std::size_t batch = 1;
    while (time_batch(batch) < 1e-3)
        batch *= 2;
    double best = 1e300, total = 0;
    for (int batches = 0; batches < 3 || total < budget; ++batches) {
        const double t = time_batch(batch);
        best = std::min(best, t / static_cast<double>(batch));
        total += t;
    }
    return best;
}

std::mt19937 rng(12345);

float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

// Points on a jittered lattice with the given spacing; with spacing 1.5 and
// jitter 0.2 no two lie closer than 1.1.
std::vector<Point> lattice(std::size_t count, float spacing, float jitter) {
    std::vector<Point> points;
    const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(count))));
    for (int i = 0; i < side && points.size() < count; ++i)
        for (int j = 0; j < side && points.size() < count; ++j)
            for (int k = 0; k < side && points.size() < count; ++k)
                points.push_back({i * spacing + uniform(-jitter, jitter),
                                  j * spacing + uniform(-jitter, jitter),
                                  k * spacing + uniform(-jitter, jitter)});
    return points;
}

std::vector<Point> nothing_merges(std::size_t count) {
    auto points = lattice(count, 1.5f, 0.2f);
    std::shuffle(points.begin(), points.end(), rng);
    return points;
}

// Pairs 0.5 apart at most, the pairs 3 apart: every second vertex merges.
std::vector<Point> half_merge(std::size_t count) {
    auto centres = lattice((count + 1) / 2, 3.0f, 0.2f);
    std::vector<Point> points;
    for (const Point &c : centres) {
        points.push_back(c);
        if (points.size() < count)
            points.push_back({c.x + uniform(-0.28f, 0.28f), c.y + uniform(-0.28f, 0.28f),
                              c.z + uniform(-0.28f, 0.28f)});
    }
    std::shuffle(points.begin(), points.end(), rng);
    return points;
}

// All within a cube of side 0.5: every vertex merges into the first.
std::vector<Point> everything_merges(std::size_t count) {
    std::vector<Point> points;
    for (std::size_t i = 0; i < count; ++i)
        points.push_back({uniform(0, 0.5f), uniform(0, 0.5f), uniform(0, 0.5f)});
    return points;
}

bool measure(const char *name, const std::vector<Point> &input, double budget) {
    const float threshold = jointex::weld_threshold(1.0f);
    const WeldResult indexed = jointex::weld_vertices(input, threshold);
    const WeldResult scanned = weld_by_linear_scan(input, threshold);
    const bool ok = same(indexed, scanned);
    const double t_index =
        seconds_per_call([&] { return jointex::weld_vertices(input, threshold); }, budget);
    const double t_scan =
        seconds_per_call([&] { return weld_by_linear_scan(input, threshold); }, budget);
    std::printf("%-20s %6zu %6zu %14.3f %14.3f %9.1fx %s\n", name, input.size(),
                indexed.kept.size(), t_index * 1e6, t_scan * 1e6, t_scan / t_index,
                ok ? "" : "RESULTS DIFFER");
    return ok;
}

// A scene: objects welded one after the other, each on its own, as jointex
// welds its input.
bool measure_scene(const char *name, const std::vector<std::vector<Point>> &objects,
                   double budget) {
    const float threshold = jointex::weld_threshold(1.0f);
    bool ok = true;
    std::size_t input = 0, kept = 0;
    for (const std::vector<Point> &object : objects) {
        const WeldResult indexed = jointex::weld_vertices(object, threshold);
        ok &= same(indexed, weld_by_linear_scan(object, threshold));
        input += object.size();
        kept += indexed.kept.size();
    }
    auto weld_all = [&](WeldResult (*weld)(std::span<const Point>, float)) {
        WeldResult last;
        for (const std::vector<Point> &object : objects)
            last = weld(object, threshold);
        return last;
    };
    const double t_index =
        seconds_per_call([&] { return weld_all(jointex::weld_vertices); }, budget);
    const double t_scan = seconds_per_call([&] { return weld_all(weld_by_linear_scan); }, budget);
    std::printf("%-20s %6zu %6zu %14.3f %14.3f %9.1fx %s\n", name, input, kept, t_index * 1e6,
                t_scan * 1e6, t_scan / t_index, ok ? "" : "RESULTS DIFFER");
    return ok;
}

} // namespace

int main(int argc, char **argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--linear-scan-process") == 0) {
        jointex::VertexWelder::scan_only = true;
        return plg::run_on_standard_streams(argc - 1, argv + 1, jointex::tool);
    }
    const double budget = argc > 1 ? std::atof(argv[1]) : 0.3;
    std::printf("%-20s %6s %6s %14s %14s %10s\n", "object", "input", "kept", "index (us)",
                "scan (us)", "scan/index");
    bool ok = true;
    const std::size_t full = 32767;
    ok &= measure("nothing merges", nothing_merges(full), budget);
    ok &= measure("half merge", half_merge(full), budget);
    ok &= measure("everything merges", everything_merges(full), budget);
    // 25 objects of 1,310 or 1,311 vertices, 32,767 in all, every second merging.
    std::vector<std::vector<Point>> scene;
    for (std::size_t k = 0; k < 25; ++k)
        scene.push_back(half_merge(full / 25 + (k < full % 25 ? 1 : 0)));
    ok &= measure_scene("scene, 25 objects", scene, budget);
    for (std::size_t n : {4, 16, 32, 64, 65, 100, 128, 256, 1024}) {
        ok &=
            measure(("small, none merge " + std::to_string(n)).c_str(), nothing_merges(n), budget);
        ok &= measure(("small, half merge " + std::to_string(n)).c_str(), half_merge(n), budget);
    }
    return ok ? 0 : 1;
}
