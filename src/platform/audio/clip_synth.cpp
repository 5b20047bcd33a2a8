#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

constexpr std::array<std::string_view, 9> kNames{"Click",         "ReverseBeep", "Horn",    "EngineLoop", "MusicLoop",
                                                 "Rain",          "CouplingClunk", "Success", "Failure"};

// A small fixed-seed generator: the clips must not change with the standard library.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  float Next() {  // uniform in [-1, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }
  float Uniform(float lo, float hi) { return lo + (Next() * 0.5f + 0.5f) * (hi - lo); }

 private:
  std::uint32_t state_;
};

int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Linear attack, then flat, then linear release to 0 at `length`.
float Envelope(double t, double attack, double release, double length) {
  if (t < 0 || t >= length) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  if (t > length - release) return static_cast<float>((length - t) / release);
  return 1.0f;
}

void Normalize(std::vector<float>& s, float peak) {
  float max = 0.0f;
  for (float v : s) max = std::max(max, std::abs(v));
  if (max > 0.0f)
    for (float& v : s) v *= peak / max;
}

// Ends a one-shot on silence so the last sample does not click.
void FadeOut(std::vector<float>& s, double seconds) {
  const int n = std::min<int>(Frames(seconds), static_cast<int>(s.size()));
  for (int i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / n;
}

// One-pole low-pass run twice round the buffer, so its state at the end meets the start:
// a looping clip filtered this way has no seam.
void LowPassLooped(std::vector<float>& s, double cutoff_hz) {
  const float a = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff_hz / kRate));
  float y = 0.0f;
  for (float v : s) y += a * (v - y);
  for (float& v : s) v = y += a * (v - y);
}

// Adds a note's samples starting at `start`, wrapping past the end (for loops).
template <class Voice>
void AddWrapped(std::vector<float>& s, double start, double length, Voice voice) {
  const int first = Frames(start);
  const int count = Frames(length);
  const int n = static_cast<int>(s.size());
  for (int i = 0; i < count; ++i) s[(first + i) % n] += voice(static_cast<double>(i) / kRate);
}

// A pitched note: harmonics of f (amplitude per harmonic) under an envelope, added from
// `start` and wrapping. Each harmonic turns as a phasor, so no sine is called per sample.
template <class Env>
void AddNote(std::vector<float>& s, double start, double length, double f, std::initializer_list<double> harmonics,
             Env envelope) {
  struct Phasor {
    double re, im, step_re, step_im, amp;
  };
  std::vector<Phasor> phasors;
  int k = 1;
  for (double amp : harmonics) {
    const double w = kTwoPi * f * k++ / kRate;
    phasors.push_back({1.0, 0.0, std::cos(w), std::sin(w), amp});
  }
  AddWrapped(s, start, length, [&](double t) {
    double v = 0.0;
    for (auto& p : phasors) {
      v += p.amp * p.im;
      const double re = p.re * p.step_re - p.im * p.step_im;
      p.im = p.re * p.step_im + p.im * p.step_re;
      p.re = re;
    }
    return static_cast<float>(envelope(t) * v);
  });
}

// A band-limited sawtooth of `harmonics` partials with amplitudes 1/k^tilt. The partials come
// from the recurrence sin(kx) = 2 cos(x) sin((k-1)x) - sin((k-2)x): two library calls a sample.
double Saw(double phase, int harmonics, double tilt) {
  const double c = 2.0 * std::cos(phase);
  double previous = 0.0, current = std::sin(phase), v = 0.0;
  for (int k = 1; k <= harmonics; ++k) {
    v += current / (tilt == 1.0 ? k : std::pow(k, tilt));
    const double next = c * current - previous;
    previous = current;
    current = next;
  }
  return v;
}

std::vector<float> Click() {
  std::vector<float> s(Frames(0.03));
  Noise noise(11);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = std::exp(-t / 0.004);
    s[i] = static_cast<float>(env * (0.6 * std::sin(kTwoPi * 3000.0 * t) + 0.4 * noise.Next()));
  }
  Normalize(s, 0.7f);
  FadeOut(s, 0.003);
  return s;
}

// Half a second of a harsh 1 kHz tone, half a second of silence.
std::vector<float> ReverseBeep() {
  std::vector<float> s(Frames(1.0));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double p = kTwoPi * 1000.0 * t;
    const double tone = std::sin(p) + 0.3 * std::sin(3 * p) + 0.15 * std::sin(5 * p);
    s[i] = static_cast<float>(Envelope(t, 0.004, 0.004, 0.5) * tone);
  }
  Normalize(s, 0.5f);
  return s;
}

