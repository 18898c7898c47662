#pragma once

// A number with its noun in the right form: "1 polygon", "3 polygons".

#include <concepts>
#include <string>

namespace plg {

template <std::integral Count>
std::string counted(Count n, const char *singular, const char *plural) {
    return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

} // namespace plg
