/*
 * Passes typed keys on to the preference store. The overloads pick the integer or string call from
 * the key's type and hand over its absent value as the fallback, and record flags are read and
 * written through the same RecordKey.
 */
#include "core/preference_keys.h"

#include "platform/engine/preference_store.h"

namespace pref_keys {

// Two records with equal names share one stored flag, and renaming a record leaves its saved flag
// behind under the old key.
std::string RecordKey(std::string_view record_name, RecordFlag flag) {
  std::string key(record_name);
  key += flag.suffix;
  return key;
}

std::int32_t Read(const platform::PreferenceStore& store, IntKey key) { return store.GetInt(key.name, key.absent); }

std::string Read(const platform::PreferenceStore& store, StringKey key) {
  return store.GetString(key.name, std::string(key.absent));
}

std::int32_t Read(const platform::PreferenceStore& store, std::string_view record_name, RecordFlag flag) {
  return store.GetInt(RecordKey(record_name, flag), flag.absent);
}

// Tells a saved value from a default, which Read cannot: an unsaved balance and a saved 0 both
// read as 0.
bool Has(const platform::PreferenceStore& store, IntKey key) { return store.HasKey(key.name); }
bool Has(const platform::PreferenceStore& store, StringKey key) { return store.HasKey(key.name); }

void Write(platform::PreferenceStore& store, IntKey key, std::int32_t value) { store.SetInt(key.name, value); }

void Write(platform::PreferenceStore& store, StringKey key, std::string_view value) {
  store.SetString(key.name, std::string(value));
}

void Write(platform::PreferenceStore& store, std::string_view record_name, RecordFlag flag, std::int32_t value) {
  store.SetInt(RecordKey(record_name, flag), value);
}

}  // namespace pref_keys