std::vector<float> Horn() {
  const double length = 1.2;
  std::vector<float> s(Frames(length));
  double p1 = 0.0, p2 = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double wobble = 1.0 + 0.003 * std::sin(kTwoPi * 5.0 * t);
    p1 += kTwoPi * 220.0 * wobble / kRate;
    p2 += kTwoPi * 277.2 * wobble / kRate;
    s[i] = static_cast<float>(Envelope(t, 0.03, 0.2, length) * (Saw(p1, 12, 1.0) + Saw(p2, 12, 1.0)));
  }
  Normalize(s, 0.6f);
  return s;
}

// Firing pulses at 45 Hz: one second holds a whole number of every partial's periods.
std::vector<float> EngineLoop() {
  std::vector<float> s(kRate);
  std::vector<float> rumble(kRate);
  Noise noise(45);
  for (float& v : rumble) v = noise.Next();
  LowPassLooped(rumble, 400.0);
  constexpr std::array<double, 8> partials{1.0, 0.6, 0.8, 0.4, 0.3, 0.25, 0.15, 0.1};
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double p = kTwoPi * 45.0 * t;
    double v = 0.0;
    for (std::size_t k = 0; k < partials.size(); ++k) v += partials[k] * std::sin((k + 1) * p);
    const double pulse = std::pow(0.5 + 0.5 * std::cos(p), 4.0);
    s[i] = static_cast<float>(v + 3.0 * pulse * rumble[i]);
  }
  Normalize(s, 0.6f);
  return s;
}

// C, G, A minor, F at 120 beats a minute: bass on the beats, an arpeggio on the eighths,
// a soft pad and off-beat hats. Notes that ring past the end wrap to the start.
std::vector<float> MusicLoop() {
  constexpr double kBeat = 0.5;
  std::vector<float> s(Frames(16 * kBeat));
  constexpr std::array<int, 4> bass_roots{36, 43, 45, 41};
  constexpr std::array<std::array<int, 3>, 4> pads{{{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}}};
  constexpr std::array<std::array<int, 8>, 4> arpeggios{{{72, 76, 79, 76, 84, 79, 76, 79},
                                                         {71, 74, 79, 74, 83, 79, 74, 79},
                                                         {72, 76, 81, 76, 84, 81, 76, 81},
                                                         {72, 77, 81, 77, 84, 81, 77, 81}}};
  Noise noise(120);
  for (int bar = 0; bar < 4; ++bar) {
    const double bar_start = bar * 4 * kBeat;
    constexpr std::array<int, 4> bass_steps{0, 0, 7, 12};
    for (int beat = 0; beat < 4; ++beat) {
      const double f = Midi(bass_roots[bar] + bass_steps[beat]);
      AddNote(s, bar_start + beat * kBeat, 0.45, f, {1.0, 0.4},
              [](double t) { return 0.30 * std::exp(-t / 0.18) * std::min(1.0, t / 0.005); });
    }
    for (int note : pads[bar]) {
      const double f = Midi(note);
      AddNote(s, bar_start, 4 * kBeat + 0.3, f, {1.0, 0.0, 0.2},
              [](double t) { return 0.07 * Envelope(t, 0.3, 0.5, 4 * kBeat + 0.3); });
    }
    for (int step = 0; step < 8; ++step) {
      const double f = Midi(arpeggios[bar][step]);
      AddNote(s, bar_start + step * kBeat / 2, 0.4, f, {1.0, 0.25},
              [](double t) { return 0.12 * std::exp(-t / 0.12) * std::min(1.0, t / 0.003); });
    }
    for (int beat = 0; beat < 4; ++beat) {
      float previous = 0.0f;
      AddWrapped(s, bar_start + beat * kBeat + kBeat / 2, 0.05, [&](double t) {
        const float white = noise.Next();
        const float high = white - previous;  // a first difference keeps only the hiss
        previous = white;
        return static_cast<float>(0.05 * std::exp(-t / 0.012) * high);
      });
    }
  }
  Normalize(s, 0.5f);
  return s;
}

// Filtered hiss with scattered droplets; the filter and the droplets both wrap.
std::vector<float> Rain() {
  std::vector<float> s(Frames(4.0));
  Noise noise(7);
  for (float& v : s) v = noise.Next();
  LowPassLooped(s, 3000.0);
  std::vector<float> low = s;
  LowPassLooped(low, 200.0);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.6f * (s[i] - low[i]);
  const int drops = 4 * 40;
  for (int d = 0; d < drops; ++d) {
    const double start = noise.Uniform(0.0f, 4.0f);
    const double f = noise.Uniform(2000.0f, 5000.0f);
    const double amp = noise.Uniform(0.05f, 0.2f);
    AddWrapped(s, start, 0.03,
               [=](double t) { return static_cast<float>(amp * std::exp(-t / 0.005) * std::sin(kTwoPi * f * t)); });
  }
  Normalize(s, 0.5f);
  return s;
}

