#include "JpegDecoder.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace swfimport {

namespace {

// Progressive streams are decoded scan by scan, each pass over the whole
// picture; encoders write a dozen or so. More than this is a stream made to
// keep the decoder busy.
constexpr int kMaxJpegScans = 500;

// Working memory a picture may need per pixel: the coefficients of up to four
// full-sized components that a progressive stream keeps, two bytes each.
constexpr uint64_t kJpegBytesPerPixel = 8;

// Everything libjpeg works with, and the way back out of it. libjpeg reports
// an error by calling error_exit, which must not return: it jumps back to
// decodeInSession's setjmp. Only plain C data lives here, and nothing between
// that setjmp and libjpeg's frames owns anything, so the jump skips no
// destructor.
struct JpegSession {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf failed;
    char message[JMSG_LENGTH_MAX];
};

JpegSession& sessionOf(j_common_ptr info) { return *static_cast<JpegSession*>(info->client_data); }

[[noreturn]] void jumpOut(j_common_ptr info) {
    JpegSession& session = sessionOf(info);
    info->err->format_message(info, session.message);
    std::longjmp(session.failed, 1);
}

// Warnings on damaged data are counted by libjpeg and not printed.
void stayQuiet(j_common_ptr) {}

void countScans(j_common_ptr info) {
    JpegSession& session = sessionOf(info);
    if (session.info.input_scan_number > kMaxJpegScans) {
        std::snprintf(session.message, sizeof session.message, "more than %d scans", kMaxJpegScans);
        std::longjmp(session.failed, 1);
    }
}

// One byte times another, divided by 255 and rounded.
uint8_t timesOver255(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return uint8_t((t + (t >> 8)) >> 8);
}

// YCbCr to RGB in 16.16 fixed point, each product rounded down on its own,
// as the player's pictures show: libjpeg's own conversion rounds each
// channel to nearest, which leaves red and blue half a level above the
// player's and green a level below.
void toRgb(uint8_t* p) {
    const int32_t y = p[0], cb = int32_t(p[1]) - 128, cr = int32_t(p[2]) - 128;
    const auto byte = [](int32_t v) { return uint8_t(std::clamp(v, 0, 255)); };
    p[0] = byte(y + ((91881 * cr) >> 16));
    p[1] = byte(y - ((22554 * cb) >> 16) - ((46802 * cr) >> 16));
    p[2] = byte(y + ((116130 * cb) >> 16));
    p[3] = 255;
}

// Opens the stream for decoding and reads its header, with the choices that
// every decoding here shares: libjpeg's defaults are the player's, the
// accurate integer IDCT and smooth chroma upsampling, named here so that no
// build's defaults change them.
void openStream(JpegSession& session, const uint8_t* data, size_t size, uint64_t maxPixels) {
    jpeg_create_decompress(&session.info);
    session.info.progress = &session.progress;
    session.info.mem->max_memory_to_use =
        long(std::min<uint64_t>(maxPixels, uint64_t(LONG_MAX) / kJpegBytesPerPixel) * kJpegBytesPerPixel);
    jpeg_mem_src(&session.info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&session.info, TRUE);
    session.info.dct_method = JDCT_ISLOW;
    session.info.do_fancy_upsampling = TRUE;
}

// Whether the picture is YCbCr whose two chroma components hold half its
// pixels each way (4:2:0), and its luma all of them.
bool chromaHalvedBothWays(const jpeg_decompress_struct& info) {
    if (info.jpeg_color_space != JCS_YCbCr || info.num_components != 3) return false;
    const jpeg_component_info* c = info.comp_info;
    if (c[0].h_samp_factor != info.max_h_samp_factor || c[0].v_samp_factor != info.max_v_samp_factor) return false;
    for (int i = 1; i < 3; ++i)
        if (c[i].h_samp_factor * 2 != info.max_h_samp_factor || c[i].v_samp_factor * 2 != info.max_v_samp_factor)
            return false;
    return true;
}

// Decodes the started stream as raw component samples and writes those of
// component i into byte channel[i] of each picture pixel; each component
// written must come out at the picture's size. A component whose channel is
// negative is not used, and libjpeg leaves out its inverse DCT. The row
// buffers belong to libjpeg's pool of the image, so that a jump out of
// libjpeg leaves nothing behind.
void readRawComponents(JpegSession& session, JpegPicture& picture, const int channel[3]) {
    jpeg_decompress_struct& info = session.info;
    for (int i = 0; i < 3; ++i) info.comp_info[i].component_needed = channel[i] >= 0 ? TRUE : FALSE;
    // A band of rows: up to four blocks of a component (its largest
    // sampling factor) of up to 16 rows (the largest scaled DCT used here).
    constexpr int kMostRows = 4 * 16;
    JSAMPARRAY rows[3];
    JSAMPROW rowPointers[3][kMostRows];
    size_t rowCount[3], rowWidth[3];
    for (int i = 0; i < 3; ++i) {
        const jpeg_component_info& c = info.comp_info[i];
        const JDIMENSION blocks = (c.width_in_blocks + JDIMENSION(c.h_samp_factor) - 1) /
                                  JDIMENSION(c.h_samp_factor) * JDIMENSION(c.h_samp_factor);
        const int count = c.v_samp_factor * c.DCT_scaled_size;
        if (count < 1 || count > kMostRows) ERREXIT(&info, JERR_BAD_SAMPLING);
        rowCount[i] = size_t(count);
        rowWidth[i] = size_t(blocks) * size_t(c.DCT_scaled_size);
        const JSAMPARRAY buffer = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                            JDIMENSION(rowWidth[i]), JDIMENSION(count));
        for (int r = 0; r < count; ++r) rowPointers[i][r] = buffer[r];
        rows[i] = rowPointers[i];
    }
    const size_t width = size_t(picture.width), height = size_t(picture.height);
    for (size_t band = 0; info.output_scanline < info.output_height; ++band) {
        if (jpeg_read_raw_data(&info, rows, JDIMENSION(info.max_v_samp_factor * info.min_DCT_scaled_size)) == 0)
            break;
        for (int i = 0; i < 3; ++i) {
            if (channel[i] < 0) continue;
            for (size_t r = 0; r < rowCount[i]; ++r) {
                const size_t y = band * rowCount[i] + r;
                if (y >= height) break;
                uint8_t* out = picture.rgba.data() + y * width * 4 + size_t(channel[i]);
                for (size_t x = 0; x < std::min(width, rowWidth[i]); ++x) out[x * 4] = rows[i][r][x];
            }
        }
    }
    jpeg_finish_decompress(&info);
}

