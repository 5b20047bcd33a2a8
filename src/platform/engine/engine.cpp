/*
 * Runs the world of scene objects frame by frame and manages their lifetime. Attaching a component
 * or activating an object wakes it and queues it in sorted hook lists, which Tick walks in a fixed
 * order of phases. Leaving the world takes two stages: flags set at once keep further frame hooks
 * from running, and FreeDestroyed later runs the last hooks and releases the memory. The lists and
 * cached type searches hold derived state, so changes mark them stale and they are rebuilt
 * afterwards. Scene changes asked for during a frame wait for EndOfFrame, when the phases are
 * done.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/scene_loader.h"

namespace platform {
namespace {

// The one live engine. Set for the engine's lifetime; static Instance accessors of the game's
// singletons search the world through it.
Engine* g_current = nullptr;

// A slow frame runs at most this many physics steps; the rest of its time is dropped so that
// one hitch does not snowball into the next frames.
constexpr int kMaxStepsPerFrame = 5;

// Only lists the object and its descendants and sets no flag on them. Parents come before their
// children, an order AdoptRoots depends on.
void MarkSubtree(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) MarkSubtree(object.Child(i), out);
}

}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      log_(options_.echo_log),
      prefs_(options_.data_dir.empty() ? std::filesystem::path() : options_.data_dir / "prefs.json", log_),
      prefabs_(options_.content_dir / "prefabs", &content_files_) {
  // Thrown before g_current is set; the destructor does not run for an engine whose constructor
  // threw, so the live engine stays registered.
  if (g_current) throw std::logic_error("only one Engine may exist at a time");
  g_current = this;
  // The log file first, so that what the store finds on disk reaches it.
  if (!options_.log_file.empty() && !log_.SetFile(options_.log_file))
    log_.Alert("cannot open the log file " + options_.log_file);
  if (!options_.run_log_file.empty() && !log_.SetRunFile(options_.run_log_file))
    log_.Alert("cannot open the log file " + options_.run_log_file);
  if (!options_.data_dir.empty()) {
    data_folder_ = DataFolderLock(options_.data_dir);
    if (data_folder_.Held()) {
      // Done only while holding the lock, since another game could otherwise be using the same
      // folder.
      prefs_.RemoveLeftovers();
    } else {
      prefs_.SetReadOnly(data_folder_.Problem());
      // A folder in use stops the app before it starts; one that cannot be written plays on.
      const std::string line = "the saved game will not be written: " + data_folder_.Problem();
      if (data_folder_.InUse()) log_.Error(line);
      else log_.Alert(line);
    }
  }
  // Loading comes last, when the log files are open and the store already knows whether it may
  // write.
  prefs_.Load();
}

Engine::~Engine() {
  // Roots kept across scene loads go too. FreeDestroyed runs their OnDisable and OnDestroy hooks
  // while the systems still exist.
  for (auto& root : roots_) MarkDestroyed(*root);
  FreeDestroyed();
  roots_.clear();
  for (auto& queries : type_queries_) queries.clear();
  delayed_.clear();
  // One by one, forgetting lookups each time: a system's teardown may still look for another.
  for (auto& system : systems_) {
    system_lookups_.clear();
    system.reset();
  }
  system_lookups_.clear();
  systems_.clear();
  // Cleared last, so that Current() still answers while objects and systems are torn down.
  g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

// ---- objects ---------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *object;
  if (parent) {
    object->parent_ = parent;
    // The state comes from the parent, so a child made under a detached object stays outside the
    // world until the whole tree is adopted.
    object->in_world_ = parent->in_world_;
    object->active_in_hierarchy_ = parent->active_in_hierarchy_;
    parent->children_.push_back(std::move(object));
  } else {
    object->in_world_ = true;
    object->active_in_hierarchy_ = true;
    roots_.push_back(std::move(object));
  }
  return ref;
}

std::unique_ptr<SceneObject> Engine::NewDetachedObject(std::string name) {
  return std::make_unique<SceneObject>(*this, std::move(name));
}

// Hands ownership to the caller, or returns null when the object is not a root. No hooks run and
// no flags change here.
std::unique_ptr<SceneObject> Engine::DetachRoot(SceneObject& root) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it)
    if (it->get() == &root) {
      auto owned = std::move(*it);
      roots_.erase(it);
      return owned;
    }
  return nullptr;
}

void Engine::AttachRoot(std::unique_ptr<SceneObject> root) {
  root->parent_ = nullptr;
  roots_.push_back(std::move(root));
}

// Brings a newly added component into the world. On an inactive object it stops after
// registration, and Awake waits for RunActivation.
void Engine::ComponentAttached(Component& c) {
  c.serial_ = next_serial_++;
  c.order_ = c.ExecutionOrder();
  components_.push_back(&c);
  TypeQueriesTouched(c);
  SceneObject& object = c.Object();
  if (!object.active_in_hierarchy_ || object.destroy_pending_) return;
  c.awoken_ = true;
  c.Awake();
  // Everything is checked again because Awake may have disabled or destroyed the component,
  // deactivated its object, or already made it live through a nested activation.
  if (c.enabled_ && !c.live_ && !c.destroy_pending_ && object.active_in_hierarchy_) {
    c.live_ = true;
    Enlist(c);
    c.OnEnable();
  }
}

// Deactivation comes first, then the waking of the rest. Each component gets Awake and OnEnable
// together before the next one has its turn, so an OnEnable may run before the Awake of a
// component later in the order.
void Engine::RunActivation(const std::vector<SceneObject*>& became_active,
                           const std::vector<SceneObject*>& became_inactive) {
  for (SceneObject* object : became_inactive) {
    for (auto& c : object->components_) {
      TypeQueriesTouched(*c);
      routines_.StopAll(*c);
      if (c->live_) {
        // Cleared before the hook, so a nested deactivation from OnDisable does not call it a
        // second time.
        c->live_ = false;
        hook_lists_stale_ = true;
        c->OnDisable();
      }
    }
  }
  std::vector<Component*> waking;
  for (SceneObject* object : became_active)
    for (auto& c : object->components_) {
      TypeQueriesTouched(*c);
      if (!c->destroy_pending_) waking.push_back(c.get());
    }
  // Lower order_ wakes first, and the stable sort keeps the incoming order for ties: components
  // with orders 10, 0, 10 wake as second, first, third.
  std::stable_sort(waking.begin(), waking.end(), [](Component* a, Component* b) { return a->order_ < b->order_; });
  for (Component* c : waking) {
    // Earlier hooks of this batch may have deactivated or destroyed it.
    if (c->destroy_pending_ || !c->object_->active_in_hierarchy_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && !c->live_ && !c->destroy_pending_ && c->object_->active_in_hierarchy_) {
      c->live_ = true;
      Enlist(*c);
      c->OnEnable();
    }
  }
}

// Registers the complete scene before any hook runs, so that an Awake can already find objects
// whose own turn has not come.
void Engine::AdoptRoots(std::vector<std::unique_ptr<SceneObject>> roots, const std::string& scene_name) {
  std::vector<SceneObject*> adopted;
  for (auto& root : roots) MarkSubtree(*root, adopted);
  for (SceneObject* o : adopted) {
    o->in_world_ = true;
    for (auto& c : o->components_) {
      c->serial_ = next_serial_++;
      c->order_ = c->ExecutionOrder();
      components_.push_back(c.get());
    }
  }
  TypeQueriesTouchedAll();
  for (auto& root : roots) roots_.push_back(std::move(root));
  active_scene_ = scene_name;
  std::vector<SceneObject*> active;
  for (SceneObject* o : adopted) {
    // Parents precede their children in adopted, so the parent's flag is already final when a
    // child reads it.
    o->active_in_hierarchy_ = o->active_self_ && (!o->parent_ || o->parent_->active_in_hierarchy_);
    if (o->active_in_hierarchy_) active.push_back(o);
  }
  RunActivation(active, {});
}

void Engine::Destroy(SceneObject& object) {
  if (object.destroy_pending_) return;
  MarkDestroyed(object);
}

// Flags the whole subtree but frees nothing, because a hook of one of these objects may be on the
// call stack. FreeDestroyed does the rest.
void Engine::MarkDestroyed(SceneObject& object) {
  std::vector<SceneObject*> subtree;
  MarkSubtree(object, subtree);
  for (SceneObject* o : subtree) {
    o->destroy_pending_ = true;
    for (auto& c : o->components_) {
      c->destroy_pending_ = true;
      TypeQueriesTouched(*c);
    }
  }
  destroy_pending_ = true;
  hook_lists_stale_ = true;
}

void Engine::Destroy(Component& component) {
  component.destroy_pending_ = true;
  destroy_pending_ = true;
  hook_lists_stale_ = true;
}

// The flag sits on the root, because UnloadScene looks at roots alone; keeping a child therefore
// keeps its whole tree.
void Engine::KeepAcrossSceneLoads(SceneObject& object) { object.Root().keep_across_loads_ = true; }

std::vector<SceneObject*> Engine::Roots() const {
  std::vector<SceneObject*> out;
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

namespace {
// Depth first, parent before children. An inactive or dying object hides its whole subtree from
// the search.
template <class Pred>
SceneObject* FindFirst(SceneObject& o, Pred& pred) {
  if (!o.ActiveInHierarchy() || o.IsDestroyPending()) return nullptr;
  if (pred(o)) return &o;
  for (std::size_t i = 0; i < o.ChildCount(); ++i)
    if (auto* hit = FindFirst(o.Child(i), pred)) return hit;
  return nullptr;
}
template <class Pred>
void FindAll(SceneObject& o, Pred& pred, std::vector<SceneObject*>& out) {
  if (!o.ActiveInHierarchy() || o.IsDestroyPending()) return;
  // A match does not end the descent, so matching objects nested below it are listed after it.
  if (pred(o)) out.push_back(&o);
  for (std::size_t i = 0; i < o.ChildCount(); ++i) FindAll(o.Child(i), pred, out);
}
}  // namespace

SceneObject* Engine::Find(std::string_view name) const {
  auto pred = [&](SceneObject& o) { return o.Name() == name; };
  for (auto& r : roots_)
    if (auto* hit = FindFirst(*r, pred)) return hit;
  return nullptr;
}

// For "/Canvas/Panel" the root name is "Canvas" and FindChild gets "Panel". A path without a
// leading slash gives null.
SceneObject* Engine::FindByPath(std::string_view path) const {
  if (path.empty() || path.front() != '/') return nullptr;
  path.remove_prefix(1);
  const auto slash = path.find('/');
  const std::string_view root_name = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->Name() != root_name || r->destroy_pending_) continue;
    if (slash == std::string_view::npos) return r.get();
    // Roots may share a name: when this one lacks the rest of the path, the next one with that
    // name is tried.
    if (auto* hit = r->FindChild(path.substr(slash + 1))) return hit;
  }
  return nullptr;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
  auto pred = [&](SceneObject& o) { return o.CompareTag(tag); };
  for (auto& r : roots_)
    if (auto* hit = FindFirst(*r, pred)) return hit;
  return nullptr;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  auto pred = [&](SceneObject& o) { return o.CompareTag(tag); };
  for (auto& r : roots_) FindAll(*r, pred, out);
  return out;
}

// ---- scenes ------------------------------------------------------------------------------

std::filesystem::path Engine::ScenePath(const std::string& name) const {
  return options_.content_dir / "scenes" / (name + ".json");
}

// Just records the request. A second call in the same frame replaces the first, and EndOfFrame
// does the loading.
void Engine::LoadScene(std::string name) { pending_scene_ = std::move(name); }

void Engine::LoadSceneNow(const std::string& name) {
  // Read everything first: a faulty file leaves the loaded scene as it was.
  auto roots = ReadSceneFile(*this, ScenePath(name));
  UnloadScene();
  // A scene's physics starts on a whole step, so a scene plays the same however long the game ran before.
  fixed_accumulator_ = 0;
  AdoptRoots(std::move(roots), name);
}

void Engine::UnloadScene() {
  // Every search by type may lose members: marking them all at once spares asking each of the
  // scene's components which searches it is in.
  TypeQueriesTouchedAll();
  for (auto& root : roots_)
    if (!root->keep_across_loads_) MarkDestroyed(*root);
  FreeDestroyed();
}

// ---- delayed calls -------------------------------------------------------------------------

void Engine::Invoke(Component& owner, std::function<void()> fn, double seconds) {
  // The due time is on the scaled clock, so it follows the game's time scale. The watch on the
  // owner's life lets RunDelayedCalls notice that the owner is gone without touching it.
  delayed_.push_back(DelayedCall{&owner, owner.Life().Watch(), time_.ScaledNow() + SecondsToMicros(seconds), std::move(fn)});
}

// Empties the calls instead of erasing them, since a running delayed call may cancel others while
// RunDelayedCalls is walking the vector by index.
void Engine::CancelInvokes(const Component& owner) {
  for (auto& d : delayed_)
    if (d.owner == &owner) d.fn = nullptr;
}

bool Engine::HasInvokes(const Component& owner) const {
  return std::any_of(delayed_.begin(), delayed_.end(), [&](auto& d) { return d.owner == &owner && d.fn; });
}

void Engine::RunDelayedCalls() {
  // Taken once, so calls added during this pass wait for the next frame even with a delay of zero.
  const std::size_t count = delayed_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The order of the tests matters: the owner is dereferenced only after its life watch shows
    // that it still exists.
    if (!delayed_[i].fn || delayed_[i].alive.expired() || delayed_[i].owner->destroy_pending_) {
      delayed_[i].fn = nullptr;
      continue;
    }
    if (time_.ScaledNow() < delayed_[i].due) continue;
    // Moved out before it runs, because a call that adds another may reallocate the vector and
    // would move the function under its own feet.
    auto fn = std::move(delayed_[i].fn);
    delayed_[i].fn = nullptr;
    fn();  // may add delayed calls: index access stays valid
  }
  std::erase_if(delayed_, [](const DelayedCall& d) { return !d.fn; });
}

// ---- frame loop ----------------------------------------------------------------------------

bool Engine::RunsBefore(const Component* a, const Component* b) {
  return a->order_ != b->order_ ? a->order_ < b->order_ : a->serial_ < b->serial_;
}

// The bits in listed_ record which lists already hold the component, so being disabled and enabled
// again does not enter it twice. New entries go to joining, and RunHook sorts them in.
void Engine::Enlist(Component& c) {
  // Queued even without a Start hook, because RunStarts is what sets started_, and the update
  // passes require it.
  if (!(c.listed_ & kHookStart) && !c.started_) {
    c.listed_ |= kHookStart;
    starting_.joining.push_back(&c);
  }
  for (HookList* list : {&updating_, &fixed_updating_, &late_updating_})
    if ((c.hooks_ & list->bit) && !(c.listed_ & list->bit)) {
      c.listed_ |= list->bit;
      list->joining.push_back(&c);
    }
}

// Drops components that no longer belong and clears their bit, so that Enlist can add them again.
// One that stopped and went live again before this ran keeps its place.
void Engine::Compact(HookList& list, bool drop_started) {
  auto gone = [&](Component* c) {
    if (c->live_ && !c->destroy_pending_ && !c->destroyed_ && !(drop_started && c->started_)) return false;
    c->listed_ &= static_cast<std::uint8_t>(~list.bit);
    return true;
  };
  std::erase_if(list.items, gone);
  std::erase_if(list.joining, gone);
}

void Engine::CompactHookLists() {
  Compact(starting_, true);
  Compact(updating_, false);
  Compact(fixed_updating_, false);
  Compact(late_updating_, false);
  hook_lists_stale_ = false;
}

// Runs as if every component had stood in one sorted list from the start of the pass: one that
// joins during the pass (activated by an earlier hook) still takes its turn when it comes later
// in the order and existed when the pass began.
template <class Call>
void Engine::RunHook(HookList& list, Call call) {
  if (hook_lists_stale_) CompactHookLists();
  if (!list.joining.empty()) {
    const auto middle = list.items.size();
    std::sort(list.joining.begin(), list.joining.end(), RunsBefore);
    list.items.insert(list.items.end(), list.joining.begin(), list.joining.end());
    list.joining.clear();
    // Both halves are sorted, so merging suffices and the long list need not be sorted again.
    std::inplace_merge(list.items.begin(), list.items.begin() + static_cast<std::ptrdiff_t>(middle), list.items.end(), RunsBefore);
  }
  // Serials only rise, so a component created during the pass has this value or a higher one and
  // is held back for the next pass.
  const std::uint64_t existing = next_serial_;
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    Component* c = list.items[i];
    call(c);
    if (list.joining.empty()) continue;
    std::erase_if(list.joining, [&](Component* late) {
      // With orders 0 and 10 in the list, suppose the hook at 0 enables two older components. One
      // of order 5 is inserted before the 10 and runs in this pass; one of order -5 has missed its
      // turn and stays in joining.
      if (late->serial_ >= existing || !RunsBefore(c, late)) return false;
      const auto from = list.items.begin() + static_cast<std::ptrdiff_t>(i + 1);
      list.items.insert(std::upper_bound(from, list.items.end(), late, RunsBefore), late);
      return true;
    });
  }
}

void Engine::RunStarts() {
  if (starting_.items.empty() && starting_.joining.empty()) return;
  RunHook(starting_, [](Component* c) {
    // Leaves the queue now: going live again later in the pass queues it afresh.
    c->listed_ &= static_cast<std::uint8_t>(~kHookStart);
    if (c->live_ && !c->started_ && !c->destroy_pending_) {
      // Set before Start is called and also where there is no Start hook, since updates skip a
      // component until it is true.
      c->started_ = true;
      if (c->hooks_ & kHookStart) c->Start();
    }
  });
  // Those queued again while the pass ran and not taken by it wait in joining for the next.
  starting_.items.clear();
}

void Engine::RunUpdates() {
  RunHook(updating_, [](Component* c) {
    // The list may still hold components that an earlier hook of this pass disabled or destroyed,
    // and ones enabled after RunStarts, so the state is tested at the call.
    if (c->live_ && c->started_ && !c->destroy_pending_) c->Update();
  });
}

// Turns frame time into whole physics steps and carries the remainder over. The systems' before
// and after calls happen once a frame, even when no step is due.
void Engine::RunFixedSteps() {
  const Micros step = time_.FixedStep();
  fixed_accumulator_ += time_.ScaledDelta();
  int steps = 0;
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforePhysicsSteps(*this);
  time_.SetInFixedStep(true);
  while (fixed_accumulator_ >= step && steps < kMaxStepsPerFrame) {
    RunHook(fixed_updating_, [](Component* c) {
      if (c->live_ && c->started_ && !c->destroy_pending_) c->FixedUpdate();
    });
    for (std::size_t i = 0; i < systems_.size(); ++i)
      systems_[i]->PhysicsStep(*this, static_cast<float>(MicrosToSeconds(step)));
    fixed_accumulator_ -= step;
    ++steps;
  }
  time_.SetInFixedStep(false);
  // Drops the whole steps beyond the limit but keeps the part step. With a step of 20,000 and
  // 130,000 saved up, five steps leave 30,000, and this cuts it to 10,000.
  if (steps == kMaxStepsPerFrame) fixed_accumulator_ %= step;
  // How far time has moved into the next step: 5,000 left over from a step of 20,000 gives 0.25.
  const float fraction = static_cast<float>(static_cast<double>(fixed_accumulator_) / static_cast<double>(step));
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterPhysicsSteps(*this, fraction);
}

void Engine::RunLateUpdates() {
  RunHook(late_updating_, [](Component* c) {
    if (c->live_ && c->started_ && !c->destroy_pending_) c->LateUpdate();
  });
}

// Starts come before updates, so a component started in this frame is also updated in it. One
// enabled later, during the updates, waits for the next frame's starts.
void Engine::Tick(Micros real_delta) {
  time_.Advance(real_delta);
  // Systems by index: one may be added on first use in the middle of a phase.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Input(*this);
  RunStarts();
  RunUpdates();
  routines_.ResumeDue(time_);
  RunDelayedCalls();
  RunFixedSteps();
  RunLateUpdates();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate(*this);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Audio(*this);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render(*this);
  EndOfFrame();
}

void Engine::EndOfFrame() {
  FreeDestroyed();
  if (pending_scene_) {
    const std::string name = std::move(*pending_scene_);
    // Cleared before loading, so a LoadScene call made by a hook of the new scene survives as a
    // request for the next frame.
    pending_scene_.reset();
    try {
      LoadSceneNow(name);
      last_scene_error_.reset();
    } catch (const SceneError& e) {
      log_.Error(e.what());
      last_scene_error_ = e.what();
    } catch (const std::exception& e) {  // out of memory, a hook that threw: the run reports it too
      const std::string what = "scene " + name + " could not be loaded: " + e.what();
      log_.Error(what);
      last_scene_error_ = what;
    }
    FreeDestroyed();  // duplicates that destroyed themselves while waking
  }
}

void Engine::FreeDestroyed() {
  // Hooks run here may destroy more; repeat until nothing is pending.
  for (int round = 0; destroy_pending_ && round < 16; ++round) {
    // Cleared before the hooks run, so that anything they destroy sets it again and brings another
    // round.
    destroy_pending_ = false;
    std::vector<Component*> dying;
    for (Component* c : components_)
      if (c->destroy_pending_ && !c->destroyed_) dying.push_back(c);
    std::stable_sort(dying.begin(), dying.end(), RunsBefore);
    for (Component* c : dying) {
      if (c->live_) {
        c->live_ = false;
        c->OnDisable();
      }
      // A component that never woke, such as one on an object that was never active, gets no
      // OnDestroy.
      if (c->awoken_) c->OnDestroy();
      routines_.StopAll(*c);
      CancelInvokes(*c);
      c->destroyed_ = true;
      // Expires the watches handed out on this component, such as those held by delayed calls.
      c->life_.Expire();
      TypeQueriesTouched(*c);
    }
    std::erase_if(components_, [](const Component* c) { return c->destroyed_; });
    // Must come before the memory is released, because the hook lists hold plain pointers to these
    // components.
    if (!dying.empty()) CompactHookLists();

    // Free objects (with their subtrees) and components whose destruction is due.
    std::vector<std::unique_ptr<SceneObject>> freed;
    std::vector<std::unique_ptr<Component>> freed_components;
    // Moves what is due into the holding vectors without freeing it, so no destructor runs while
    // the tree is being walked.
    auto sweep = [&](auto& self, std::vector<std::unique_ptr<SceneObject>>& list) -> void {
      for (auto it = list.begin(); it != list.end();) {
        SceneObject& o = **it;
        // The topmost flagged object takes its subtree with it, so its children need no visit of
        // their own.
        if (o.destroy_pending_) {
          freed.push_back(std::move(*it));
          it = list.erase(it);
          continue;
        }
        std::erase_if(o.components_, [&](std::unique_ptr<Component>& c) {
          if (!c->destroyed_) return false;
          freed_components.push_back(std::move(c));
          return true;
        });
        self(self, o.children_);
        ++it;
      }
    };
    sweep(sweep, roots_);
    for (auto& object : freed) {
      std::vector<SceneObject*> subtree;
      MarkSubtree(*object, subtree);
      for (SceneObject* o : subtree) {
        // The systems hear of each object while it is still whole and can drop what they keep for
        // it; the memory goes after this loop.
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->ObjectDestroyed(*o);
        o->life_.Expire();
      }
    }
    freed.clear();
    freed_components.clear();
  }
}

// ---- searches by type ----------------------------------------------------------------------

void Engine::TypeQueriesTouched(const Component& component) {
  for (auto& queries : type_queries_)
    for (auto& [type, query] : queries)
      if (!query->stale && query->Matches(component)) query->stale = true;
}

// Covers the components of the object and of all its descendants.
void Engine::TypeQueriesTouched(const SceneObject& subtree) {
  for (auto& c : subtree.components_) TypeQueriesTouched(*c);
  for (auto& child : subtree.children_) TypeQueriesTouched(*child);
}

void Engine::TypeQueriesTouchedAll() {
  for (auto& queries : type_queries_)
    for (auto& [type, query] : queries) query->stale = true;
}

}  // namespace platform
