// Object names as the suite's readers take them from a header line: the first
// word, which is cut at a "#" or "*" (a comment), and which must not be a
// number, or the line would read as a polygon or vertex line.
#pragma once

#include <string>
#include <string_view>

namespace plg {

// True when the whole word is a number: an integer in decimal, octal or
// hexadecimal (a polygon line's code or count) or a decimal real (a vertex
// line's coordinate), with an optional sign. jointex takes no such word for
// a name.
bool is_number_word(std::string_view word);

// True when the word begins as a number does, to a person: a digit, after an
// optional sign and an optional point ("1.5", "-.5", "3cube"; not "cube" or
// "-x"). The strict reader takes no such word for a name after the first
// object.
bool begins_like_a_number(std::string_view word);

// True when a header that gives the name reads it back as that one word.
bool reads_back_as_object_name(std::string_view name);

// The name as a header must give it to read back: white space, "#", "*" and
// the other control characters become "_", a name that begins like a number
// gets a "_" in front, and an empty name becomes "unnamed". A name that
// reads back stays as it is.
std::string readable_object_name(std::string name);

} // namespace plg
