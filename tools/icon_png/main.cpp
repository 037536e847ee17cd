// icon_png: the build-time converter of the program's icon to an icon theme's files.
//
//   icon_png <in.ico> <theme folder> <name>
//
// Writes <theme folder>/<N>x<N>/apps/<name>.png for each size N the ICO file holds
// (icon_pixels.h says which image a size gets). A malformed icon fails the build
// with the file's path and the reason.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "icon_pixels.h"

namespace {

bool WritePng(const icon_png::RgbaImage& picture, const std::filesystem::path& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(picture.size);
  png.height = static_cast<png_uint_32>(picture.size);
  png.format = PNG_FORMAT_RGBA;
  // Written beside the target and renamed, so an interrupted build leaves no half file.
  const std::filesystem::path temporary = path.string() + ".tmp";
  const bool written =
      png_image_write_to_file(&png, temporary.c_str(), 0, picture.pixels.data(), picture.size * 4, nullptr) != 0;
  png_image_free(&png);
  std::error_code error;
  if (written) std::filesystem::rename(temporary, path, error);
  return written && !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: icon_png <in.ico> <theme folder> <name>\n");
    return 2;
  }
  const std::string inputPath = argv[1];
  const std::filesystem::path themeFolder = argv[2];
  const std::string name = argv[3];

  std::ifstream in(inputPath, std::ios::binary);
  std::vector<uint8_t> bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    std::fprintf(stderr, "icon_png: error: %s: cannot read the file\n", inputPath.c_str());
    return 1;
  }
  const formats::Result<formats::IcoFile> file = formats::ParseIcoFile(bytes);
  if (!file) {
    std::fprintf(stderr, "icon_png: error: %s: %s\n", inputPath.c_str(), file.error());
    return 1;
  }
  const formats::Result<std::vector<icon_png::RgbaImage>> pictures = icon_png::PicturesBySize(*file);
  if (!pictures) {
    std::fprintf(stderr, "icon_png: error: %s: %s\n", inputPath.c_str(), pictures.error());
    return 1;
  }
  for (const icon_png::RgbaImage& picture : *pictures) {
    const std::string size = std::to_string(picture.size);
    const std::filesystem::path folder = themeFolder / (size + "x" + size) / "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = folder / (name + ".png");
    if (error || !WritePng(picture, path)) {
      std::fprintf(stderr, "icon_png: error: %s: cannot write the file\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
