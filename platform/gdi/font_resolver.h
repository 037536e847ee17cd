// Turning requests into faces: which font a face name stands for, at which size, and
// the cache that makes every later request for the same font a lookup. The engine's
// functions use one resolver over the system's fonts, made on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "gdi/font_catalog.h"
#include "gdi/font_engine.h"
#include "gdi/font_face.h"
#include "gdi/font_freetype.h"

namespace gdi::font {

class Resolver {
 public:
  // Faces from the fonts in `fontFolder`; with none there, every face is built in.
  explicit Resolver(const char* fontFolder = kSystemFontFolder);
  Resolver(const Resolver&) = delete;
  Resolver& operator=(const Resolver&) = delete;

  // Never null; the face lives as long as the resolver.
  const Face* Resolve(const Request& request);
  // The installed fonts, as InstalledFonts lists them after the stock faces.
  std::vector<InstalledFont> ListInstalled();

 private:
  // A request as a cache key: every field that can change the face, the face name in
  // lower case, zero-filled so that keys compare as bytes.
  struct Key {
    int32_t height, width, weight;
    uint8_t italic, underline, strikeout, charset;
    uint8_t pitchAndFamily, pad[3];
    char face[32];

    bool operator==(const Key& other) const;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const;
  };
  static Key KeyOf(const Request& request);

  std::unique_ptr<Face> Create(const Request& request, const char* name);
  std::unique_ptr<Face> OpenRaster(int cell, const Style& style, const Request& request);
  std::unique_ptr<Face> OpenNamedRaster(const char* family, int height, const Style& style, const Request& request);
  std::unique_ptr<Face> OpenFamily(const char* family, int height, const Style& style, const Request& request);

  FreeType freetype_;
  Catalog catalog_;
  std::unordered_map<Key, std::unique_ptr<Face>, KeyHash> faces_;
};

}  // namespace gdi::font
