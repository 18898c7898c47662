// The colour stage: where the polygons' surface codes come from. An indexed
// file gives each polygon the number of its colour table entry, a generic file
// the number of its colour among the distinct colours of the file. Nothing
// here stops the conversion: without a colour map every polygon gets code 1.
#include "marvolt/off_object.hpp"

#include "plg/file_names.hpp"
#include "plg/numbers.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <unordered_map>

namespace marvolt {

namespace {

// Counts and indices are 16-bit values: a number read keeps its low 16 bits.
std::optional<std::int16_t> read_int16(plg::TextReader &in) {
    auto value = plg::read_integer(in);
    if (!value)
        return std::nullopt;
    return plg::low16(*value);
}

// A colour file's polygon count, a 16-bit value like the geometry's: its low
// 16 bits read unsigned, or, when it is negative, taken signed, which
// allocates nothing.
std::optional<int> read_polygon_count(plg::TextReader &in) {
    auto value = plg::read_integer(in);
    if (!value)
        return std::nullopt;
    return *value < 0 ? plg::low16(*value) : plg::low16_unsigned(*value);
}

// A colour file's polygon count sizes the colour map. Being a 16-bit value it
// is at most 65,535, which bounds the allocation whatever the file declares.
std::optional<ColourMap> allocate_colour_map(int count, plg::TextWriter &messages) {
    if (count > 0) {
        try {
            return ColourMap(static_cast<std::size_t>(count), 0);
        } catch (const std::bad_alloc &) {
        }
    }
    messages << "Could not allocate " << count << " colors in colormap\n";
    return std::nullopt;
}

void report_unreadable(std::string_view what, const std::string &file_name,
                       plg::TextWriter &messages) {
    messages << "Could not read the " << what << " of color file '" << file_name << "'\n";
}

// A colour file, announced and open, its counts read and its colour map
// allocated.
struct ColourFile {
    std::unique_ptr<plg::FileSource> source;
    std::unique_ptr<plg::TextReader> in;
    std::int16_t table_entries = 0; // indexed files only
    ColourMap colours;
};

// Announces the file, opens it, reads its counts (an indexed file gives the
// number of colour table entries before the number of polygon entries) and
// allocates the colour map. Empty, after its message, when any of it fails.
std::optional<ColourFile> open_colour_file(ColourKind kind, const std::string &file_name,
                                           plg::TextWriter &messages) {
    const bool indexed = kind == ColourKind::indexed;
    messages << "Processing " << (indexed ? "indexed" : "generic") << " color file '" << file_name
             << "'\n";
    ColourFile file;
    file.source = plg::FileSource::open(file_name);
    if (!file.source) {
        messages << "Could not open '" << file_name << "'\n";
        return std::nullopt;
    }
    file.in = std::make_unique<plg::TextReader>(*file.source);
    std::optional<std::int16_t> table_entries = indexed ? read_int16(*file.in) : 0;
    auto polygon_entries = table_entries ? read_polygon_count(*file.in) : std::nullopt;
    if (!polygon_entries) {
        report_unreadable(indexed ? "counts" : "count", file_name, messages);
        return std::nullopt;
    }
    auto colours = allocate_colour_map(*polygon_entries, messages);
    if (!colours)
        return std::nullopt;
    file.table_entries = *table_entries;
    file.colours = std::move(*colours);
    return file;
}

bool can_open(const std::string &file_name) { return plg::FileSource::open(file_name) != nullptr; }

using Colour = std::array<float, 3>;

// Reads what it can of a colour: a component that cannot be read keeps its
// earlier value, so a file that ends early repeats its last colour. True when
// all three were read.
bool read_colour(plg::TextReader &in, Colour &colour) {
    bool complete = true;
    for (float &component : colour) {
        if (auto value = plg::read_real<float>(in))
            component = *value;
        else
            complete = false;
    }
    return complete;
}

// The distinct colours met so far, each with its number in order of first
// appearance. Colours are equal when their three values compare equal as
// single-precision values, so 0 and -0 are one colour (the key folds them).
class DistinctColours {
  public:
    void reserve(std::size_t n) { numbers_.reserve(n); }
    std::int16_t number_of(const Colour &colour) {
        auto [entry, added] =
            numbers_.try_emplace(key_of(colour), static_cast<std::int16_t>(numbers_.size()));
        (void)added;
        return entry->second;
    }

  private:
    struct Key {
        std::array<std::uint32_t, 3> bits;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key &key) const {
            std::uint64_t h = 1469598103934665603ull;
            for (std::uint32_t b : key.bits)
                h = (h ^ b) * 1099511628211ull;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    static Key key_of(const Colour &colour) {
        Key key{};
        for (std::size_t i = 0; i < colour.size(); ++i) {
            float value = colour[i] == 0.0f ? 0.0f : colour[i];
            std::memcpy(&key.bits[i], &value, sizeof value);
        }
        return key;
    }
    std::unordered_map<Key, std::int16_t, KeyHash> numbers_;
};

} // namespace

ColourMap read_indexed_colors(const std::string &file_name, plg::TextWriter &messages) {
    auto file = open_colour_file(ColourKind::indexed, file_name, messages);
    if (!file)
        return {};
    plg::TextReader &in = *file->in;
    // The colour table itself is not needed: a polygon's code is its entry number.
    for (int entry = 0; entry < file->table_entries; ++entry)
        for (int component = 0; component < 3; ++component)
            plg::read_real<double>(in);
    // An index that is missing keeps the zero fill and becomes -1.
    for (std::int16_t &code : file->colours) {
        if (auto index = read_int16(in))
            code = *index;
        code = static_cast<std::int16_t>(code - 1);
    }
    return std::move(file->colours);
}

ColourMap read_generic_colors(const std::string &file_name, plg::TextWriter &messages) {
    auto file = open_colour_file(ColourKind::generic, file_name, messages);
    if (!file)
        return {};
    plg::TextReader &in = *file->in;
    ColourMap &colours = file->colours;
    DistinctColours distinct;
    try {
        distinct.reserve(colours.size());
    } catch (const std::bad_alloc &) {
        messages << "Could not allocate " << static_cast<int>(colours.size())
                 << " colors in holding array\n";
        return {};
    }
    Colour colour{};
    if (!read_colour(in, colour)) {
        report_unreadable("first color", file_name, messages);
        return {};
    }
    colours[0] = distinct.number_of(colour);
    for (std::size_t k = 1; k < colours.size(); ++k) {
        read_colour(in, colour);
        colours[k] = distinct.number_of(colour);
    }
    return std::move(colours);
}

ColourMap read_polygon_colors(const ObjectSettings &settings, const std::string &input_name,
                              plg::TextWriter &messages) {
    switch (settings.colour_kind) {
    case ColourKind::none:
        return {};
    case ColourKind::generic:
        return read_generic_colors(*settings.colour_file, messages);
    case ColourKind::indexed:
        return read_indexed_colors(*settings.colour_file, messages);
    case ColourKind::probe:
        break;
    }
    // The indexed file wins when both exist; finding neither is no error.
    if (std::string indexed = plg::file_with_suffix(input_name, ".ipcol"); can_open(indexed))
        return read_indexed_colors(indexed, messages);
    if (std::string generic = plg::file_with_suffix(input_name, ".pcol"); can_open(generic))
        return read_generic_colors(generic, messages);
    return {};
}

} // namespace marvolt
