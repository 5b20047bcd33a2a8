#pragma once
// Engine: the world of scene objects and the frame loop.
//
// It owns the root objects of the loaded scene and of the objects kept across scene loads, the
// time, the routines and delayed calls, the log, the preference store, the component registry
// and the platform systems. One Engine exists at a time; Engine::Current() reaches it for the
// game's static Instance accessors, which must find components without a handle.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/data_folder_lock.h"
#include "platform/engine/engine_system.h"
#include "platform/engine/log.h"
#include "platform/engine/prefab_library.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"

namespace platform {

struct EngineOptions {
  std::filesystem::path content_dir;  // holds scenes/<Name>.json and prefabs/<Name>.json
  std::filesystem::path data_dir;     // holds prefs.json; the engine holds its lock
  bool echo_log = false;              // also print log lines to stderr
  std::string log_file{};             // also append log lines here, from the first one on
  std::string run_log_file{};         // the run's own log (run_log.h), from the first line on
};

// What the game asks of the screen; a renderer applies it.
struct ScreenSettings {
  bool never_sleep = false;
  int quality_level = 1;  // 0 low, 1 medium, 2 high
  // The desktop window; a window renderer starts from its options and follows these after.
  bool fullscreen = false;       // F11 flips it
  bool vsync = true;
  int max_fps = 60;              // frame cap; 0: none
  bool show_frame_rate = false;  // F3 flips it
  // Written by the renderer: the window's size while not fullscreen, 0 before it has one.
  int windowed_width = 0;
  int windowed_height = 0;
};

class Engine {
 public:
  explicit Engine(EngineOptions options);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The live engine, or nullptr.
  static Engine* Current();

  const EngineOptions& Options() const { return options_; }
  LogSink& Log() { return log_; }
  TimeState& Time() { return time_; }
  PreferenceStore& Prefs() { return prefs_; }
  // The data folder's lock; when it is not held the store is read-only.
  const DataFolderLock& DataFolder() const { return data_folder_; }
  ComponentRegistry& Registry() { return registry_; }
  PrefabLibrary& Prefabs() { return prefabs_; }
  RoutineScheduler& Routines() { return routines_; }
  ScreenSettings& Screen() { return screen_; }

  // Objects. A new object is a root of the loaded scene unless given a parent.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Takes effect at the end of the frame; the object stops running hooks at once.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Marks the root of this object to survive scene loads.
  void KeepAcrossSceneLoads(SceneObject& object);

  std::vector<SceneObject*> Roots() const;
  // First active object with this name, in hierarchy order.
  SceneObject* Find(std::string_view name) const;
  // An object by absolute path ("/Canvas/Panel"), active or not.
  SceneObject* FindByPath(std::string_view path) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const {
    for (auto& root : roots_)
      if (!root->destroy_pending_)
        if (auto* t = root->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool include_inactive = false) const {
    std::vector<T*> out;
    for (auto& root : roots_) root->CollectComponentsInChildren(out, include_inactive);
    return out;
  }

  // Scenes. LoadScene replaces the loaded scene at the end of the frame; LoadSceneNow does it
  // at once and throws SceneError when the file is faulty (the old scene then stays).
  void LoadScene(std::string name);
  void LoadSceneNow(const std::string& name);
  const std::string& ActiveSceneName() const { return active_scene_; }
  // The error of the last scene load requested with LoadScene, if it failed.
  const std::optional<std::string>& LastSceneError() const { return last_scene_error_; }
  std::filesystem::path ScenePath(const std::string& name) const;

  // One frame of the loop, advancing real time by real_delta.
  void Tick(Micros real_delta);
  void RequestQuit() { quit_requested_ = true; }
  bool QuitRequested() const { return quit_requested_; }

  // Systems.
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Delayed calls (Component::Invoke uses these).
  void Invoke(Component& owner, std::function<void()> fn, double seconds);
  void CancelInvokes(const Component& owner);
  bool HasInvokes(const Component& owner) const;

  // The per-frame hook counts of the last frame, for benchmarks and dumps.
  std::size_t LiveComponentCount() const { return components_.size(); }
  // A component went live or stopped being live: the frame's lists are made again.
  void LiveChanged() { live_dirty_ = true; }

  // Used by SceneObject and the scene loader.
  void ComponentAttached(Component& component);
  void RunActivation(const std::vector<SceneObject*>& became_active, const std::vector<SceneObject*>& became_inactive);
  void AdoptRoots(std::vector<std::unique_ptr<SceneObject>> roots, const std::string& scene_name);
  std::unique_ptr<SceneObject> NewDetachedObject(std::string name);
  void AttachRoot(std::unique_ptr<SceneObject> root);
  std::unique_ptr<SceneObject> DetachRoot(SceneObject& root);

 private:
  struct DelayedCall {
    Component* owner;
    std::weak_ptr<const void> alive;
    Micros due;
    std::function<void()> fn;
  };

  void SortComponentsIfNeeded();
  void RunStarts();
  void RunUpdates();
  void RunFixedSteps();
  void RunLateUpdates();
  void RunDelayedCalls();
  void EndOfFrame();
  void FreeDestroyed();
  void MarkDestroyed(SceneObject& object);
  void UnloadScene();

  EngineOptions options_;
  LogSink log_;
  TimeState time_;
  DataFolderLock data_folder_;
  PreferenceStore prefs_;
  ComponentRegistry registry_;
  PrefabLibrary prefabs_;
  RoutineScheduler routines_;
  ScreenSettings screen_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> components_;  // every component in the world, sorted lazily
  bool components_dirty_ = false;
  // The live ones among them, in the same order: the frame's hooks walk these only (a level
  // scene holds tens of thousands of components, most on hidden layouts).
  const std::vector<Component*>& Live();
  std::vector<Component*> live_;
  bool live_dirty_ = true;
  std::uint64_t next_serial_ = 1;
  std::vector<DelayedCall> delayed_;
  bool destroy_pending_ = false;

  std::string active_scene_;
  std::optional<std::string> pending_scene_;
  std::optional<std::string> last_scene_error_;
  Micros fixed_accumulator_ = 0;
  bool quit_requested_ = false;
};

}  // namespace platform
