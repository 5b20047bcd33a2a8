#pragma once
// The built-in textures, painted and mipmapped on worker threads from the moment the renderer
// starts, while the window and the first scene are still opening. Painting one takes several
// milliseconds; done on the GL thread at first sight, the menu's few cost its first frame
// tens of them.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/render/base/texture_cache.h"

namespace platform::gfx {

class BuiltinTextures {
 public:
  // With no workers every texture is painted on demand by Take.
  explicit BuiltinTextures(int workers = DefaultWorkers());
  // Textures no worker has begun are not made; those begun are finished first.
  ~BuiltinTextures();
  BuiltinTextures(const BuiltinTextures&) = delete;
  BuiltinTextures& operator=(const BuiltinTextures&) = delete;

  // The built-in texture of that name, ready for upload: waits while a worker paints it and
  // paints it here when none has begun; nullopt for a name that is not built in.
  std::optional<PreparedTexture> Take(std::string_view name);

  // One fewer than the processors, at most two: the GL thread keeps one to itself, and more
  // painters slowed the window's opening (measured under load) more than they saved.
  static int DefaultWorkers();

 private:
  enum class State { Waiting, Painting, Ready, Taken };
  struct Slot {
    std::string_view name;
    State state = State::Waiting;
    std::optional<PreparedTexture> texture;
  };
  void Work();

  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<Slot> slots_;  // in ProceduralTextureNames() order, which the workers follow
  std::size_t next_ = 0;     // the first slot no worker has looked at
  bool stopping_ = false;
  std::vector<std::thread> workers_;  // last, so they stop before the slots go
};

}  // namespace platform::gfx
