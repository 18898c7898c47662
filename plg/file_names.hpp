// Files that a tool finds by a name and a suffix.
#pragma once

#include <string>
#include <string_view>

namespace plg {

// NAME + suffix (".asc"), or NAME + the suffix in capitals (".ASC") when only
// that one exists: files of the DOS era have upper-case names. The first
// when neither exists, for the message that says so.
std::string file_with_suffix(std::string_view name, std::string_view suffix);

} // namespace plg
