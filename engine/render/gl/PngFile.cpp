/*
 * Writes and reads 8-bit RGB pictures as PNG files through libpng. WritePng and ReadPng own the
 * files, strings and checks, while WriteRows and ReadRows hold the libpng calls, whose errors jump
 * back to a setjmp point. The error string's address is given to libpng at creation, so OnPngError
 * can fill it before jumping. Writing goes through a temporary file that takes the final name only
 * once it is complete.
 */
#include "engine/render/gl/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace engine::gl {

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error) *error = message ? message : "libpng error";
  // libpng requires that its error handler does not return, so control leaves here for the setjmp
  // point of the function at work.
  png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp: nothing with a destructor may live in the functions that
// call setjmp, so these do the work with plain pointers only.
bool WriteRows(std::FILE* f, const RgbImage& image, std::string* error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns 0 on the first pass; a libpng error in the calls below comes back here with a
  // non-zero value and takes the cleanup branch.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // A low zlib level: quicker to write than the usual default, for a somewhat larger file.
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, const_cast<png_bytep>(image.rgb.data() + size_t(y) * size_t(image.width) * 3));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool ReadRows(std::FILE* f, RgbImage* out, std::string* error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, error, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  png_bytep* rows = nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    std::free(rows);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  int type = png_get_color_type(png, info);
  // These conversions bring the rows to 8-bit RGB: a 16-bit RGBA row of 10 pixels shrinks from 80
  // bytes to 30. png_read_update_info must follow them, or png_get_rowbytes would still give the
  // old size.
  if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (type & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
  png_read_update_info(png, info);
  // The buffer below is sized for exactly 3 bytes a pixel, so another row length must stop here.
  // The side limit caps that buffer at 16384 × 16384 × 3, about 805 million bytes.
  if (w == 0 || h == 0 || w > 16384 || h > 16384 || png_get_rowbytes(png, info) != w * 3) {
    *error = "unsupported PNG layout";
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  out->width = int(w);
  out->height = int(h);
  out->rgb.resize(size_t(w) * h * 3);
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
  // The pointers lead into out->rgb, so it must not be resized until png_read_image is done. That
  // call takes all rows at once because an interlaced file visits them several times.
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = out->rgb.data() + size_t(y) * w * 3;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  std::free(rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

std::string WritePng(const std::string& file, const RgbImage& image) {
  // WriteRows trusts these sizes when it steps through the bytes; a shorter vector would be read
  // past its end.
  if (image.width <= 0 || image.height <= 0 || image.rgb.size() != size_t(image.width) * size_t(image.height) * 3) {
    return "no picture to write";
  }
  std::string temporary = file + ".tmp";
  FilePtr f(std::fopen(temporary.c_str(), "wb"), &std::fclose);
  if (!f) return "cannot write " + temporary + ": " + std::strerror(errno);
  std::string error;
  bool ok = WriteRows(f.get(), image, &error);
  // fclose writes out what is still buffered, so a full disk may show only here. release() hands
  // over the file so that FilePtr does not close it again.
  bool closed = std::fclose(f.release()) == 0;
  if (!ok || !closed) {
    std::remove(temporary.c_str());
    return "cannot write " + file + ": " + (error.empty() ? std::string("write failed") : error);
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::remove(temporary.c_str());
    return "cannot write " + file + ": " + ec.message();
  }
  return "";
}

bool ReadPng(const std::string& file, RgbImage& out, std::string& error) {
  out = RgbImage{};
  FilePtr f(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!f) {
    error = "cannot read " + file + ": " + std::strerror(errno);
    return false;
  }
  unsigned char signature[8];
  if (std::fread(signature, 1, 8, f.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    error = file + " is not a PNG file";
    return false;
  }
  // The signature check used up the first 8 bytes, and ReadRows expects libpng to see the file
  // from its start.
  std::rewind(f.get());
  if (!ReadRows(f.get(), &out, &error)) {
    if (error.empty()) error = "cannot read " + file;
    // A failure part way can leave sizes and some rows behind; the caller gets an empty picture
    // instead.
    out = RgbImage{};
    return false;
  }
  return true;
}

}  // namespace engine::gl
