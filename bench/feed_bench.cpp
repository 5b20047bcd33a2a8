// Reading a cross-promotion feed (parse, find every "ad", drop the app's own entries, read the
// chosen ad's links) against the same steps on bare pugixml, on the same document, in
// alternating blocks. The target is within 1.2x at 20 ads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "crosspromo/ad_choice.h"
#include "platform/engine/log.h"
#include "platform/net/xml.h"
#include "platform/os/random_source.h"

namespace {

constexpr const char* kOwn = "com.cargohaul.truckdriving";

// A feed of n ads, every tenth the app's own, some nested in groups.
std::string Feed(int n) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ads>\n";
  for (int i = 0; i < n; ++i) {
    const std::string package = i % 10 == 0 ? kOwn : "com.example.game" + std::to_string(i);
    const bool grouped = i % 4 == 0;
    if (grouped) xml += "<group>";
    xml += "  <ad>\n    <adpackagename>" + package +
           "</adpackagename>\n    <adstorelink>https://store.example/details?id=" + package +
           "</adstorelink>\n    <adimagelink>https://cp.example/cp/images/" + std::to_string(i) +
           ".png</adimagelink>\n  </ad>\n";
    if (grouped) xml += "</group>";
  }
  return xml + "</ads>\n";
}

// Ours: our XML layer and the game's ad choice.
void OursOnce(const std::string& xml, platform::RandomSource& random, platform::LogSink& log, benchmark::State& state) {
  platform::XmlDocument doc;
  if (!doc.Parse(xml)) state.SkipWithError("parse failed");
  auto ad = ChooseAd(doc, kOwn, random, log, {"no ad", "none left"});
  benchmark::DoNotOptimize(ad);
}

// The same steps written straight on pugixml.
void BareOnce(const std::string& xml, platform::RandomSource& random, benchmark::State& state) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_utf8))
    state.SkipWithError("parse failed");
  std::vector<pugi::xml_node> ads, own;
  for (auto x : doc.select_nodes("//ad")) ads.push_back(x.node());
  for (auto ad : ads)
    if (std::strcmp(ad.child("adpackagename").child_value(), kOwn) == 0) own.push_back(ad);
  for (auto it = own.rbegin(); it != own.rend(); ++it) it->parent().remove_child(*it);
  ads.clear();
  for (auto x : doc.select_nodes("//ad")) ads.push_back(x.node());
  pugi::xml_node chosen = ads[static_cast<std::size_t>(random.Range(0, static_cast<int>(ads.size())))];
  std::string store = chosen.child("adstorelink").child_value();
  std::string image = chosen.child("adimagelink").child_value();
  benchmark::DoNotOptimize(store);
  benchmark::DoNotOptimize(image);
}

double MicrosSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Both in alternating blocks; x_bare is the ratio of their times.
void FeedRead(benchmark::State& state) {
  const std::string xml = Feed(static_cast<int>(state.range(0)));
  platform::RandomSource ours_random(1), bare_random(1);
  platform::LogSink log;
  const int block = state.range(0) >= 1000 ? 5 : 200;
  double ours_us = 0, bare_us = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < block; ++i) BareOnce(xml, bare_random, state);
    bare_us += MicrosSince(start);
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < block; ++i) OursOnce(xml, ours_random, log, state);
    const double us = MicrosSince(start);
    ours_us += us;
    state.SetIterationTime(us * 1e-6);
  }
  const double reads = static_cast<double>(state.iterations()) * block;
  state.counters["read_us"] = ours_us / reads;
  state.counters["bare_read_us"] = bare_us / reads;
  state.counters["x_bare"] = ours_us / bare_us;
}
BENCHMARK(FeedRead)->Arg(20)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
