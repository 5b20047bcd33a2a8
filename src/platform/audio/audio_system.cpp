/*
 * Plays sounds through OpenAL by lending pooled voices to audio sources. A play request finds the
 * clip's buffer, making it if needed, takes a voice, copies the source's settings to it and starts
 * it. The Audio phase then uploads finished clips, moves the listener, frees ended voices and
 * refreshes the rest, and with a loopback device mixes the frames the clock has made due. A voice
 * is free exactly when its owner is null, so Release must be the way a sound ends.
 */
#include "platform/audio/audio_system.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/audio/al_device.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"

namespace platform {
namespace {

// The engine's axes are x right, y up, z forward; OpenAL's are x right, y up, z backward.
void ToAl(const Vec3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// Limits scratch_ for each device call: 10,000 frames are mixed as 4096, 4096 and 1808.
constexpr int kRenderChunk = 4096;

}  // namespace

AudioSystem::AudioSystem(Engine& engine, AudioOptions options)
    : engine_(engine), log_(engine.Log()), options_(options) {
  // Comes before every OpenAL call below, since those need the device's context.
  device_ = AlDevice::Open(options_.output, options_.loopback_rate, log_);
  if (device_->Output() == AudioOutput::SoundCard)
    log_.Write("audio: " + device_->Name() + " at " + std::to_string(device_->SampleRate()) + " Hz");
  else if (device_->Output() == AudioOutput::Loopback)
    log_.Write("audio: mixing without a device (loopback) at " + std::to_string(device_->SampleRate()) + " Hz");
  // Tests the output asked for, not the one opened.
  keep_capture_ = options_.output == AudioOutput::Loopback;
  clock_origin_ = engine.Time().RealNow();
  float_buffers_ = alIsExtensionPresent("AL_EXT_FLOAT32");
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  // Turns off pitch shifts from motion.
  alDopplerFactor(0.0f);

  for (std::string_view name : BuiltInClipNames()) {
    Clip clip;
    // Each clip is the same whichever thread makes it; uploads stay on this one.
    if (options_.make_clips_at_start) clip.making = std::async(std::launch::async, SynthesizeClip, name);
    // The name is entered before its samples exist, so HasClip accepts it at once and Made can
    // finish the clip later.
    clips_.emplace(std::string(name), std::move(clip));
  }

  // The max keeps a negative count from becoming a huge size. The pool does not grow after this
  // constructor, so pointers to voices stay valid.
  voices_.reserve(static_cast<std::size_t>(std::max(1, options_.voices)));
  for (int i = 0; i < options_.voices; ++i) {
    Voice voice;
    voice.al = AlSource::Make();
    if (!voice.al) {
      log_.Error("audio: OpenAL gave only " + std::to_string(i) + " of " + std::to_string(options_.voices) + " voices");
      break;
    }
    voices_.push_back(std::move(voice));
  }
  SetListenerVolume(1.0f);
  CheckError("setting up");
}

AudioOutput AudioSystem::Output() const { return device_->Output(); }
const std::string& AudioSystem::DeviceName() const { return device_->Name(); }
int AudioSystem::SampleRate() const { return device_->SampleRate(); }

AudioSystem::~AudioSystem() {
  for (auto& voice : voices_) {
    // OpenAL refuses to delete a buffer still attached to a source, so voices are detached and
    // deleted before the clips. Clearing the clips also waits for workers still running, because a
    // future from std::async blocks when destroyed.
    alSourceStop(voice.al.Id());
    alSourcei(voice.al.Id(), AL_BUFFER, 0);
  }
  voices_.clear();
  clips_.clear();
}

void AudioSystem::CheckError(std::string_view what) const {
  // Reading the error also clears it. It may come from any OpenAL call since the last read, so the
  // label names a stretch of work rather than one call.
  const ALenum error = alGetError();
  if (error != AL_NO_ERROR) {
    const ALchar* text = alGetString(error);
    log_.Error("audio: OpenAL error while " + std::string(what) + ": " + (text ? text : std::to_string(error)));
  }
}

// ---- listener ---------------------------------------------------------------------------

void AudioSystem::SetListenerVolume(float volume) {
  // NaN and infinity become 0, so a bad value silences the output.
  listener_volume_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  alListenerf(AL_GAIN, listener_volume_);
}

void AudioSystem::UpdateListener(Engine& engine) {
  const AudioListener* listener = engine.FindObjectOfType<AudioListener>();
  if (!listener) return;  // the listener stays where it was last
  const SceneObject& o = listener->Object();
  ALfloat position[3];
  ToAl(o.WorldPosition(), position);
  // OpenAL takes six floats here: the forward vector, then up.
  ALfloat orientation[6];
  ToAl(o.Forward(), orientation);
  ToAl(o.Up(), orientation + 3);
  alListenerfv(AL_POSITION, position);
  alListenerfv(AL_ORIENTATION, orientation);
}

// ---- clips ------------------------------------------------------------------------------

void AudioSystem::AddClip(std::string name, const ClipData& data) {
  if (name.empty()) throw std::invalid_argument("audio: a clip needs a name");
  if (data.samples.empty() || data.sample_rate <= 0)
    throw std::invalid_argument("audio: clip '" + name + "' has no samples");
  // Voices must let go of the old buffer first, since replacing the clip deletes it.
  if (auto it = clips_.find(name); it != clips_.end()) {
    for (auto& voice : voices_)
      if (voice.clip == &it->second) Release(voice);
  }
  Clip clip;
  Upload(clip, name, data);
  // Assigning over an existing entry keeps its address, and unordered_map does not move entries
  // when it grows, so the clip pointers held by other voices stay valid.
  clips_.insert_or_assign(std::move(name), std::move(clip));
}

void AudioSystem::Upload(Clip& clip, const std::string& name, const ClipData& data) {
  // If no buffer can be made, the clip keeps an empty one and its length stays unset.
  clip.buffer = AlBuffer::Make();
  if (!clip.buffer) {
    log_.Error("audio: OpenAL has no room for clip '" + name + "'");
    return;
  }
  clip.seconds = data.Seconds();
  const auto size = static_cast<ALsizei>(data.samples.size());
  if (float_buffers_) {
    // The size is in bytes, four per float. OpenAL copies the samples, so the caller's data may go
    // afterwards.
    alBufferData(clip.buffer.Id(), AL_FORMAT_MONO_FLOAT32, data.samples.data(), size * 4, data.sample_rate);
  } else {
    std::vector<ALshort> pcm(data.samples.size());
    // Clamping keeps loud samples from wrapping round: 1.2 becomes 32767, and 0.5 becomes 16384.
    for (std::size_t i = 0; i < pcm.size(); ++i)
      pcm[i] = static_cast<ALshort>(std::lround(std::clamp(data.samples[i], -1.0f, 1.0f) * 32767.0f));
    alBufferData(clip.buffer.Id(), AL_FORMAT_MONO16, pcm.data(), size * 2, data.sample_rate);
  }
  CheckError("loading clip '" + name + "'");
}

const AudioSystem::Clip* AudioSystem::Made(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) return nullptr;
  Clip& clip = it->second;
  // get() waits if the worker is still busy, so a clip played early can hold up the caller. With
  // no future to collect, the clip is synthesized here.
  if (!clip.buffer) Upload(clip, name, clip.making.valid() ? clip.making.get() : SynthesizeClip(name));
  return &clip;
}

void AudioSystem::UploadMadeClips() {
  // Waiting zero seconds only polls, so an unfinished clip does not delay the frame. Clips without
  // a future are left to Made.
  for (auto& [name, clip] : clips_)
    if (!clip.buffer && clip.making.valid() && clip.making.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      Upload(clip, name, clip.making.get());
}

bool AudioSystem::HasClip(std::string_view name) const { return clips_.contains(std::string(name)); }

// Not const, because asking for the length may synthesize and upload the clip.
double AudioSystem::ClipSeconds(const AudioClip& clip) {
  const Clip* made = Made(clip.Name());
  return made ? made->seconds : 0.0;
}

std::vector<std::string> AudioSystem::ClipNames() const {
  std::vector<std::string> names;
  for (const auto& [name, clip] : clips_) names.push_back(name);
  // The map has no set order, so sorting keeps lists and error messages stable.
  std::sort(names.begin(), names.end());
  return names;
}

// ---- voices -----------------------------------------------------------------------------

int AudioSystem::StateOf(const Voice& voice) const {
  // If the query fails this value stands, and the voice counts as ended.
  ALint state = AL_STOPPED;
  alGetSourcei(voice.al.Id(), AL_SOURCE_STATE, &state);
  return state;
}

AudioSystem::Voice* AudioSystem::FreeVoice() {
  for (auto& voice : voices_)
    if (!voice.owner) return &voice;
  // All busy: the oldest one-shot gives way; a main clip is never cut for another sound.
  Voice* oldest = nullptr;
  // Start numbers voices in rising order, so among 7, 9 and 12 the one with 7 is released. If main
  // clips fill the pool, the result is null.
  for (auto& voice : voices_)
    if (voice.one_shot && (!oldest || voice.started < oldest->started)) oldest = &voice;
  if (oldest) Release(*oldest);
  return oldest;
}

const AudioSystem::Voice* AudioSystem::MainVoice(const AudioSource& source) const {
  // The address alone is not enough: a new source may be created where a destroyed one stood, so
  // the watch must still be live.
  for (const auto& voice : voices_)
    if (voice.owner == &source && !voice.one_shot && !voice.alive.expired()) return &voice;
  return nullptr;
}

AudioSystem::Voice* AudioSystem::Start(AudioSource& source, const AudioClip& clip, bool one_shot, float volume_scale) {
  // Looked up before taking a voice, so an unknown name does not cost another source its one-shot.
  const Clip* made = Made(clip.Name());
  if (!made) {
    log_.Error("audio: " + source.Object().Path() + " has no clip named '" + clip.Name() + "'");
    return nullptr;
  }
  Voice* voice = FreeVoice();
  if (!voice) {
    log_.Error("audio: every voice is busy; " + source.Object().Path() + " is not heard");
    return nullptr;
  }
  voice->owner = &source;
  voice->alive = source.Life().Watch();
  voice->one_shot = one_shot;
  voice->volume_scale = volume_scale;
  voice->started = next_start_++;
  voice->clip = made;
  const ALuint id = voice->al.Id();
  // OpenAL rejects a buffer change on a playing or paused source, so it is stopped first.
  alSourceStop(id);
  alSourcei(id, AL_BUFFER, static_cast<ALint>(made->buffer.Id()));
  // Applied before playing, so the first samples already have the right gain, pitch and position.
  Apply(*voice);
  alSourcePlay(id);
  CheckError("starting a sound on " + source.Object().Path());
  return voice;
}

void AudioSystem::Release(Voice& voice) {
  alSourceStop(voice.al.Id());
  alSourcei(voice.al.Id(), AL_BUFFER, 0);
  voice.owner = nullptr;
  voice.alive.reset();
  voice.clip = nullptr;
}

// Reads through owner, so callers must know the source is still alive; Audio and Refresh test the
// watch first.
void AudioSystem::Apply(Voice& voice) const {
  const AudioSource& s = *voice.owner;
  const ALuint id = voice.al.Id();
  const float pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.01f, 4.0f) : 1.0f;
  // A volume of 0.5 with a scale of 3 gives 1.5, which is held to 1.
  alSourcef(id, AL_GAIN, std::clamp(s.EffectiveVolume() * voice.volume_scale, 0.0f, 1.0f));
  alSourcef(id, AL_PITCH, pitch);
  // A looping one-shot would not reach the stopped state and so would keep its voice.
  alSourcei(id, AL_LOOPING, !voice.one_shot && s.loop ? AL_TRUE : AL_FALSE);
  if (s.spatial) {
    ALfloat position[3];
    ToAl(s.Object().WorldPosition(), position);
    // With a near distance of 2, a sound 8 away has gain 2 / 8 = 0.25. Beyond the maximum distance
    // it stops fading, and that maximum is kept from falling below near.
    const float near = std::max(0.01f, s.minDistance);
    alSourcei(id, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(id, AL_POSITION, position);
    alSourcef(id, AL_REFERENCE_DISTANCE, near);
    alSourcef(id, AL_MAX_DISTANCE, std::max(near, s.maxDistance));
    alSourcef(id, AL_ROLLOFF_FACTOR, 1.0f);
  } else {
    // Placed on the listener itself with no fading. These are set each time because the voice may
    // last have served a spatial source.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
  }
}

void AudioSystem::Play(AudioSource& source) {
  // One-shots go on playing. Releasing the main voice first lets Start reuse it, and a source with
  // no clip just falls silent.
  for (auto& voice : voices_)
    if (voice.owner == &source && !voice.one_shot) Release(voice);
  if (source.clip) Start(source, source.clip, false, 1.0f);
}

void AudioSystem::PlayOneShot(AudioSource& source, const AudioClip& clip, float volume_scale) {
  if (clip) Start(source, clip, true, std::max(0.0f, volume_scale));
}

void AudioSystem::Stop(const AudioSource& source) {
  for (auto& voice : voices_)
    if (voice.owner == &source) Release(voice);
}

void AudioSystem::Pause(const AudioSource& source) {
  for (auto& voice : voices_)
    if (voice.owner == &source && StateOf(voice) == AL_PLAYING) alSourcePause(voice.al.Id());
}

void AudioSystem::UnPause(const AudioSource& source) {
  // Calling alSourcePlay on a source already playing would restart it, so only paused voices are
  // resumed.
  for (auto& voice : voices_)
    if (voice.owner == &source && StateOf(voice) == AL_PAUSED) alSourcePlay(voice.al.Id());
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  const Voice* main = MainVoice(source);
  return main && StateOf(*main) == AL_PLAYING;
}

bool AudioSystem::IsPaused(const AudioSource& source) const {
  const Voice* main = MainVoice(source);
  return main && StateOf(*main) == AL_PAUSED;
}

int AudioSystem::PlayingOneShots(const AudioSource& source) const {
  int count = 0;
  for (const auto& voice : voices_)
    if (voice.owner == &source && voice.one_shot && StateOf(voice) == AL_PLAYING) ++count;
  return count;
}

int AudioSystem::BusyVoices() const {
  // Includes paused voices and ended ones that the Audio phase has not yet released.
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.owner; }));
}

