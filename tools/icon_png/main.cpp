// icon_png: the build-time converter of the program's icon to an icon theme's files.
//
//   icon_png <in.ico> <theme folder> <name> [size...]
//
// Writes <theme folder>/<N>x<N>/apps/<name>.png for each size N the ICO file holds
// (icon_pixels.h says which image a size gets) and for each size given that it does
// not, enlarged from the file's largest picture whose size divides it. A malformed
// icon, or a size that is not a whole multiple of one in the file, fails the build
// with the file's path and the reason.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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
  const char* usage = "usage: icon_png <in.ico> <theme folder> <name> [size...]\n";
  if (argc < 4) {
    std::fprintf(stderr, "%s", usage);
    return 2;
  }
  const std::string inputPath = argv[1];
  const std::filesystem::path themeFolder = argv[2];
  const std::string name = argv[3];
  std::vector<int> sizes;
  for (int i = 4; i < argc; ++i) {
    char* end = nullptr;
    errno = 0;
    const long size = std::strtol(argv[i], &end, 10);
    if (end == argv[i] || *end != '\0' || errno != 0 || size <= 0 || size > 1024) {
      std::fprintf(stderr, "icon_png: error: %s: not a size from 1 to 1024\n%s", argv[i], usage);
      return 2;
    }
    sizes.push_back(static_cast<int>(size));
  }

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
  formats::Result<std::vector<icon_png::RgbaImage>> own = icon_png::PicturesBySize(*file);
  if (!own) {
    std::fprintf(stderr, "icon_png: error: %s: %s\n", inputPath.c_str(), own.error());
    return 1;
  }
  const formats::Result<std::vector<icon_png::RgbaImage>> pictures = icon_png::WithSizes(std::move(*own), sizes);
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
