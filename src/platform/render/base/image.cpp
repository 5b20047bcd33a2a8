/*
 * Converts between float colours and 8-bit pixels, and keeps images by name with a version for
 * each. Versions come from one counter for the whole store, so a name that is removed and put back
 * gets a new number.
 */
#include "platform/render/base/image.h"

#include <algorithm>
#include <memory>

#include "platform/engine/engine.h"

namespace platform {
namespace {
// Adding 0.5 rounds to nearest instead of down: 0.5 becomes 127.5, then 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

void Image::Set(int x, int y, const Color& c) {
  std::uint8_t* p = Pixel(x, y);
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

Color Image::At(int x, int y) const {
  const std::uint8_t* p = Pixel(x, y);
  return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

bool ImageStore::Put(std::string name, Image image) {
  if (!image.Valid()) return false;
  Entry& entry = images_[std::move(name)];
  entry.image = std::move(image);
  entry.version = next_version_++;
  return true;
}

void ImageStore::Remove(std::string_view name) { images_.erase(std::string(name)); }

const Image* ImageStore::Find(std::string_view name) const {
  auto it = images_.find(std::string(name));
  // The pointer lasts until the name is removed; a later Put of the same name changes the image
  // behind it.
  return it == images_.end() ? nullptr : &it->second.image;
}

std::uint64_t ImageStore::Version(std::string_view name) const {
  auto it = images_.find(std::string(name));
  return it == images_.end() ? 0 : it->second.version;
}

ImageStore& Images(Engine& engine) {
  if (auto* store = engine.GetSystem<ImageStore>()) return *store;
  return engine.AddSystem(std::make_unique<ImageStore>());
}

}  // namespace platform