// A falling thump, the ring of the jaw striking, and the latch dropping a moment later.
std::vector<float> CouplingClunk() {
  std::vector<float> s(Frames(0.5));
  Noise noise(3);
  double phase = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += kTwoPi * (60.0 + 60.0 * std::exp(-t / 0.05)) / kRate;
    double v = 0.8 * std::exp(-t / 0.08) * std::sin(phase) * std::min(1.0, t / 0.002);
    if (t < 0.01) v += 0.3 * (1.0 - t / 0.01) * noise.Next();
    s[i] = static_cast<float>(v);
  }
  constexpr std::array<double, 4> partials{1180.0, 2650.0, 3920.0, 5400.0};
  constexpr std::array<double, 4> decays{0.15, 0.09, 0.06, 0.04};
  constexpr std::array<double, 4> amps{0.3, 0.2, 0.15, 0.1};
  struct Strike {
    double start, scale, detune;
  };
  for (const Strike strike : {Strike{0.005, 1.0, 1.0}, Strike{0.12, 0.5, 1.05}})
    for (std::size_t k = 0; k < partials.size(); ++k)
      AddWrapped(s, strike.start, 0.5 - strike.start, [&, k](double t) {
        return static_cast<float>(strike.scale * amps[k] * std::exp(-t / decays[k]) *
                                  std::sin(kTwoPi * partials[k] * strike.detune * t));
      });
  Normalize(s, 0.7f);
  FadeOut(s, 0.01);
  return s;
}

std::vector<float> Success() {
  std::vector<float> s(Frames(0.9));
  constexpr std::array<int, 4> notes{72, 76, 79, 84};
  for (std::size_t n = 0; n < notes.size(); ++n) {
    const double f = Midi(notes[n]);
    const double start = 0.1 * static_cast<double>(n);
    const double decay = n + 1 == notes.size() ? 0.25 : 0.08;
    AddNote(s, start, 0.9 - start, f, {1.0, 0.5, 0.25},
            [=](double t) { return std::exp(-t / decay) * std::min(1.0, t / 0.002); });
  }
  Normalize(s, 0.6f);
  FadeOut(s, 0.05);
  return s;
}

std::vector<float> Failure() {
  std::vector<float> s(Frames(1.4));
  constexpr std::array<int, 4> notes{67, 66, 65, 64};
  constexpr std::array<double, 4> lengths{0.3, 0.3, 0.3, 0.5};
  double start = 0.0;
  for (std::size_t n = 0; n < notes.size(); ++n) {
    const double f = Midi(notes[n]);
    const double length = lengths[n];
    const bool last = n + 1 == notes.size();
    double phase = 0.0;
    AddWrapped(s, start, length, [=](double t) mutable {
      const double vibrato = last ? 1.0 + 0.015 * std::sin(kTwoPi * 6.0 * t) : 1.0;
      phase += kTwoPi * f * vibrato / kRate;
      return static_cast<float>(Envelope(t, 0.02, 0.04, length) * Saw(phase, 8, 1.5));
    });
    start += length;
  }
  Normalize(s, 0.55f);
  return s;
}

}  // namespace

std::span<const std::string_view> BuiltInClipNames() { return kNames; }

bool IsBuiltInClip(std::string_view name) { return std::find(kNames.begin(), kNames.end(), name) != kNames.end(); }

ClipData SynthesizeClip(std::string_view name) {
  ClipData clip;
  clip.sample_rate = kRate;
  if (name == "Click") clip.samples = Click();
  else if (name == "ReverseBeep") clip.samples = ReverseBeep();
  else if (name == "Horn") clip.samples = Horn();
  else if (name == "EngineLoop") clip.samples = EngineLoop();
  else if (name == "MusicLoop") clip.samples = MusicLoop();
  else if (name == "Rain") clip.samples = Rain();
  else if (name == "CouplingClunk") clip.samples = CouplingClunk();
  else if (name == "Success") clip.samples = Success();
  else if (name == "Failure") clip.samples = Failure();
  else throw std::invalid_argument("no built-in audio clip named '" + std::string(name) + "'");
  return clip;
}

}  // namespace platform
