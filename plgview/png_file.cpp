/*
 * Encodes a picture as a PNG in memory, then writes the bytes out in one piece. libpng hands its
 * output to append_bytes, which grows the caller's vector; an error there or inside libpng returns
 * control to the setjmp in encode_png, which frees the libpng structures and reports the failure.
 */
#include "plgview/png_file.hpp"

#include "plg/replacing_file.hpp"

#include <png.h>

#include <memory>
#include <new>

namespace plgview {

namespace {

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto *bytes = static_cast<std::vector<unsigned char> *>(png_get_io_ptr(png));
    bool stored = true;
    try {
        bytes->insert(bytes->end(), data, data + length);
    } catch (const std::bad_alloc &) {
        stored = false; // no exception may cross libpng's C code
    }
    // png_error jumps away and does not return, so it is called only after the catch block has
    // ended and released its exception.
    if (!stored)
        png_error(png, "no memory for the picture");
}

// With a null flush function libpng would use its default, which takes the io pointer for a FILE.
void flush_nothing(png_structp) {}

} // namespace

// libpng reports its failures by a long jump back to the setjmp below, so
// nothing between the two may need a destructor.
bool encode_png(const Image &image, std::vector<unsigned char> &bytes, std::string &error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        error = "libpng could not start";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "libpng could not encode the picture";
        return false;
    }
    // Output is appended, so `bytes` should arrive empty; after a failure it may hold part of a
    // picture.
    png_set_write_fn(png, &bytes, append_bytes, flush_nothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
                 static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Flat-shaded areas compress well without the slower adaptive filters.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, image.row(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Encoding is finished before the file is created, so a picture that cannot be encoded never
// reaches the disk.
bool write_png_file(const Image &image, const std::string &path, std::string &error) {
    std::vector<unsigned char> bytes;
    if (!encode_png(image, bytes, error))
        return false;
    std::unique_ptr<plg::ReplacingFile> file = plg::ReplacingFile::create(path, error);
    if (!file)
        return false;
    file->writer().write_bytes(
        std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
    return file->commit(error);
}

} // namespace plgview
