#include "plg/plg_lines.hpp"

namespace plg {

bool UsefulLineReader::next(std::string_view &line) {
    while (in_.read_line(buffer_)) {
        ++count_;
        std::string_view text = buffer_;
        text = text.substr(0, text.find_first_of("#*"));
        if (!text.empty()) {
            line = text;
            return true;
        }
    }
    return false;
}

} // namespace plg
