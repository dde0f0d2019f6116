/*
 * Decodes a PNG held in memory to RGBA rows with libpng. libpngPicture hands libpng three
 * callbacks: readFromFile feeds it bytes, stopWithError ends a failed read and noteWarning gathers
 * warnings. The last two reach the result through the error pointer. A failure anywhere after
 * setjmp, in libpng or in the callbacks, comes back to that one place.
 */
#include "LibpngPicture.h"

#include <csetjmp>
#include <cstring>

#include <png.h>

namespace testsupport {

namespace {

struct FileReader {
    const std::vector<uint8_t>* file;
    size_t at;
};

void readFromFile(png_structp png, png_bytep out, size_t count) {
    auto* reader = static_cast<FileReader*>(png_get_io_ptr(png));
    // The read position never passes the end, so the subtraction cannot wrap: at 96 of 100 bytes,
    // a request for 8 finds 4 left and stops.
    if (reader->file->size() - reader->at < count) png_error(png, "read past the end of the file");
    std::memcpy(out, reader->file->data() + reader->at, count);
    reader->at += count;
}

[[noreturn]] void stopWithError(png_structp png, png_const_charp message) {
    static_cast<LibpngPicture*>(png_get_error_ptr(png))->error = message;
    // An error handler of libpng must not return, so this jumps to the setjmp in libpngPicture
    // once the message is stored.
    png_longjmp(png, 1);
}

void noteWarning(png_structp png, png_const_charp message) {
    static_cast<LibpngPicture*>(png_get_error_ptr(png))->warnings.emplace_back(message);
}

}  // namespace

LibpngPicture libpngPicture(const std::vector<uint8_t>& file) {
    // Every object that outlives a jump back here is made before it.
    LibpngPicture out;
    FileReader reader{&file, 0};
    std::vector<png_bytep> rows;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &out, stopWithError, noteWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        out.error = "libpng could not start";
        return out;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        out.rgba.clear();
        return out;
    }
    png_set_read_fn(png, &reader, readFromFile);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow the transformations, so that the row size below counts their output: 12 bytes
    // for a width of 3.
    png_read_update_info(png, info);
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != size_t(out.width) * 4) png_error(png, "rows not of four bytes a pixel");
    out.rgba.resize(size_t(out.width) * out.height * 4);
    rows.resize(out.height);
    // The pointers go into rgba, which must not be resized after this: at width 3, row 2 starts at
    // byte 24.
    for (uint32_t y = 0; y < out.height; ++y) rows[y] = out.rgba.data() + size_t(y) * out.width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    return out;
}

}  // namespace testsupport
