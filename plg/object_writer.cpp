/*
 * Writes one object as a header, its vertex lines and its polygon lines, passing each on as it
 * comes. When the counts are more than a PLG header can hold, the same calls fill a HeldObject
 * instead, which is written in parts once the object is complete. The counts must therefore be
 * known at construction, and the vertices must come before the polygons. Along the way, collapsed
 * polygons are tallied if the style asks for it, for warn_of_object to report.
 */
#include "plg/object_writer.hpp"

#include "plg/object_names.hpp"

#include <cassert>
#include <charconv>
#include <cmath>
#include <string>

namespace plg {

namespace {

// A NaN's sign means nothing, and is left out.
std::string shortest_text(double value) {
    if (std::isnan(value))
        return "nan";
    // Without a format, to_chars gives the shortest text that reads back as the same double, at
    // most 24 characters, so the buffer is large enough. It adds no terminating zero, hence the
    // end pointer.
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

} // namespace

void fail_vertex_out_of_range(const ObjectStyle &style, std::string_view name, std::int64_t number,
                              std::int64_t count, double x, double y, double z) {
    const Scaling &s = style.scaling;
    // The coordinates arrive unscaled, but the message shows the scaled value, the one that had to
    // fit. The first of x, y and z that does not fit is named; scaled x stands in if none is
    // found.
    double value = s.scaled(x);
    std::int32_t fits;
    for (double c : {x, y, z})
        if (!s.to_int32(s.scaled(c), fits)) {
            value = s.scaled(c);
            break;
        }
    fail(style.status_out_of_range,
         style.message_lead +
             ("vertex " + std::to_string(number) + " of " + std::to_string(count) + " in object " +
              readable_object_name(std::string(name)) + ": coordinate " + shortest_text(value) +
              " does not fit a 32-bit integer\n"),
         style.stream);
}

// readable_name_ stays empty for a name that reads back as it is, and otherwise holds the mended
// one: "3cube" becomes "_3cube". The initializer of name_ reads it, so it must be declared before
// name_ in the class.
ObjectWriter::ObjectWriter(TextWriter &out, const ObjectStyle &style, std::string_view name,
                           ObjectCounts counts)
    : out_(out), style_(style),
      readable_name_(reads_back_as_object_name(name) ? ""
                                                     : readable_object_name(std::string(name))),
      name_(readable_name_.empty() ? name : readable_name_), counts_(counts),
      collapsed_(style.counts_collapsed_polygons ? static_cast<int>(counts.vertices) : 0) {
    assert(counts.vertices >= 0 && counts.vertices <= max_source_vertices &&
           counts.polygon_lines >= 0);
    // Twins count here: 20,000 polygons with twins are 40,000 lines, past 32,767, so the object is
    // held. No header is written yet; write_parts gets the name and counts later.
    if (!counts.fit()) {
        held_ = std::make_unique<HeldObject>(counts.vertices);
        return;
    }
    out_ << name_ << ' ' << static_cast<int>(counts_.vertices) << ' '
         << static_cast<int>(counts_.polygon_lines) << '\n';
}

void ObjectWriter::write_vertex(std::int32_t x, std::int32_t y, std::int32_t z) {
    // PLG lists an object's vertices before its polygons.
    assert(written_.polygon_lines == 0);
    if (held_)
        held_->add_vertex(x, y, z);
    else
        write_vertex_line(out_, x, y, z);
    if (style_.counts_collapsed_polygons)
        collapsed_.add_vertex(x, y, z);
    ++written_.vertices;
    write_held_object_when_complete();
}

// A polygon and its twin are two lines, and collapse together.
void ObjectWriter::count_polygon_lines(std::span<const VertexIndex> indices, int lines) {
    if (style_.counts_collapsed_polygons)
        collapsed_.add_polygon(indices, lines);
    // Lines are counted as the header counts them: six polygons with twins add up to 12.
    written_.polygon_lines += lines;
}

void ObjectWriter::polygon(std::uint16_t code, int vertex_count,
                           std::span<const VertexIndex> indices, IndexOrder order) {
    if (held_)
        held_->add_polygon(code, vertex_count, indices, order);
    else
        write_polygon_line(out_, style_.code_form, code, vertex_count, indices, order);
    count_polygon_lines(indices, 1);
    write_held_object_when_complete();
}

void ObjectWriter::polygon_and_twin(std::uint16_t code, std::span<const VertexIndex> indices,
                                    IndexOrder order, std::uint16_t twin_code) {
    if (held_) {
        held_->add_polygon_and_twin(code, indices, order, twin_code);
    } else {
        const int count = static_cast<int>(indices.size());
        // Both lines share one list of indices: 0 1 2 written as listed gives the twin 2 1 0.
        write_polygon_line(out_, style_.code_form, code, count, indices, order);
        write_polygon_line(out_, style_.code_form, twin_code, count, indices, opposite(order));
    }
    count_polygon_lines(indices, 2);
    write_held_object_when_complete();
}

// Called after each vertex, polygon or pair of twins, and does nothing for an object written
// directly. Once the parts are out, held_ is empty, so nothing more may be added: it would go
// straight to out_ behind them.
void ObjectWriter::write_held_object_when_complete() {
    if (!held_ || !complete())
        return;
    split_ = held_->write_parts(out_, style_.code_form, name_, counts_);
    held_.reset();
}

// Call this after the object's last polygon, since the split is recorded only when the held object
// is written and the tally of collapsed polygons can grow until then.
void warn_of_object(const ObjectWriter &object, const char *tool, TextWriter &err) {
    if (object.split())
        err << tool << ": warning: " << object.split()->message(object.name()) << '\n';
    if (object.collapsed_polygons().count() > 0)
        err << tool << ": warning: " << object.collapsed_polygons().message() << '\n';
}

} // namespace plg
