#include "plg/object_names.hpp"

#include "plg/numbers.hpp"

#include <algorithm>

namespace plg {

namespace {

// A character that would end the name or begin a comment where it stands.
bool breaks_a_name(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7F || c == '#' || c == '*';
}

} // namespace

bool is_number_word(std::string_view word) {
    LineCursor integer(word), real(word);
    return read_integer<strict_auto_base_integer>(integer) ||
           (read_real<double>(real) && real.peek() < 0);
}

bool begins_like_a_number(std::string_view word) {
    std::size_t i = 0;
    if (i < word.size() && (word[i] == '-' || word[i] == '+'))
        ++i;
    if (i < word.size() && word[i] == '.')
        ++i;
    return i < word.size() && is_digit(static_cast<unsigned char>(word[i]));
}

// Every number begins like one, so a name that does not cannot be one either.
bool reads_back_as_object_name(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), breaks_a_name) &&
           !begins_like_a_number(name);
}

std::string readable_object_name(std::string name) {
    if (name.empty())
        return "unnamed";
    std::replace_if(name.begin(), name.end(), breaks_a_name, '_');
    if (begins_like_a_number(name))
        name.insert(0, 1, '_');
    return name;
}

} // namespace plg
