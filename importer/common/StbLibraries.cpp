// The one place where stb's single-header libraries are compiled. The engine
// links the importer's common library and reuses them from here.
#include <cstdint>
#include <cstdlib>

#include <zlib.h>

#include "AssetLimits.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
// A SWF embeds JPEG, PNG and GIF data only; without the other decoders, data
// that is none of these fails instead of passing for a headerless format.
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
// No SWF bitmap and no image the importer writes is larger; corrupt headers
// fail before their pixels are allocated.
#define STBI_MAX_DIMENSIONS swfimport::kMaxImageSide
#include <stb_image.h>

namespace {

// stb's PNG writer hands its filtered rows to zlib. Rows of flat colour and
// transparency filtered against the row above are mostly runs of zeros, which
// run-length matching alone compresses best of all the strategies, at a
// fraction of the time of stb's own compressor. The result is freed by stb,
// with free().
unsigned char* deflateWithZlib(unsigned char* data, int length, int* outLength, int /*stbLevel*/) {
    z_stream stream{};
    if (length < 0 || deflateInit2(&stream, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return nullptr;
    const uLong bound = deflateBound(&stream, uLong(length));
    auto* out = static_cast<unsigned char*>(std::malloc(bound));
    int result = Z_MEM_ERROR;
    if (out) {
        stream.next_in = data;
        stream.avail_in = uInt(length);
        stream.next_out = out;
        stream.avail_out = uInt(bound);
        result = deflate(&stream, Z_FINISH);
    }
    deflateEnd(&stream);
    if (result != Z_STREAM_END || stream.total_out > uLong(INT32_MAX)) {
        std::free(out);
        return nullptr;
    }
    *outLength = int(stream.total_out);
    return out;
}

}  // namespace

// PNG output goes through the caller's writer, which reports failures.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STBIW_ZLIB_COMPRESS deflateWithZlib
#include <stb_image_write.h>
