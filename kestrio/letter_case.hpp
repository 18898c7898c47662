// Keywords and material names are compared ignoring the case of the letters a
// to z only.
#pragma once

#include "plg/letter_case.hpp"

#include <string_view>

namespace kestrio {

using plg::equal_ignoring_case;

// `line_starts_with`: the line begins with the keyword, letter case ignored.
constexpr bool line_starts_with(std::string_view line, std::string_view keyword) {
    return line.size() >= keyword.size() &&
           equal_ignoring_case(line.substr(0, keyword.size()), keyword);
}

} // namespace kestrio
