// Names and keywords that the tools compare ignoring case fold only the
// letters A to Z; no locale takes part.
#pragma once

#include <cstddef>
#include <string_view>

namespace plg {

constexpr char fold_letter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold_letter(a[i]) != fold_letter(b[i]))
            return false;
    return true;
}

} // namespace plg
