// The one place where an object becomes PLG text: its header line, then every
// vertex line and polygon line as a tool hands them over. Vertices are scaled,
// rounded and checked here, and the lines handed over are counted: against
// the header's counts, and for the converters' warning about polygons that the
// rounding collapsed. An object whose counts do not fit a PLG header is held
// and written as several objects once its last line is in (plg/held_object.hpp).
#pragma once

#include "plg/collapsed_polygons.hpp"
#include "plg/coordinates.hpp"
#include "plg/held_object.hpp"
#include "plg/numbers.hpp"
#include "plg/object_lines.hpp"
#include "plg/run_failure.hpp"
#include "plg/surface_code.hpp"
#include "plg/text_output.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace plg {

// Source formats name a vertex in a 16-bit field read unsigned, so an object
// of up to this many vertices can be converted (and split).
constexpr std::int64_t max_source_vertices = 65535;

// The vertex that a number of a source format names: the number's low 16
// bits, read unsigned (0 to 65,535).
constexpr VertexIndex vertex_field(std::int64_t number) { return low16_unsigned(number); }

// A vertex number of a format that counts from 1, as PLG counts: from 0. The
// number keeps its low 16 bits, read unsigned, so 0 becomes -1, which names
// no vertex, and 65,535 becomes 65,534.
constexpr VertexIndex zero_based_index(std::int64_t one_based) {
    return vertex_field(one_based) - 1;
}

// True when `index` (0-based) names one of an object's `vertex_count` vertices.
constexpr bool names_a_vertex(std::int64_t index, std::int64_t vertex_count) {
    return index >= 0 && index < vertex_count;
}

// How a tool writes its objects, and how it fails when a vertex does not fit
// 32 bits once scaled: with this status, on this stream, the message after
// `message_lead` (the line end that kestrio's console messages begin with).
struct ObjectStyle {
    CodeForm code_form;
    Scaling scaling;
    int status_out_of_range;
    RunFailure::Stream stream = RunFailure::named_error;
    const char *message_lead = "";
    // The converters warn of the polygons that their scale collapsed; the
    // welder, which has no scale, does not count them.
    bool counts_collapsed_polygons = true;
};

// True when the real coordinates of a vertex make 32-bit integers under the
// scaling, as `ObjectWriter::vertex` needs them to.
inline bool vertex_fits(const Scaling &s, double x, double y, double z) {
    std::int32_t i;
    return s.to_int32(s.scaled(x), i) && s.to_int32(s.scaled(y), i) && s.to_int32(s.scaled(z), i);
}

// Ends the run for vertex `number` (from 1) of the `count` of object `name`
// (named as written), whose real coordinates do not fit: the one message for
// a coordinate out of range. A tool that must write nothing of an object that fails checks its
// vertices with `vertex_fits` first and fails through here.
[[noreturn, gnu::cold]] void fail_vertex_out_of_range(const ObjectStyle &style,
                                                      std::string_view name, std::int64_t number,
                                                      std::int64_t count, double x, double y,
                                                      double z);

class ObjectWriter {
  public:
    // Writes the header line, or, when the counts do not fit a header, holds
    // the object to write it as parts. The counts must not be negative, and
    // the tool bounds the vertices (max_source_vertices). The name is written
    // so that it reads back (readable_object_name): "my cube" as my_cube. A
    // name that reads back as it is must live as long as the writer.
    ObjectWriter(TextWriter &out, const ObjectStyle &style, std::string_view name,
                 ObjectCounts counts);
    ObjectWriter(const ObjectWriter &) = delete;
    ObjectWriter &operator=(const ObjectWriter &) = delete;

    // A vertex line of the real coordinates, scaled and rounded. A coordinate
    // that is not finite or does not fit 32 bits ends the run.
    void vertex(double x, double y, double z) {
        std::int32_t ix, iy, iz;
        const Scaling &s = style_.scaling;
        if (!s.to_int32(s.scaled(x), ix) || !s.to_int32(s.scaled(y), iy) ||
            !s.to_int32(s.scaled(z), iz)) [[unlikely]]
            fail_out_of_range(x, y, z);
        write_vertex(ix, iy, iz);
    }

    // A polygon line: the code, the vertex count, then the indices in the
    // given order. The count is the indices' unless given: a negative count
    // read from the input stands on a line without indices.
    // The indices name vertices handed over before; the tools check them.
    void polygon(std::uint16_t code, std::span<const VertexIndex> indices,
                 IndexOrder order = IndexOrder::as_listed) {
        polygon(code, static_cast<int>(indices.size()), indices, order);
    }
    void polygon(std::uint16_t code, int vertex_count, std::span<const VertexIndex> indices,
                 IndexOrder order = IndexOrder::as_listed);
    // A polygon seen from both sides: its line, then its twin, the same
    // indices in the opposite order, with `twin_code`. The two stay in one
    // part of a split object.
    void polygon_and_twin(std::uint16_t code, std::span<const VertexIndex> indices,
                          IndexOrder order, std::uint16_t twin_code);

    // The name as written.
    std::string_view name() const { return name_; }
    ObjectCounts counts() const { return counts_; }
    // The lines handed over so far.
    ObjectCounts written() const { return written_; }
    // True once the lines that the header counts are handed over: a held
    // object has then been written.
    bool complete() const { return written_ == counts_; }
    // The polygons handed over so far that the rounding collapsed.
    const CollapsedPolygons &collapsed_polygons() const { return collapsed_; }
    // What the split of a held object made, once it is written.
    const std::optional<ObjectSplit> &split() const { return split_; }

  private:
    void write_vertex(std::int32_t x, std::int32_t y, std::int32_t z);
    void count_polygon_lines(std::span<const VertexIndex> indices, int lines);
    void write_held_object_when_complete();
    [[noreturn, gnu::cold]] void fail_out_of_range(double x, double y, double z) const {
        fail_vertex_out_of_range(style_, name_, written_.vertices + 1, counts_.vertices, x, y, z);
    }

    TextWriter &out_;
    ObjectStyle style_;
    // The name written: the name given, or its readable form, kept here.
    std::string readable_name_;
    std::string_view name_;
    ObjectCounts counts_;
    ObjectCounts written_;
    CollapsedPolygons collapsed_;
    std::unique_ptr<HeldObject> held_;
    std::optional<ObjectSplit> split_;
};

// A filter's warnings at the end of its object, on standard error: that it was
// split, and that polygons collapsed.
void warn_of_object(const ObjectWriter &object, const char *tool, TextWriter &err);

} // namespace plg
