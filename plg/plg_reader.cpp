#include "plg/plg_reader.hpp"

#include "plg/numbers.hpp"
#include "plg/object_lines.hpp"
#include "plg/object_names.hpp"
#include "plg/plg_lines.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>

namespace plg {

namespace {

// The fields of a line: its words. Only as many are kept as a polygon line
// of the largest count has; the rest are counted, and can be gone through
// again, so that a line of millions of words costs no more than its length.
class Fields {
  public:
    static constexpr std::size_t most_kept = max_count + 2;

    void split(std::string_view line) {
        items_.clear();
        count_ = 0;
        leading_blank_ = !line.empty() && is_space(static_cast<unsigned char>(line.front()));
        LineCursor cursor(line);
        for (std::string_view word; !(word = read_word(cursor)).empty(); ++count_) {
            if (items_.size() < most_kept)
                items_.push_back(word);
            else if (count_ == most_kept)
                rest_ = line.substr(cursor.position() - word.size());
        }
    }
    std::size_t size() const { return count_; }
    // Field `i`, for i below kept().
    std::string_view operator[](std::size_t i) const { return items_[i]; }
    std::size_t kept() const { return items_.size(); }
    // The first field after those kept for which `bad` is true, or none.
    template <class Bad> std::optional<std::string_view> find_in_rest(Bad bad) const {
        if (count_ == items_.size())
            return std::nullopt;
        LineCursor cursor(rest_);
        for (std::string_view word; !(word = read_word(cursor)).empty();)
            if (bad(word))
                return word;
        return std::nullopt;
    }
    bool leading_blank() const { return leading_blank_; }

  private:
    std::vector<std::string_view> items_;
    std::size_t count_ = 0;
    std::string_view rest_;
    bool leading_blank_ = false;
};

// A whole field in decimal with an optional sign, as "%d" reads a count.
std::optional<std::int64_t> decimal_field(std::string_view field) {
    LineCursor cursor(field);
    return read_integer<strict_decimal_integer>(cursor);
}

// A whole field whose base follows its prefix: "0x" or "0X" hexadecimal, a
// leading "0" octal, decimal otherwise; an optional sign before it.
std::optional<std::int64_t> auto_base_field(std::string_view field) {
    LineCursor cursor(field);
    return read_integer<strict_auto_base_integer>(cursor);
}

std::string quoted(std::string_view field) {
    constexpr std::size_t longest = 40;
    std::string text = "'";
    text += field.substr(0, longest);
    if (field.size() > longest)
        text += "...";
    return text + "'";
}

struct Header {
    std::string name;
    std::int64_t vertices = 0;
    std::int64_t polygons = 0;
    std::string_view vertices_text, polygons_text;
};

// "name vertices polygons", or kestrio's form for an empty name: a blank and
// the two counts. Empty when the line has neither shape.
std::optional<Header> header_shape(const Fields &fields) {
    std::size_t first_count = fields.size() == 2 && fields.leading_blank() ? 0 : 1;
    if (fields.size() != first_count + 2)
        return std::nullopt;
    std::optional<std::int64_t> vertices = decimal_field(fields[first_count]);
    std::optional<std::int64_t> polygons = decimal_field(fields[first_count + 1]);
    if (!vertices || !polygons)
        return std::nullopt;
    Header header;
    if (first_count == 1)
        header.name = fields[0];
    header.vertices = *vertices;
    header.polygons = *polygons;
    header.vertices_text = fields[first_count];
    header.polygons_text = fields[first_count + 1];
    return header;
}

// A header where a polygon line could also stand: its name must not look
// like a number, or it would be a polygon line with a code.
bool starts_new_object(const Fields &fields) {
    return header_shape(fields) && (fields.size() == 2 || !begins_like_a_number(fields[0]));
}

// The values of three whole decimal fields: a vertex line, its values not
// yet checked; none for a line of another shape.
std::optional<std::array<std::int64_t, 3>> vertex_values(const Fields &fields) {
    if (fields.size() != 3)
        return std::nullopt;
    std::array<std::int64_t, 3> values;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<std::int64_t> value = decimal_field(fields[i]);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    return values;
}

bool is_not_auto_base(std::string_view field) { return !auto_base_field(field); }

// Fields that all read as integers and whose vertex count matches the
// indices that follow: a polygon line beyond doubt.
bool consistent_polygon_shape(const Fields &fields) {
    if (fields.size() < 2)
        return false;
    for (std::size_t i = 0; i < fields.kept(); ++i)
        if (is_not_auto_base(fields[i]))
            return false;
    return !fields.find_in_rest(is_not_auto_base) &&
           *auto_base_field(fields[1]) == static_cast<std::int64_t>(fields.size() - 2);
}

class Reader {
  public:
    explicit Reader(TextReader &in) : lines_(in) {}

