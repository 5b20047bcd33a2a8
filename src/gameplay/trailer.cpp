/*
 * The Trailer that woke last is the one Instance returns.
 */
#include "gameplay/trailer.h"

#include "platform/physics/configurable_joint.h"

platform::Ref<Trailer> Trailer::_instance;

Trailer* Trailer::Instance() { return _instance.Get(); }

void Trailer::Awake() { _instance = this; }