void AudioSystem::Refresh(const AudioSource& source) {
  for (auto& voice : voices_)
    if (voice.owner == &source && !voice.alive.expired()) Apply(voice);
}

// ---- the frame --------------------------------------------------------------------------

void AudioSystem::Audio(Engine& engine) {
  UploadMadeClips();
  UpdateListener(engine);
  for (auto& voice : voices_) {
    if (!voice.owner) continue;
    // The watch is tested before Apply touches the owner. Paused voices are not stopped, so they
    // keep their place.
    if (voice.alive.expired() || StateOf(voice) == AL_STOPPED) {
      Release(voice);
      continue;
    }
    Apply(voice);
  }
  CheckError("updating sounds");
  // Mixed last so these frames carry this frame's settings; a voice that ends in them is released
  // in the next Audio phase.
  if (device_->IsLoopback()) RenderByClock(engine);
}

void AudioSystem::RenderByClock(Engine& engine) {
  const Micros elapsed = engine.Time().RealNow() - clock_origin_;
  // Counted from the origin, so rounding does not add up: at 48,000 Hz, steps of 16,666
  // microseconds make 799 frames due, then 1599. Frames mixed by hand count too, and the clock
  // adds none until it catches up.
  const std::int64_t due = elapsed * device_->SampleRate() / 1'000'000;
  if (due > rendered_frames_) RenderFrames(static_cast<int>(due - rendered_frames_));
}

