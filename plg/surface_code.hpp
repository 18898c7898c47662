// The 16-bit surface code of a PLG polygon: shading type in bits 12-15, base
// colour in bits 8-11, surface parameter in bits 0-7.
#pragma once

#include <cstdint>

namespace plg {

enum class Shading : unsigned { fixed = 0, cosine = 1, metal = 2, glass = 3 };

// Fields wider than their bits keep their low bits.
constexpr std::uint16_t compose_surface_code(Shading shading, unsigned base_colour,
                                             unsigned parameter) {
    return static_cast<std::uint16_t>(((static_cast<unsigned>(shading) & 15u) << 12) |
                                      ((base_colour & 15u) << 8) | (parameter & 0xFFu));
}

} // namespace plg
