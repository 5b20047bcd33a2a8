#include "gameplay/horn.h"

#include "platform/audio/audio_source.h"

void Horn::OnPointerDown(const platform::PointerEvent&) { Sound(true); }

void Horn::OnPointerUp(const platform::PointerEvent&) { Sound(false); }

// A button hidden while held gets no release; the horn must not blare on after a pause.
void Horn::OnDisable() { Sound(false); }

void Horn::Sound(bool on) {
  auto* source = GetComponent<platform::AudioSource>();
  if (!source) {
    if (on) Log("Horn: " + Object().Path() + " has no AudioSource");
    return;
  }
  if (!on) {
    source->Stop();
  } else if (!source->IsPlaying()) {
    source->Play();
  }
}
