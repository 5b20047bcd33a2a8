// Reading a cross-promotion feed (parse, find every "ad", drop the app's own entries, read the
// chosen ad's links) against the same steps on bare pugixml, on the same document.
#include <benchmark/benchmark.h>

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

void FeedRead(benchmark::State& state) {
  const std::string xml = Feed(static_cast<int>(state.range(0)));
  platform::RandomSource random(1);
  platform::LogSink log;
  for (auto _ : state) {
    platform::XmlDocument doc;
    if (!doc.Parse(xml)) state.SkipWithError("parse failed");
    auto ad = ChooseAd(doc, kOwn, random, log, {"no ad", "none left"});
    benchmark::DoNotOptimize(ad);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(FeedRead)->Arg(20)->Arg(1000);

void BarePugixml(benchmark::State& state) {
  const std::string xml = Feed(static_cast<int>(state.range(0)));
  platform::RandomSource random(1);
  for (auto _ : state) {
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
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BarePugixml)->Arg(20)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
