#pragma once
// Every key the game keeps in the preference store, each with the value its readers take when
// the key is absent. The spellings are a file format: players' stored files depend on them,
// "Curreny" included. Code reads and writes keys only through these names.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class PreferenceStore;
}

namespace pref_keys {

struct IntKey {
  std::string_view name;
  std::int32_t absent;
};

struct StringKey {
  std::string_view name;
  std::string_view absent;
};

inline constexpr IntKey kCurrency{"Curreny", 0};  // coin balance
inline constexpr IntKey kSelectedTruck{"SelectedTruck", 0};      // 0-based index
inline constexpr IntKey kSelectedTrailer{"SelectedTrailer", 0};  // 0-based index
inline constexpr IntKey kGameStartCount{"GameStartCount", 0};
inline constexpr IntKey kControlType{"ControlType", 0};  // 0 touch buttons, 1 steering wheel, 2 tilt
inline constexpr IntKey kControlSide{"ControlSide", 0};  // 0 left layout, 1 right layout
inline constexpr IntKey kFpStatus{"FPStatus", 1};        // walk mode at level start: 1 on
inline constexpr IntKey kGraphics{"Graphics", 1};        // quality level: 0 low, 1 medium, 2 high
inline constexpr IntKey kTraffic{"Traffic", 1};          // city traffic: 1 on
inline constexpr IntKey kMap{"Map", 1};                  // minimap: 1 on
inline constexpr IntKey kSoundVolume{"SoundVolume", 1};  // sound: 1 on
inline constexpr IntKey kCameraFar{"CameraFar", 300};    // far clip of the level cameras, scene units
inline constexpr IntKey kOneTime{"OneTime", 0};          // 1 once the first-run consent panel was shown
inline constexpr IntKey kDontAsk{"DontAsk", 0};          // 1: do not offer to skip the walk again
// Desktop settings, beside the ones above.
inline constexpr IntKey kFullscreen{"Fullscreen", 0};        // 1: the window fills the screen
inline constexpr IntKey kWindowWidth{"WindowWidth", 1280};   // the window's last size, pixels
inline constexpr IntKey kWindowHeight{"WindowHeight", 720};
inline constexpr IntKey kVSync{"VSync", 1};                  // 1: frames wait for the display
inline constexpr IntKey kFrameCap{"FrameCap", 60};           // frames a second at most: 30, 60, 120; 0 none
inline constexpr IntKey kShowFrameRate{"ShowFrameRate", 0};  // 1: the F3 display is on
inline constexpr IntKey kMusicVolume{"MusicVolume", 100};    // percent
inline constexpr IntKey kEffectsVolume{"EffectsVolume", 100};  // percent
inline constexpr IntKey kChaseFieldOfView{"ChaseFieldOfView", 60};  // the chase camera's, degrees
inline constexpr StringKey kPrivacyLink{"PrivacyLink", ""};
// Ad consent; the loading scene writes kShowRelevant when it is missing.
inline constexpr StringKey kGdpr{"Gdpr", ""};
inline constexpr std::string_view kShowRelevant = "ShowRelevant";      // personalised ads
inline constexpr std::string_view kShowIrrelevant = "ShowIrrelevant";  // non-personalised ads

// Flags kept per catalogue record, under the record's Name joined with the suffix without a
// separator ("Truck2" + "IsLocked" is "Truck2IsLocked").
struct RecordFlag {
  std::string_view suffix;
  std::int32_t absent;
};

inline constexpr RecordFlag kIsLocked{"IsLocked", 1};        // 0 bought or unlocked, 1 locked
inline constexpr RecordFlag kIsCompleted{"IsCompleted", 0};  // 1 completed

// Key names that GameUtils lists but nothing stores.
inline constexpr std::string_view kGameStatus = "GameStatus";
inline constexpr std::string_view kBikeSound = "BikeSound";
inline constexpr std::string_view kQualityLevel = "QualityLevel";
inline constexpr std::string_view kEarnedStars = "EarnedStars";

std::string RecordKey(std::string_view record_name, RecordFlag flag);

std::int32_t Read(const platform::PreferenceStore& store, IntKey key);
std::string Read(const platform::PreferenceStore& store, StringKey key);
std::int32_t Read(const platform::PreferenceStore& store, std::string_view record_name, RecordFlag flag);
bool Has(const platform::PreferenceStore& store, IntKey key);
bool Has(const platform::PreferenceStore& store, StringKey key);

void Write(platform::PreferenceStore& store, IntKey key, std::int32_t value);
void Write(platform::PreferenceStore& store, StringKey key, std::string_view value);
void Write(platform::PreferenceStore& store, std::string_view record_name, RecordFlag flag, std::int32_t value);

}  // namespace pref_keys
