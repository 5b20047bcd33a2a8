#pragma once
// Images in memory (8-bit RGBA, rows top to bottom) and the store of named images that the
// renderer and the UI draw from. Downloaded pictures and generated art are put here by name;
// a UiImage's sprite or a material's texture names them. Works the same in headless runs.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/engine/math.h"

namespace platform {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  bool Valid() const { return width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width) * height * 4; }
  std::uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  void Set(int x, int y, const Color& c);
  Color At(int x, int y) const;
};

class ImageStore : public EngineSystem {
 public:
  // Adds or replaces. An image that is not Valid() is refused (returns false).
  bool Put(std::string name, Image image);
  void Remove(std::string_view name);
  const Image* Find(std::string_view name) const;
  // Bumped by every Put of that name, so drawers know when to upload again; 0 when absent.
  std::uint64_t Version(std::string_view name) const;

 private:
  struct Entry {
    Image image;
    std::uint64_t version = 0;
  };
  std::unordered_map<std::string, Entry> images_;
  std::uint64_t next_version_ = 1;
};

// The engine's store, added on first use.
ImageStore& Images(Engine& engine);

}  // namespace platform
