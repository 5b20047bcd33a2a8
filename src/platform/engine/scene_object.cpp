/*
 * Keeps the object tree and its poses and activation. Ownership runs down through children_, with
 * plain parent_ pointers back up, while roots are handed to and from the engine. World poses are
 * worked out along the parent chain at each call, not stored. Objects outside the world can be
 * built and moved too, but in_world_ holds back activation and component notices until the engine
 * adopts them.
 */
#include "platform/engine/scene_object.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"

namespace platform {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Children first, then components, mirroring creation.
  children_.clear();
  components_.clear();
}

SceneObject& SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

bool SceneObject::KeptAcrossLoads() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->keep_across_loads_;
}

std::vector<SceneObject*> SceneObject::Children() const {
  std::vector<SceneObject*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

// "Lid/Light" takes the child Lid, then its child Light; an empty path gives this object, and
// "Lid/" ends at Lid. Children awaiting destruction are passed over. The first match at each level
// is final: if it lacks the next name, a sibling of the same name is not tried.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const SceneObject* next = nullptr;
    for (auto& c : current->children_)
      if (c->name_ == name && !c->destroy_pending_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<SceneObject*>(current);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

std::string SceneObject::Path() const {
  std::string path = "/" + name_;
  for (const SceneObject* o = parent_; o; o = o->parent_) path = "/" + o->name_ + path;
  return path;
}

void SceneObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  RefreshActivation();
}

// Stores the new state and lists the objects that flipped, parents before children. When a parent
// is switched on, a child with its own flag off does not flip and is not listed.
void SceneObject::CollectActivationChanges(bool parent_active, std::vector<SceneObject*>& changed) {
  const bool now = parent_active && active_self_;
  if (now != active_in_hierarchy_) {
    active_in_hierarchy_ = now;
    changed.push_back(this);
  }
  for (auto& c : children_) c->CollectActivationChanges(now, changed);
}

void SceneObject::RefreshActivation() {
  if (!in_world_) return;  // staged objects activate when the engine adopts them
  std::vector<SceneObject*> changed;
  CollectActivationChanges(parent_ ? parent_->active_in_hierarchy_ : true, changed);
  // Every flag in the subtree is settled before the engine gets both lists in a single call.
  std::vector<SceneObject*> on;
  std::vector<SceneObject*> off;
  for (auto* o : changed) (o->active_in_hierarchy_ ? on : off).push_back(o);
  engine_.RunActivation(on, off);
}

void SceneObject::Transformed() {
  ++transform_version_;
  engine_.NoteTransformChange();
}

void SceneObject::SetParent(SceneObject* parent, bool keep_world_pose) {
  if (parent == parent_) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before the links change, since afterwards the same calls would go through the new parent.
  const Vec3 world_pos = WorldPosition();
  const Quat world_rot = WorldRotation();
  const Vec3 world_scale = WorldScale();

  // Holds ownership while the object is in neither list; erasing its slot without moving the
  // pointer out first would destroy this object.
  std::unique_ptr<SceneObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == this) {
        self = std::move(*it);
        siblings.erase(it);
        break;
      }
  } else {
    self = engine_.DetachRoot(*this);
  }
  if (!self) return;
  if (in_world_) engine_.TypeQueriesTouched(*this);  // its components change place in searches
  parent_ = parent;
  Transformed();  // every pose under it now goes through other parents
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    engine_.AttachRoot(std::move(self));
  }
  if (keep_world_pose) {
    SetWorldPosition(world_pos);
    SetWorldRotation(world_rot);
    const Vec3 parent_scale = parent ? parent->WorldScale() : Vec3(1.0f);
    // Divides axis by axis: a world scale of 6 under a parent scale of 2 gives a local 3. The
    // floor keeps a zero parent scale from dividing by zero.
    SetLocalScale(world_scale / glm::max(parent_scale, Vec3(1e-6f)));
  }
  // Comes last because it reads the new parent's state: moving under an inactive parent switches
  // the object off.
  RefreshActivation();
}

Vec3 SceneObject::LocalEulerAngles() const { return ToEulerDegrees(local_rotation_); }
void SceneObject::SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

Mat4 SceneObject::LocalMatrix() const {
  // Applied to a point, this scales first, then rotates, then moves.
  Mat4 m = glm::translate(Mat4(1.0f), local_position_);
  m *= glm::mat4_cast(local_rotation_);
  return glm::scale(m, local_scale_);
}

Mat4 SceneObject::LocalToWorld() const {
  return parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Vec3 SceneObject::WorldPosition() const {
  // An object's own rotation and scale do not move its origin, so the parent's matrix is enough.
  return parent_ ? Vec3(parent_->LocalToWorld() * Vec4(local_position_, 1.0f)) : local_position_;
}

void SceneObject::SetWorldPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? Vec3(glm::inverse(parent_->LocalToWorld()) * Vec4(p, 1.0f)) : p);
}

Quat SceneObject::WorldRotation() const {
  return parent_ ? parent_->WorldRotation() * local_rotation_ : local_rotation_;
}

void SceneObject::SetWorldRotation(const Quat& r) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->WorldRotation()) * r : r);
}

Vec3 SceneObject::WorldScale() const {
  return parent_ ? parent_->WorldScale() * local_scale_ : local_scale_;
}

Vec3 SceneObject::Forward() const { return WorldRotation() * Vec3(0, 0, 1); }
Vec3 SceneObject::Right() const { return WorldRotation() * Vec3(1, 0, 0); }
Vec3 SceneObject::Up() const { return WorldRotation() * Vec3(0, 1, 0); }

Vec3 SceneObject::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }
Vec3 SceneObject::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1.0f));
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  // Taken before the move, which leaves the pointer null. The owner is set before the engine hears
  // of the component.
  Component& ref = *component;
  ref.object_ = this;
  components_.push_back(std::move(component));
  if (in_world_) engine_.ComponentAttached(ref);
  return ref;
}

}  // namespace platform
