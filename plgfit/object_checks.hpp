// What makes an object as read unfit to be fitted: header counts that do not
// match its lines, a polygon whose vertex count does not match its indices,
// an index that names no vertex. Such an object is cut short or damaged, and
// anything written from it would hide that.
#pragma once

#include "plg/plg_object.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace plgfit {

struct Fault {
    std::int64_t line = 0;
    std::string text;
};

// The first fault of the object, in the order of its lines; none when sound.
std::optional<Fault> first_fault(const plg::Object &object);

} // namespace plgfit
