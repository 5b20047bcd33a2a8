/*
 * Both handlers share one cause and write it just while it is empty, so the first Hurdle collision
 * or Water trigger stays and later contacts are ignored.
 */
#include "autoplay/rig_witness.h"

#include "platform/engine/scene_object.h"

void RigWitness::OnCollisionEnter(const platform::ContactEvent& contact) {
  if (cause_.empty() && contact.other && contact.other->CompareTag("Hurdle"))
    cause_ = "hit the obstacle " + contact.other->Path() + " (by " + Object().Name() + ")";
}

void RigWitness::OnTriggerEnter(const platform::ContactEvent& contact) {
  if (cause_.empty() && contact.other && contact.other->CompareTag("Water"))
    cause_ = "drove into the water " + contact.other->Path();
}
