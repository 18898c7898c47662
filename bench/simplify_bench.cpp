// meshoptimizer's simplifier alone on the triangles of a PLG object: the
// baseline plgfit's reduction is measured against. Reads the object (every
// polygon filled as a fan from its first corner), then times the simplify
// call alone, with no options, and prints "seconds=S triangles=T error=E"
// (the median of the runs, the triangles left and the relative error).
// Usage: bench_simplify RATIO [ERROR [RUNS]] < object.plg
//   RATIO   the fraction of the triangles to keep (0.1 keeps a tenth)
//   ERROR   the target error, relative to the object's size ("none", the
//           default: no bound)
//   RUNS    how many times to time the call (default 11)

#include "plg/plg_reader.hpp"

#include <meshoptimizer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_simplify RATIO [ERROR [RUNS]] < object.plg\n");
        return 2;
    }
    const double ratio = std::atof(argv[1]);
    const bool bounded = argc > 2 && std::strcmp(argv[2], "none") != 0;
    const float error =
        bounded ? static_cast<float>(std::atof(argv[2])) : std::numeric_limits<float>::max();
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 11;

    plg::FdSource source(STDIN_FILENO);
    plg::TextReader in(source);
    const std::vector<plg::Object> objects = plg::read_plg_strictly(in);
    const plg::Object &object = objects.at(0);
    std::vector<float> positions;
    for (const plg::Vertex &v : object.vertices)
        positions.insert(positions.end(), {static_cast<float>(v.x), static_cast<float>(v.y),
                                           static_cast<float>(v.z)});
    std::vector<unsigned> indices;
    for (const plg::Polygon &polygon : object.polygons) {
        const auto corners = object.indices_of(polygon);
        for (std::size_t i = 1; i + 1 < corners.size(); ++i)
            indices.insert(indices.end(),
                           {static_cast<unsigned>(corners[0]), static_cast<unsigned>(corners[i]),
                            static_cast<unsigned>(corners[i + 1])});
    }
    const std::size_t target = 3 * static_cast<std::size_t>(ratio * double(indices.size() / 3));
    std::vector<unsigned> kept(indices.size());
    std::vector<double> times;
    std::size_t count = 0;
    float result_error = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        count = meshopt_simplify(kept.data(), indices.data(), indices.size(), positions.data(),
                                 object.vertices.size(), 3 * sizeof(float), target, error, 0,
                                 &result_error);
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    std::printf("seconds=%.6f triangles=%zu error=%g\n", times[std::size_t(runs / 2)], count / 3,
                double(result_error));
    return 0;
}
