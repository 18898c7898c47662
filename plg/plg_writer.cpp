#include "plg/plg_writer.hpp"

namespace plg {

void write_header(TextWriter &out, std::string_view name, int vertices, int polygons) {
    out << name << ' ' << vertices << ' ' << polygons << '\n';
}

void write_vertex(TextWriter &out, std::int32_t x, std::int32_t y, std::int32_t z) {
    out << static_cast<long>(x) << ' ' << static_cast<long>(y) << ' ' << static_cast<long>(z)
        << '\n';
}

void write_code_decimal(TextWriter &out, std::uint16_t code) {
    out << static_cast<int>(static_cast<std::int16_t>(code));
}

void write_code_hex(TextWriter &out, std::uint16_t code) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const char text[6] = {'0',
                          'x',
                          digits[(code >> 12) & 15],
                          digits[(code >> 8) & 15],
                          digits[(code >> 4) & 15],
                          digits[code & 15]};
    out << std::string_view(text, sizeof text);
}

void write_polygon(TextWriter &out, CodeForm form, std::uint16_t code, int vertex_count,
                   std::span<const std::int16_t> indices, IndexOrder order) {
    if (form == CodeForm::decimal)
        write_code_decimal(out, code);
    else
        write_code_hex(out, code);
    out << ' ' << vertex_count;
    if (order == IndexOrder::as_listed)
        for (std::int16_t index : indices)
            out << ' ' << static_cast<int>(index);
    else
        for (auto it = indices.rbegin(); it != indices.rend(); ++it)
            out << ' ' << static_cast<int>(*it);
    out << '\n';
}

} // namespace plg
