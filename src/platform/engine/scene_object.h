#pragma once
// SceneObject: a named node of a scene with a tag, an active flag, a transform, children and
// components. Objects are created and destroyed through the Engine, which owns the roots;
// each object owns its children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {

class Engine;
namespace detail {
class SceneReader;
}

class SceneObject {
 public:
  SceneObject(Engine& engine, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  Engine& GetEngine() const { return engine_; }
  const LifeToken& Life() const { return life_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool ActiveSelf() const { return active_self_; }
  bool ActiveInHierarchy() const { return active_in_hierarchy_; }
  // Activating runs Awake (first time) and OnEnable of the subtree; deactivating runs OnDisable
  // and stops the subtree's routines.
  void SetActive(bool active);

  // Hierarchy.
  SceneObject* Parent() const { return parent_; }
  SceneObject& Root();
  // Re-parents under parent (nullptr: a root). Keeps the world pose unless told otherwise.
  void SetParent(SceneObject* parent, bool keep_world_pose = true);
  std::size_t ChildCount() const { return children_.size(); }
  SceneObject& Child(std::size_t index) const { return *children_[index]; }
  std::vector<SceneObject*> Children() const;
  // A direct child by name, or a relative path of names ("Panel/Button"); inactive ones too.
  SceneObject* FindChild(std::string_view name_or_path) const;
  bool IsChildOf(const SceneObject& ancestor) const;
  // "/Root/Child/Grandchild".
  std::string Path() const;

  // Transform: local values are stored, world values derived through the parents.
  const Vec3& LocalPosition() const { return local_position_; }
  void SetLocalPosition(const Vec3& p) { local_position_ = p; Transformed(); }
  const Quat& LocalRotation() const { return local_rotation_; }
  void SetLocalRotation(const Quat& r) { local_rotation_ = r; Transformed(); }
  Vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);
  const Vec3& LocalScale() const { return local_scale_; }
  void SetLocalScale(const Vec3& s) { local_scale_ = s; Transformed(); }

  Mat4 LocalMatrix() const;
  Mat4 LocalToWorld() const;
  Vec3 WorldPosition() const;
  void SetWorldPosition(const Vec3& p);
  Quat WorldRotation() const;
  void SetWorldRotation(const Quat& r);
  Vec3 WorldScale() const;
  Vec3 Forward() const;  // +Z
  Vec3 Right() const;    // +X
  Vec3 Up() const;       // +Y
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  // Bumped by every local transform change of this object (not of its parents).
  std::uint64_t TransformVersion() const { return transform_version_; }

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->hooks_ = HooksOf<T>();
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  Component& Attach(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  void CollectComponentsInChildren(std::vector<T*>& out, bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : children_) child->CollectComponentsInChildren(out, include_inactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  bool IsDestroyPending() const { return destroy_pending_; }
  // Set on roots that survive scene loads.
  bool KeptAcrossLoads() const;

 private:
  friend class Engine;
  friend class detail::SceneReader;
  friend class Component;

  void RefreshActivation();
  void CollectActivationChanges(bool parent_active, std::vector<SceneObject*>& changed);

  Engine& engine_;
  LifeToken life_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;  // set when the engine first activates the object
  bool destroy_pending_ = false;
  bool keep_across_loads_ = false;
  bool in_world_ = false;  // adopted by the engine (not a staged scene being read)
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;

  Vec3 local_position_{0.0f};
  Quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 local_scale_{1.0f};
  std::uint64_t transform_version_ = 0;
  void Transformed();  // bumps this version and the engine's transform epoch
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace platform
