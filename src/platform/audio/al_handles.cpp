/*
 * Makes and frees OpenAL names for buffers and sources, storing 0 whenever OpenAL reports an
 * error.
 */
#include "platform/audio/al_handles.h"

#include <AL/al.h>

namespace platform {

template <>
AlBuffer AlBuffer::Make() {
  AlBuffer name;
  alGenBuffers(1, &name.id_);
  if (alGetError() != AL_NO_ERROR) name.id_ = 0;
  return name;
}
template <>
void AlBuffer::Reset() {
  // A moved-from or failed handle holds 0, so its destructor deletes nothing.
  if (id_) alDeleteBuffers(1, &id_);
  id_ = 0;
}

template <>
AlSource AlSource::Make() {
  AlSource name;
  alGenSources(1, &name.id_);
  if (alGetError() != AL_NO_ERROR) name.id_ = 0;
  return name;
}
template <>
void AlSource::Reset() {
  if (id_) alDeleteSources(1, &id_);
  id_ = 0;
}

}  // namespace platform
