#include "runtime/graphics/JpegCodec.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace rt::codec {
namespace {

// Fatal errors jump back to the caller's setjmp; the end of data before the last scan counts as
// fatal too, since the rest of such a picture would be made up.
struct ErrorManager {
    jpeg_error_mgr base{};
    std::jmp_buf jump{};
    std::string message;
};

[[noreturn]] void onError(j_common_ptr info) {
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    char text[JMSG_LENGTH_MAX] = {};
    info->err->format_message(info, text);
    err->message = text;
    std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) onError(info);
    // Other warnings (stray bytes and the like) leave a usable picture.
}

void setUp(ErrorManager& err) {
    jpeg_std_error(&err.base);
    err.base.error_exit = onError;
    err.base.emit_message = onMessage;
}

// The decoder's working state lives in the caller's frame so that nothing set after setjmp
// is a local of the function that jumps back.
struct DecodeState {
    ErrorManager err;
    std::shared_ptr<BitmapData> picture;
    std::vector<uint8_t> cmykRow;
    std::string error;
};

// Memory order of 0xAARRGGBB pixels.
constexpr J_COLOR_SPACE kPixelSpace = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
constexpr J_COLOR_SPACE kPixelSpaceNoAlpha = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

void readJpeg(jpeg_decompress_struct& info, const uint8_t* data, size_t size, DecodeState& st) {
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!BitmapData::validSize(info.image_width, info.image_height)) {
        st.error = "JPEG image too large or empty: " + std::to_string(info.image_width) + " x " +
                   std::to_string(info.image_height);
        return;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : kPixelSpace;
    jpeg_start_decompress(&info);
    st.picture = BitmapData::tryCreate(int(info.image_width), int(info.image_height), true, 0xFF000000);
    if (!st.picture) {
        st.error = "out of memory for a JPEG image";
        return;
    }
    uint32_t* pixels = st.picture->data();
    if (cmyk) st.cmykRow.resize(size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        uint32_t* row = pixels + size_t(info.output_scanline) * st.picture->stride();
        JSAMPROW target = cmyk ? st.cmykRow.data() : reinterpret_cast<JSAMPROW>(row);
        jpeg_read_scanlines(&info, &target, 1);
        if (cmyk) {
            // Stored inverted, as the usual writers do: each value is already 255 - ink.
            for (size_t x = 0; x < info.output_width; ++x) {
                const uint8_t* p = &st.cmykRow[x * 4];
                uint32_t k = p[3];
                uint32_t r = p[0] * k / 255, g = p[1] * k / 255, b = p[2] * k / 255;
                row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
            }
        }
    }
    jpeg_finish_decompress(&info);
}

// Returns false when libjpeg gave up; the message is then in st.err.
bool decodeGuarded(jpeg_decompress_struct& info, const uint8_t* data, size_t size, DecodeState& st) {
    if (setjmp(st.err.jump)) return false;
    jpeg_create_decompress(&info);
    readJpeg(info, data, size, st);
    return true;
}

struct EncodeState {
    ErrorManager err;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

bool encodeGuarded(jpeg_compress_struct& info, const BitmapData& picture, int quality, EncodeState& st) {
    if (setjmp(st.err.jump)) return false;
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &st.buffer, &st.size);
    info.image_width = JDIMENSION(picture.width());
    info.image_height = JDIMENSION(picture.height());
    info.input_components = 4;
    info.in_color_space = kPixelSpaceNoAlpha;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const uint32_t* row = picture.data() + size_t(info.next_scanline) * picture.stride();
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(row))};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

std::shared_ptr<BitmapData> decodeJpeg(const uint8_t* data, size_t size, std::string& error) {
    jpeg_decompress_struct info{};
    DecodeState st;
    setUp(st.err);
    info.err = &st.err.base;
    bool ok = decodeGuarded(info, data, size, st);
    jpeg_destroy_decompress(&info);
    if (!ok) {
        error = "corrupt JPEG image: " + st.err.message;
        return nullptr;
    }
    if (!st.error.empty()) {
        error = st.error;
        return nullptr;
    }
    return st.picture;
}

std::vector<uint8_t> encodeJpeg(const BitmapData& picture, int quality) {
    jpeg_compress_struct info{};
    EncodeState st;
    setUp(st.err);
    info.err = &st.err.base;
    bool ok = encodeGuarded(info, picture, quality, st);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> out;
    if (ok) out.assign(st.buffer, st.buffer + st.size);
    std::free(st.buffer);
    return out;
}

}  // namespace rt::codec
