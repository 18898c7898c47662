// Keywords and material names are compared ignoring the case of the letters a
// to z only; no locale takes part.
#pragma once

#include <cstddef>
#include <string_view>

namespace kestrio {

constexpr char fold_letter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold_letter(a[i]) != fold_letter(b[i]))
            return false;
    return true;
}

// `line_starts_with`: the line begins with the keyword, letter case ignored.
constexpr bool line_starts_with(std::string_view line, std::string_view keyword) {
    return line.size() >= keyword.size() && equal_ignoring_case(line.substr(0, keyword.size()), keyword);
}

} // namespace kestrio
