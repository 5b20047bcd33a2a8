/*
 * Opens an OpenAL device with one context, either on a real output, on the null driver or as a
 * loopback that mixes on request. Open first probes files and environment variables, because the
 * driver choice has to be in place before OpenAL is first called. If no device opens, it falls
 * back to OpenLoopback. Both paths finish through MakeContext, and the destructor undoes the steps
 * in reverse.
 */
#include "platform/audio/al_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "platform/engine/log.h"

namespace platform {
namespace {

// The error_code form makes a path that can't be examined count as absent instead of throwing.
bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool HasAlsaPlaybackDevice() {
  std::error_code ec;
  // Without a /dev/snd directory the error goes into ec and the loop has nothing to visit, so the
  // answer is false.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
    const std::string name = entry.path().filename().string();
    // ALSA names playback nodes like pcmC0D0p and capture nodes like pcmC0D0c, so the last letter
    // leaves out microphones.
    if (name.starts_with("pcmC") && name.ends_with("p")) return true;
  }
  return false;
}

// A set PULSE_SERVER is taken at its word; otherwise the server's socket is looked for in the
// session's runtime directory, then in the usual place for this user id.
bool HasSoundServer() {
  if (std::getenv("PULSE_SERVER")) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
    if (Exists(std::filesystem::path(runtime) / "pulse" / "native")) return true;
  return Exists(std::filesystem::path("/run/user") / std::to_string(getuid()) / "pulse" / "native");
}

}  // namespace

bool AlDevice::SoundOutputLikelyPresent() { return HasSoundServer() || HasAlsaPlaybackDevice(); }

std::unique_ptr<AlDevice> AlDevice::Open(AudioOutput output, int loopback_rate, LogSink& log) {
  if (output == AudioOutput::Loopback) return OpenLoopback(loopback_rate);

  // OpenAL Soft reads its driver list once, at its first call in the process. A user's own
  // ALSOFT_DRIVERS wins; otherwise a machine without sound gets the null driver up front.
  const bool user_chose_drivers = std::getenv("ALSOFT_DRIVERS") != nullptr;
  if (!user_chose_drivers && (output == AudioOutput::Null || !SoundOutputLikelyPresent())) {
    setenv("ALSOFT_DRIVERS", "null", 0);
  }

  std::unique_ptr<AlDevice> device(new AlDevice());
  device->device_ = alcOpenDevice(nullptr);
  if (!device->device_) {
    // OpenAL was already set up in this process for a card that is gone: mix into nothing.
    log.Write("audio: no sound device could be opened; running silent");
    // Output() reports Loopback for this device; the name "silent" is what sets it apart from a
    // requested one.
    auto silent = OpenLoopback(loopback_rate);
    silent->name_ = "silent";
    return silent;
  }
  device->MakeContext(nullptr);
  const ALCchar* name = alcGetString(device->device_, ALC_DEVICE_SPECIFIER);
  device->name_ = name ? name : "";
  ALCint rate = 0;
  alcGetIntegerv(device->device_, ALC_FREQUENCY, 1, &rate);
  device->rate_ = rate;
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  // Reads the variable again, so a null driver chosen by the user is reported the same way as one
  // set above.
  device->output_ = drivers && std::string_view(drivers) == "null" ? AudioOutput::Null : AudioOutput::SoundCard;
  if (device->output_ == AudioOutput::Null) log.Write("audio: no sound output found; running silent");
  return device;
}

std::unique_ptr<AlDevice> AlDevice::OpenLoopback(int rate) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
    throw std::runtime_error("audio: this OpenAL has no ALC_SOFT_loopback extension");
  // Extension functions are not ordinary linked symbols here; they are looked up at run time and
  // each may come back null.
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !supported || !render) throw std::runtime_error("audio: ALC_SOFT_loopback functions are missing");

  std::unique_ptr<AlDevice> device(new AlDevice());
  device->device_ = open(nullptr);
  if (!device->device_) throw std::runtime_error("audio: cannot open a loopback device");
  // Throwing from here on does not leak the device, as the unique_ptr's destructor closes it.
  if (!supported(device->device_, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
    throw std::runtime_error("audio: loopback cannot render stereo floats at " + std::to_string(rate) + " Hz");
  // No head-related filtering and no limiter: what is rendered is the plain mix, so levels add.
  const int attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,            rate,            ALC_HRTF_SOFT,        ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,       0};
  device->MakeContext(attributes);
  // Set only for loopback devices, which is how RenderFrames recognises them.
  device->render_ = reinterpret_cast<RenderFn>(render);
  device->rate_ = rate;
  device->output_ = AudioOutput::Loopback;
  device->name_ = "loopback";
  return device;
}

void AlDevice::MakeContext(const int* attributes) {
  context_ = alcCreateContext(device_, attributes);
  if (!context_ || !alcMakeContextCurrent(context_)) {
    if (context_) alcDestroyContext(context_);
    // Both handles are cleared before the throw, because the caller's unique_ptr still runs the
    // destructor, which would otherwise free them again.
    context_ = nullptr;
    alcCloseDevice(device_);
    device_ = nullptr;
    throw std::runtime_error("audio: cannot create an OpenAL context");
  }
}

AlDevice::~AlDevice() {
  if (context_) {
    // A current context must be released before it is destroyed; one made current by other code is
    // left alone.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  // Comes after the context is destroyed, since OpenAL refuses to close a device that still has
  // one.
  if (device_) alcCloseDevice(device_);
}

void AlDevice::RenderFrames(std::span<float> out) {
  if (!render_) throw std::logic_error("audio: RenderFrames needs a loopback device");
  // The span counts floats and OpenAL counts frames: 960 floats are 480 stereo frames. An odd
  // float at the end is not written.
  render_(device_, out.data(), static_cast<int>(out.size() / kChannels));
}

}  // namespace platform
