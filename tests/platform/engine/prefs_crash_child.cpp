// Saves the store in a loop until killed: every key holds the same counter, which grows by one
// per save. Used by the crash test to prove a kill never leaves a torn or mixed file.
#include <cstdlib>

#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  platform::LogSink log;
  platform::PreferenceStore store(argv[1], log);
  store.Load();
  int counter = store.GetInt("counter", 0);
  while (true) {
    ++counter;
    store.SetInt("counter", counter);
    for (int k = 0; k < 200; ++k) store.SetInt("key" + std::to_string(k), counter);
    store.SetString("text", "value " + std::to_string(counter));
    if (!store.Save()) return 1;
  }
}