    std::vector<Object> read_all() {
        if (!next_line())
            throw PlgReadError(lines_.line_number(), "the input holds no PLG object");
        read_header(/*any_name=*/true);
        while (have_line_) {
            read_vertices();
            read_polygons();
            if (have_line_)
                read_header(false);
        }
        return std::move(objects_);
    }

  private:
    bool next_line() {
        std::string_view line;
        have_line_ = lines_.next(line);
        if (have_line_)
            fields_.split(line);
        return have_line_;
    }

    [[noreturn]] void fail(const std::string &message) const {
        throw PlgReadError(lines_.line_number(), message);
    }

    std::string where() const {
        const std::string &name = objects_.back().name;
        return " of object " + (name.empty() ? std::string("(no name)") : name);
    }

    int checked_count(std::int64_t value, std::string_view text, const char *what) const {
        if (value < 0 || value > max_count)
            fail(std::string("the header's ") + what + " count " + quoted(text) +
                 " is not 0 to 32767");
        return static_cast<int>(value);
    }

    void read_header(bool any_name) {
        if (fields_.size() == 0)
            fail("a line of blanks where the header of an object should be");
        std::optional<Header> header = header_shape(fields_);
        if (!header || (!any_name && !starts_new_object(fields_)))
            fail("expected the header of an object: a name and two counts");
        Object object;
        object.name = header->name;
        object.header_line = lines_.line_number();
        object.announced_vertices =
            checked_count(header->vertices, header->vertices_text, "vertex");
        object.announced_polygons =
            checked_count(header->polygons, header->polygons_text, "polygon");
        object.vertices.reserve(static_cast<std::size_t>(object.announced_vertices));
        object.vertex_lines.reserve(static_cast<std::size_t>(object.announced_vertices));
        object.polygons.reserve(static_cast<std::size_t>(object.announced_polygons));
        // As many indices as triangles have, which most objects are made of.
        object.indices.reserve(3 * static_cast<std::size_t>(object.announced_polygons));
        objects_.push_back(std::move(object));
        next_line();
    }

    // A vertex line; one beyond the count the header announces is checked
    // and counted, but not kept: the object is what its header announces.
    void add_vertex(const std::array<std::int64_t, 3> &values) {
        Object &object = objects_.back();
        const bool kept = object.vertex_line_count < object.announced_vertices;
        Vertex vertex;
        std::int32_t *axes[] = {&vertex.x, &vertex.y, &vertex.z};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::int64_t value = values[i];
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max())
                fail("coordinate " + quoted(fields_[i]) + " does not fit 32 bits");
            *axes[i] = static_cast<std::int32_t>(value);
        }
        ++object.vertex_line_count;
        if (!kept)
            return;
        object.vertices.push_back(vertex);
        object.vertex_lines.push_back(lines_.line_number());
    }

    [[noreturn]] void fail_vertex() const {
        const Object &object = objects_.back();
        std::string what = "vertex " + std::to_string(object.vertex_line_count) + where();
        if (fields_.size() == 0)
            fail("a line of blanks where " + what + " should be");
        for (std::size_t i = 0; i < fields_.size() && i < 3; ++i)
            if (!decimal_field(fields_[i]))
                fail(
                    "expected " + what + " (three integers); " + quoted(fields_[i]) +
                    (begins_like_a_number(fields_[i]) ? " is not an integer" : " is not a number"));
        fail("expected " + what + " (three integers); the line holds " +
             std::to_string(fields_.size()) + " numbers");
    }

