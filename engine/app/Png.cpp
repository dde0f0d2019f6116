/*
 * Writes a surface to a PNG file: the pixels are converted to RGBA bytes, encoded by
 * stb_image_write and handed chunk by chunk to an SDL stream. Success needs the encoding, the
 * writes and the close all to work.
 */
#include "Png.h"

#include <SDL3/SDL.h>
#include <stb_image_write.h>

namespace engine {

namespace {

struct PngSink {
    SDL_IOStream* io;
    // The encoder is not told of a failed write, so the failure is kept here and later chunks are
    // dropped.
    bool ok = true;
};

void writeChunk(void* context, void* data, int size) {
    auto* sink = static_cast<PngSink*>(context);
    if (sink->ok && size > 0 && SDL_WriteIO(sink->io, data, size_t(size)) != size_t(size)) sink->ok = false;
}

}  // namespace

bool savePng(SDL_Surface* surface, const std::string& path) {
    if (!surface) return SDL_SetError("no pixels to save");
    // stb expects the bytes red, green, blue, alpha, which RGBA32 gives on either byte order.
    SDL_Surface* rgba = SDL_ConvertSurface(surface, SDL_PIXELFORMAT_RGBA32);
    if (!rgba) return false;
    SDL_IOStream* io = SDL_IOFromFile(path.c_str(), "wb");
    if (!io) {
        SDL_DestroySurface(rgba);
        return false;
    }
    PngSink sink{io};
    const bool encoded = stbi_write_png_to_func(writeChunk, &sink, rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch);
    SDL_DestroySurface(rgba);
    // Closing flushes; a failure there loses the end of the file.
    const bool closed = SDL_CloseIO(io);
    if (!encoded) return SDL_SetError("the image could not be encoded");
    return sink.ok && closed;
}

}  // namespace engine
