// Pictures as PNG files (8-bit RGB), through libpng.
#pragma once

#include "plgview/raster.hpp"

#include <string>
#include <vector>

namespace plgview {

// The PNG form of the picture; false, with `error` set, when libpng fails.
bool encode_png(const Image &image, std::vector<unsigned char> &bytes, std::string &error);

// Writes the picture to `path` under a temporary name beside it and renames
// it into place only when complete, so a failure leaves no half-written
// picture and an earlier file as it was. False, with `error` set, on failure.
bool write_png_file(const Image &image, const std::string &path, std::string &error);

} // namespace plgview
