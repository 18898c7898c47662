#include "plg/file_names.hpp"

#include <sys/stat.h>

namespace plg {

namespace {

bool exists(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Only the letters a to z are raised, as the tools fold names.
std::string in_capitals(std::string_view text) {
    std::string capitals(text);
    for (char &c : capitals)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return capitals;
}

} // namespace

std::string file_with_suffix(std::string_view name, std::string_view suffix) {
    std::string as_given = std::string(name).append(suffix);
    if (exists(as_given))
        return as_given;
    std::string capitals = std::string(name).append(in_capitals(suffix));
    return exists(capitals) ? capitals : as_given;
}

} // namespace plg
