#pragma once
// AudioSystem: the OpenAL device, the clips, and a fixed pool of voices (OpenAL sources) that
// AudioSource components borrow. Each voice is either a source's main clip or one of its
// one-shots; a voice whose clip has ended, or whose source is gone, returns to the pool in the
// Audio phase. Once per frame it copies every playing source's volume, pitch, loop flag and
// position to its voices, and the listener's pose from the first AudioListener.
//
// With a loopback device the mix advances with the engine's real clock (simulated in headless
// runs), so what is heard is deterministic; the newest seconds of it are kept for measuring.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/al_handles.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/clip_synth.h"
#include "platform/engine/engine_system.h"
#include "platform/engine/time.h"

namespace platform {

class AlDevice;
class AudioSource;
class LogSink;

struct AudioOptions {
  // Headless runs want Loopback: its clips end on the simulated clock, while the null device
  // mixes by the wall clock.
  AudioOutput output = AudioOutput::Auto;
  int loopback_rate = 48000;
  double capture_seconds = 4.0;  // loopback output kept for inspection
  int voices = 64;               // sounds that can play at once
  // Make the built-in clips from start-up on, on worker threads (about 0.1 s of work kept off
  // the first frame), or each when first played, on the caller's thread (tests).
  bool make_clips_at_start = true;
};

class AudioSystem final : public EngineSystem {
 public:
  // Makes the built-in clips. Throws std::runtime_error when OpenAL gives no device at all.
  AudioSystem(Engine& engine, AudioOptions options);
  ~AudioSystem() override;

  // The volume of everything heard, 0 to 1: one setting for the whole process.
  void SetListenerVolume(float volume);
  float ListenerVolume() const { return listener_volume_; }
  // The player's volumes, 0 to 1: music sources' and every other source's.
  void SetCategoryVolumes(float music, float effects);
  float MusicVolume() const { return music_volume_; }
  float EffectsVolume() const { return effects_volume_; }

  // Clips by name. AddClip replaces a clip of the same name (voices playing it stop).
  void AddClip(std::string name, const ClipData& data);
  bool HasClip(std::string_view name) const;
  double ClipSeconds(const AudioClip& clip);  // 0 for an empty or unknown clip
  std::vector<std::string> ClipNames() const;

  AudioOutput Output() const;  // SoundCard, Null or Loopback
  const std::string& DeviceName() const;
  int SampleRate() const;

  // Loopback only: mixes this many frames now (the Audio phase does it by the clock).
  void RenderFrames(int frames);
  // Root mean square of the newest `frames` captured frames: both channels, or one (0 left,
  // 1 right). Over fewer frames when fewer are kept.
  double RecentRms(int frames) const;
  double RecentRms(int frames, int channel) const;
  std::vector<float> RecentFrames(int frames) const;  // interleaved stereo, oldest first
  void ClearCapture() { capture_.clear(); }

  // Voices, as AudioSource uses them.
  void Play(AudioSource& source);
  void PlayOneShot(AudioSource& source, const AudioClip& clip, float volume_scale);
  void Stop(const AudioSource& source);
  void Pause(const AudioSource& source);
  void UnPause(const AudioSource& source);
  bool IsPlaying(const AudioSource& source) const;  // the main clip, not its one-shots
  bool IsPaused(const AudioSource& source) const;
  int PlayingOneShots(const AudioSource& source) const;
  int BusyVoices() const;
  // Copies the source's settings to its voices now rather than at the next Audio phase.
  void Refresh(const AudioSource& source);

  void Audio(Engine& engine) override;

 private:
  // Uploads the clips the workers have finished, without waiting for the others.
  void UploadMadeClips();
  struct Clip {
    AlBuffer buffer;  // empty until a built-in clip is first needed
    double seconds = 0.0;
    std::future<ClipData> making;  // a built-in clip being made on a worker thread
  };
  struct Voice {
    AlSource al;
    const AudioSource* owner = nullptr;
    std::weak_ptr<const void> alive;
    bool one_shot = false;
    float volume_scale = 1.0f;
    std::uint64_t started = 0;  // for stealing the oldest one-shot
    const Clip* clip = nullptr;
  };

  const Clip* Made(const std::string& name);
  void Upload(Clip& clip, const std::string& name, const ClipData& data);
  Voice* Start(AudioSource& source, const AudioClip& clip, bool one_shot, float volume_scale);
  Voice* FreeVoice();
  const Voice* MainVoice(const AudioSource& source) const;
  void Release(Voice& voice);
  void Apply(Voice& voice) const;
  int StateOf(const Voice& voice) const;
  void UpdateListener(Engine& engine);
  void RenderByClock(Engine& engine);
  void CheckError(std::string_view what) const;

  Engine& engine_;
  LogSink& log_;
  AudioOptions options_;
  std::unique_ptr<AlDevice> device_;  // declared first: the names below die before it
  std::unordered_map<std::string, Clip> clips_;
  std::vector<Voice> voices_;
  std::uint64_t next_start_ = 1;
  float listener_volume_ = 1.0f;
  float music_volume_ = 1.0f;
  float effects_volume_ = 1.0f;
  bool float_buffers_ = false;

  // Loopback clock and capture.
  Micros clock_origin_ = 0;
  std::int64_t rendered_frames_ = 0;
  bool keep_capture_ = false;
  std::vector<float> capture_;
  std::vector<float> scratch_;
};

}  // namespace platform
