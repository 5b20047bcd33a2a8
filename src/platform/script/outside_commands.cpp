// Commands that check what the game asked of the world outside it: web addresses, sound, ads.
#include "platform/ads/ads_sdk.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/os/os_services.h"
#include "platform/script/builtin_commands.h"

#include <algorithm>

namespace platform {
namespace {

using Result = ScriptRunner::Result;

// The match is on the whole address, so a different query or a trailing slash fails. The line does
// not wait and uses nothing up: one opening satisfies repeated checks.
Result ExpectOpened(ScriptContext& c) {
  const std::string& url = c.Line().args[0];
  auto* os = c.GetEngine().GetSystem<OsServices>();
  if (!os) return "no URL opener in this run";
  const auto& opened = os->Opener().Opened();
  if (std::find(opened.begin(), opened.end(), url) != opened.end()) return std::nullopt;
  std::string seen;
  for (const std::string& u : opened) seen += (seen.empty() ? "" : ", ") + u;
  return "not opened: " + url + (seen.empty() ? " (nothing was)" : " (opened: " + seen + ")");
}

// Audible: its clip or a one-shot plays, not paused, at a volume above 0.
Result AudibleAt(ScriptContext& c, bool& audible) {
  const std::string& path = c.Line().args[0];
  SceneObject* object = c.GetEngine().FindByPath(path);
  auto* source = object ? object->GetComponent<AudioSource>() : nullptr;
  // A missing source is an error rather than silence; otherwise a misspelt path would pass
  // expect-silent.
  if (!source) return "no audio source at " + path;
  auto* audio = c.GetEngine().GetSystem<AudioSystem>();
  // With no audio system nothing counts as playing, so expect-silent holds and expect-playing
  // fails without an error from here.
  const bool playing = audio && (source->IsPlaying() || audio->PlayingOneShots(*source) > 0);
  audible = source->IsActiveAndEnabled() && playing && !source->IsPaused() && source->EffectiveVolume() > 0.0f;
  return std::nullopt;
}

std::optional<AdFormat> FormatNamed(const std::string& name) {
  if (name == "banner") return AdFormat::Banner;
  if (name == "interstitial") return AdFormat::Interstitial;
  if (name == "rewarded" || name == "rewarded-video") return AdFormat::RewardedVideo;
  return std::nullopt;
}

Result ExpectAdRequest(ScriptContext& c) {
  const auto& args = c.Line().args;
  auto format = FormatNamed(args[0]);
  if (!format) return "not an ad kind (banner, interstitial, rewarded): " + args[0];
  std::vector<std::pair<std::string, std::string>> extras;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const auto eq = args[i].find('=');
    // The first '=' splits the pair: "a=b=c" gives key a and value b=c, "a=" gives an empty value,
    // and "=x" is refused for its empty key.
    if (eq == std::string::npos || eq == 0) return "not KEY=VALUE: " + args[i];
    extras.emplace_back(args[i].substr(0, eq), args[i].substr(eq + 1));
  }
  // Looked up after the arguments are checked, so a malformed line is reported as such even in a
  // run without ads.
  AdsSdk* ads = FindAds(c.GetEngine());
  if (!ads) return "no ads in this run";
  int of_kind = 0;
  for (const RecordedRequest& r : ads->Requests()) {
    if (r.format != *format) continue;
    ++of_kind;
    bool all = true;
    // One request has to carry every pair; pairs spread over several requests do not add up. With
    // no pairs given, the first request of the kind matches.
    for (const auto& [key, value] : extras) all &= r.request.Extra(key) == value;
    if (all) return std::nullopt;
  }
  if (of_kind == 0) return std::string("no ") + AdFormatName(*format) + " request";
  // The count above is not zero here, so this second pass is sure to set the pointer before it is
  // used.
  const RecordedRequest* last = nullptr;
  for (const RecordedRequest& r : ads->Requests())
    if (r.format == *format) last = &r;
  return std::to_string(of_kind) + " " + AdFormatName(*format) + " request(s), none with those extras (last: " +
         last->request.ToJson().dump() + ")";
}

}  // namespace

// The minimum of one argument is what lets these handlers read args[0] unchecked.
void AddOutsideCommands(ScriptRunner& runner) {
  runner.AddCommand("expect-opened", 1, 1, ExpectOpened, "expect-opened URL");
  runner.AddCommand("expect-playing", 1, 1, [](ScriptContext& c) -> Result {
    bool audible = false;
    if (auto error = AudibleAt(c, audible)) return error;
    if (!audible) return c.Line().args[0] + " is silent";
    return std::nullopt;
  }, "expect-playing PATH");
  runner.AddCommand("expect-silent", 1, 1, [](ScriptContext& c) -> Result {
    bool audible = false;
    // The error has to be returned before the flag is read: on error the flag is still false,
    // which here would count as success.
    if (auto error = AudibleAt(c, audible)) return error;
    if (audible) return c.Line().args[0] + " is playing";
    return std::nullopt;
  }, "expect-silent PATH");
  runner.AddCommand("expect-ad-request", 1, -1, ExpectAdRequest, "expect-ad-request KIND [KEY=VALUE ...]");
}

}  // namespace platform