// The decoding itself, in a function of its own that holds no object of its
// own: the session it works in is the caller's, so nothing that the jump
// back to setjmp could leave undetermined belongs to it.
bool decodeInSession(JpegSession& session, const uint8_t* data, size_t size, uint64_t maxPixels,
                     const AdmitPixels& admit, ChromaUpsampling chroma, JpegPicture& picture, std::string& reason) {
    session.info.err = jpeg_std_error(&session.errors);
    session.errors.error_exit = jumpOut;
    session.errors.output_message = stayQuiet;
    session.progress.progress_monitor = countScans;
    if (setjmp(session.failed)) {
        jpeg_destroy_decompress(&session.info);
        reason = session.message;
        return false;
    }
    session.info.client_data = &session;  // kept by the creation, which may fail already
    openStream(session, data, size, maxPixels);

    const J_COLOR_SPACE stored = session.info.jpeg_color_space;
    const bool cmyk = stored == JCS_CMYK || stored == JCS_YCCK;
    const bool ycc = stored == JCS_YCbCr;
    // Inside each block, 4:2:0 chroma comes to the picture's size by an
    // inverse DCT of twice the size, where libjpeg-turbo blends neighbouring
    // samples across the blocks' edges: the luma is decoded first, the chroma
    // by a second decoding at twice the scale.
    const bool halved = chroma == ChromaUpsampling::WithinBlocks && chromaHalvedBothWays(session.info);
    session.info.raw_data_out = halved ? TRUE : FALSE;
    session.info.out_color_space = cmyk ? JCS_CMYK : ycc ? JCS_YCbCr : JCS_EXT_RGBA;
    jpeg_calc_output_dimensions(&session.info);
    const uint64_t width = session.info.output_width, height = session.info.output_height;
    if (width == 0 || height == 0 || width * height > maxPixels) {
        jpeg_destroy_decompress(&session.info);
        reason = "too large";
        return false;
    }
    try {
        if (admit && !admit(width * height)) {
            jpeg_destroy_decompress(&session.info);
            reason = "refused";
            return false;
        }
        picture.rgba.assign(size_t(width * height * 4), 0);
    } catch (...) {
        jpeg_destroy_decompress(&session.info);
        throw;
    }
    picture.width = int(width);
    picture.height = int(height);

    jpeg_start_decompress(&session.info);
    if (halved) {
        const int lumaOnly[3] = {0, -1, -1};
        readRawComponents(session, picture, lumaOnly);
        jpeg_destroy_decompress(&session.info);
        openStream(session, data, size, maxPixels);
        session.info.raw_data_out = TRUE;
        session.info.scale_num = 2;
        session.info.scale_denom = 1;
        jpeg_start_decompress(&session.info);
        const int chromaOnly[3] = {-1, 1, 2};
        readRawComponents(session, picture, chromaOnly);
    } else {
        // YCbCr comes out as three bytes a pixel; each row is spread to four
        // from its end backwards, in place.
        while (session.info.output_scanline < session.info.output_height) {
            uint8_t* rowStart = picture.rgba.data() + size_t(session.info.output_scanline) * size_t(width) * 4;
            JSAMPROW row = rowStart;
            jpeg_read_scanlines(&session.info, &row, 1);
            if (ycc)
                for (size_t x = size_t(width); x-- > 0;) {
                    rowStart[x * 4 + 2] = rowStart[x * 3 + 2];
                    rowStart[x * 4 + 1] = rowStart[x * 3 + 1];
                    rowStart[x * 4] = rowStart[x * 3];
                }
        }
        jpeg_finish_decompress(&session.info);
    }
    jpeg_destroy_decompress(&session.info);
    if (ycc) {
        for (size_t i = 0; i < picture.rgba.size(); i += 4) toRgb(&picture.rgba[i]);
    } else if (cmyk) {
        // Inverted CMYK, as Adobe's encoders write it (and YCCK turned into
        // it): each colour is its ink's byte times the black's.
        for (size_t i = 0; i < picture.rgba.size(); i += 4) {
            uint8_t* p = &picture.rgba[i];
            const uint8_t k = p[3];
            p[0] = timesOver255(p[0], k);
            p[1] = timesOver255(p[1], k);
            p[2] = timesOver255(p[2], k);
            p[3] = 255;
        }
    }
    return true;
}

}  // namespace

bool decodeJpeg(const uint8_t* data, size_t size, uint64_t maxPixels, const AdmitPixels& admit, ChromaUpsampling chroma,
                JpegPicture& picture, std::string& reason) {
    // The format lets fill bytes stand before a marker; libjpeg wants the
    // start-of-image marker first.
    while (size >= 3 && data[0] == 0xFF && data[1] == 0xFF) {
        ++data;
        --size;
    }
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8) {
        reason = "not a JPEG";
        return false;
    }
    if (size > 0xFFFFFFFFu) {
        reason = "too large";
        return false;
    }
    JpegSession session{};
    return decodeInSession(session, data, size, maxPixels, admit, chroma, picture, reason);
}

}  // namespace swfimport
