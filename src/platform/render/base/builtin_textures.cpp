/*
 * Paints the procedural textures ahead of use on worker threads and hands them out through Take.
 * One mutex guards the slot states, the finished textures and the next_ cursor, while the painting
 * itself runs unlocked. A slot goes from Waiting through Painting and Ready to Taken, or straight
 * from Waiting to Taken when the caller arrives first.
 */
#include "platform/render/base/builtin_textures.h"

#include <algorithm>
#include <utility>

#include "platform/render/base/procedural.h"

namespace platform::gfx {

namespace {

PreparedTexture Paint(std::string_view name) { return PrepareTexture(*MakeProceduralTexture(name)); }

}  // namespace

int BuiltinTextures::DefaultWorkers() {
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  // An unknown processor count is reported as 0, which gives -1 and clamps to no workers; 2
  // processors give one, 8 give two.
  return std::clamp(processors - 1, 0, 2);
}

BuiltinTextures::BuiltinTextures(int workers) {
  for (std::string_view name : ProceduralTextureNames()) {
    Slot slot;
    slot.name = name;
    slots_.push_back(std::move(slot));
  }
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

BuiltinTextures::~BuiltinTextures() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  for (std::thread& worker : workers_) worker.join();
}

void BuiltinTextures::Work() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    while (next_ < slots_.size() && slots_[next_].state != State::Waiting) ++next_;
    if (next_ == slots_.size()) return;
    Slot& slot = slots_[next_++];
    slot.state = State::Painting;
    // The slot reference survives the unlocked stretch because slots_ does not change size after
    // the constructor fills it.
    lock.unlock();
    PreparedTexture texture = Paint(slot.name);
    lock.lock();
    slot.texture = std::move(texture);
    slot.state = State::Ready;
    ready_.notify_all();
  }
}

std::optional<PreparedTexture> BuiltinTextures::Take(std::string_view name) {
  auto slot = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.name == name; });
  if (slot == slots_.end()) return std::nullopt;
  std::unique_lock lock(mutex_);
  if (slot->state == State::Waiting || slot->state == State::Taken) {
    // Nobody has begun it (or it was handed out before): paint it on this thread.
    if (slot->state == State::Waiting) slot->state = State::Taken;
    lock.unlock();
    return Paint(name);
  }
  ready_.wait(lock, [&] { return slot->state == State::Ready; });
  slot->state = State::Taken;
  return std::exchange(slot->texture, std::nullopt);
}

}  // namespace platform::gfx