    // The vertex lines the header announces, until a line shows that they
    // end earlier.
    void read_vertices() {
        Object &object = objects_.back();
        while (have_line_ && object.vertex_line_count < object.announced_vertices) {
            if (const auto values = vertex_values(fields_))
                add_vertex(*values);
            else if (starts_new_object(fields_) || consistent_polygon_shape(fields_))
                return;
            else
                fail_vertex();
            next_line();
        }
    }

    std::int64_t polygon_field(std::size_t i, const char *what) const {
        std::optional<std::int64_t> value = auto_base_field(fields_[i]);
        if (!value)
            fail_field(fields_[i], what);
        return *value;
    }

    std::uint16_t surface_code() const {
        // The decimal form writes codes from 0x8000 up as negative numbers.
        if (!fields_[0].empty() && fields_[0].front() == '-') {
            std::optional<std::int64_t> value = decimal_field(fields_[0]);
            if (value && *value >= -32768)
                return static_cast<std::uint16_t>(*value & 0xFFFF);
            if (value)
                fail("surface code " + quoted(fields_[0]) + " does not fit 16 bits");
        }
        std::int64_t value = polygon_field(0, "the surface code");
        if (value < 0 || value > 0xFFFF)
            fail("surface code " + quoted(fields_[0]) + " does not fit 16 bits");
        return static_cast<std::uint16_t>(value);
    }

    [[noreturn]] void fail_field(std::string_view field, const char *what) const {
        fail(std::string("expected ") + what + " of polygon " +
             std::to_string(objects_.back().polygon_line_count) + where() + "; " + quoted(field) +
             " is not a number in decimal, octal or hexadecimal");
    }

    // A polygon line. Its indices beyond the count it announces, and a line
    // beyond the count the header announces, are checked and counted, but
    // not kept: the object is what its counts announce.
    void add_polygon() {
        Object &object = objects_.back();
        const std::int64_t number = object.polygon_line_count;
        if (fields_.size() < 2)
            fail(std::string(fields_.size() == 0 ? "a line of blanks" : "a single number") +
                 " where polygon " + std::to_string(number) + where() +
                 " should be (a surface code, a vertex count and the indices)");
        Polygon polygon;
        polygon.code = surface_code();
        std::int64_t count = polygon_field(1, "the vertex count");
        if (count < 0 || count > max_count)
            fail("the vertex count " + quoted(fields_[1]) + " of polygon " +
                 std::to_string(number) + " is not 0 to 32767");
        const bool kept = number < object.announced_polygons;
        polygon.announced_count = static_cast<int>(count);
        polygon.line = lines_.line_number();
        polygon.first_index = object.indices.size();
        polygon.line_index_count = fields_.size() - 2;
        polygon.index_count =
            std::min<std::size_t>(polygon.line_index_count, static_cast<std::size_t>(count));
        for (std::size_t i = 2; i < fields_.kept(); ++i) {
            const std::int64_t index = polygon_field(i, "an index");
            if (kept && i - 2 < polygon.index_count)
                object.indices.push_back(index);
        }
        if (const auto bad = fields_.find_in_rest(is_not_auto_base))
            fail_field(*bad, "an index");
        ++object.polygon_line_count;
        if (kept)
            object.polygons.push_back(polygon);
    }

    // The polygon lines up to the next header or the end of the input. Vertex
    // lines right after the announced vertices are vertices the header did
    // not count; a polygon line with one index has the same shape, so a line
    // whose count is 1 stays a polygon.
    void read_polygons() {
        Object &object = objects_.back();
        while (have_line_ && !starts_new_object(fields_)) {
            const auto values =
                object.polygon_line_count == 0 ? vertex_values(fields_) : std::nullopt;
            if (values && !consistent_polygon_shape(fields_))
                add_vertex(*values);
            else
                add_polygon();
            next_line();
        }
    }

    UsefulLineReader lines_;
    Fields fields_;
    bool have_line_ = false;
    std::vector<Object> objects_;
};

} // namespace

std::vector<Object> read_plg_strictly(TextReader &in) { return Reader(in).read_all(); }

} // namespace plg