void AudioSystem::RenderFrames(int frames) {
  if (!device_->IsLoopback()) throw std::logic_error("audio: RenderFrames needs the loopback output");
  rendered_frames_ += frames;
  // Counts samples, not frames: 4 seconds at 48,000 Hz in stereo is 384,000, so trimming waits
  // until more than 768,000 are held.
  const std::size_t keep = static_cast<std::size_t>(options_.capture_seconds * device_->SampleRate()) * AlDevice::kChannels;
  while (frames > 0) {
    const int chunk = std::min(frames, kRenderChunk);
    scratch_.resize(static_cast<std::size_t>(chunk) * AlDevice::kChannels);
    device_->RenderFrames(scratch_);
    if (keep_capture_) capture_.insert(capture_.end(), scratch_.begin(), scratch_.end());
    frames -= chunk;
  }
  // Trimmed in large steps so the copy is rare.
  if (capture_.size() > 2 * keep) capture_.erase(capture_.begin(), capture_.end() - static_cast<std::ptrdiff_t>(keep));
}

std::vector<float> AudioSystem::RecentFrames(int frames) const {
  const std::size_t keep = static_cast<std::size_t>(options_.capture_seconds * device_->SampleRate());
  // The buffer can hold up to twice the kept length between trims, so keep, here in frames, caps
  // the answer as well.
  const std::size_t wanted = std::min({static_cast<std::size_t>(std::max(0, frames)), keep, capture_.size() / AlDevice::kChannels});
  return std::vector<float>(capture_.end() - static_cast<std::ptrdiff_t>(wanted * AlDevice::kChannels), capture_.end());
}

double AudioSystem::RecentRms(int frames) const { return RecentRms(frames, -1); }

double AudioSystem::RecentRms(int frames, int channel) const {
  const std::vector<float> recent = RecentFrames(frames);
  double sum = 0.0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < recent.size(); ++i) {
    // Samples are interleaved, so the remainder is the channel; -1 takes both.
    if (channel >= 0 && static_cast<int>(i % AlDevice::kChannels) != channel) continue;
    sum += static_cast<double>(recent[i]) * recent[i];
    ++count;
  }
  // An empty capture, or a channel with no samples, gives 0 rather than dividing by zero.
  return count ? std::sqrt(sum / count) : 0.0;
}

}  // namespace platform

namespace platform {

void AudioSystem::SetCategoryVolumes(float music, float effects) {
  // Non-finite values become full volume here, unlike the listener's. Playing voices pick up the
  // change at their next Apply, through EffectiveVolume.
  music_volume_ = std::isfinite(music) ? std::clamp(music, 0.0f, 1.0f) : 1.0f;
  effects_volume_ = std::isfinite(effects) ? std::clamp(effects, 0.0f, 1.0f) : 1.0f;
}

}  // namespace platform
