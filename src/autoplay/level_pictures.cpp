/*
 * Writes a run's route and driven path as one JSON line, and turns a file of such lines into a
 * single sheet of pictures. DrawLevelSheet reads the whole file first; then for each entry it
 * opens the level, builds lines, marks, camera and caption as scene JSON, runs some frames,
 * captures the view and shrinks it into a tile. The first error ends the work, and the sheet is
 * written only after the last tile is in place.
 */
#include "autoplay/level_pictures.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "autoplay/autoplay_report.h"
#include "autoplay/level_run.h"
#include "core/game_manager.h"
#include "game/level_session.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/scene_object.h"
#include "platform/render/directional_light.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"
#include "platform/render/sky_material.h"

namespace {

using nlohmann::json;
using platform::Vec3;

constexpr int kColumns = 5;
// Width over height of the view, used to tell whether a level's x or z extent decides the zoom.
constexpr float kAspect = 16.0f / 9.0f;
constexpr int kSettleFrames = 4;  // for the level's look to be drawn in full

// Coordinates are rounded to a tenth, 12.34 becoming 12.3, which keeps a line short and moves a
// point by at most 0.05 on an axis.
json Points(const std::vector<Vec3>& points) {
  json out = json::array();
  for (const Vec3& p : points) out.push_back({std::round(p.x * 10) / 10, std::round(p.y * 10) / 10, std::round(p.z * 10) / 10});
  return out;
}

// The inverse of Points, apart from the rounding: the same x, y, z order is needed on both sides.
std::vector<Vec3> ReadPoints(const json& points) {
  std::vector<Vec3> out;
  for (const auto& p : points) out.emplace_back(p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>());
  return out;
}

// The colour doubles as emission, so a mark stays visible in a dark level, and with shadows off it
// neither darkens the ground nor is darkened by it.
json Box(const std::string& name, Vec3 at, float yaw, Vec3 size, const json& color) {
  return {{"name", name},
          {"position", {at.x, at.y, at.z}},
          {"rotation", {0.0f, yaw, 0.0f}},
          {"components",
           {{{"type", "MeshRenderer"}, {"mesh", "Box"}, {"size", {size.x, size.y, size.z}}, {"color", color},
             {"emission", color}, {"castShadows", false}, {"receiveShadows", false}}}}};
}

// A polyline as flat bars lifted over the ground.
json Line(const std::string& name, const std::vector<Vec3>& points, float width, const json& color, float lift) {
  json bars = json::array();
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Vec3 a = points[i - 1], b = points[i];
    const float length = std::hypot(b.x - a.x, b.z - a.z);
    // Two points this close on the ground give no usable direction for a bar. Only x and z are
    // measured, so a purely vertical step is skipped too.
    if (length < 0.01f) continue;
    // Yaw is measured from +z toward +x and turned from radians into degrees: a step straight
    // along +x gives atan2(1, 0), which is 90.
    const float yaw = std::atan2(b.x - a.x, b.z - a.z) * 57.2957795f;
    const Vec3 mid = (a + b) * 0.5f + Vec3(0.0f, lift, 0.0f);
    // The extra width reaches half a width past both ends, so neighbouring bars overlap and a bend
    // shows no gap: a 10 m step with width 2 gives a bar of 12.
    bars.push_back(Box(name + std::to_string(i), mid, yaw, Vec3(width, 0.5f, length + width), color));
  }
  return {{"name", name}, {"children", bars}};
}

}  // namespace

// DrawLevelSheet reads these values back by the same keys, all but "completed", so a renamed key
// must change in both places.
json PathsLine(const LevelChoice& choice, const AutoplayReport& report, const LevelRun& run) {
  return {{"mode", ModeName(choice.mode)}, {"level", choice.level},  {"truck", choice.truck},
          {"trailer", choice.trailer},     {"caption", report.Describe()}, {"completed", report.Completed()},
          {"route", Points(run.Route())},  {"driven", Points(run.Driven())}};
}

std::optional<std::string> DrawLevelSheet(platform::Engine& engine, const std::filesystem::path& paths,
                                          const std::filesystem::path& sheet, const std::function<void()>& frame) {
  auto* renderer = engine.GetSystem<platform::RenderSystem>();
  if (!renderer) return "the pictures need a window (run under xvfb-run, without --headless)";
  std::ifstream in(paths);
  if (!in) return paths.string() + ": cannot read it";
  std::vector<json> levels;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) {
      try {
        levels.push_back(json::parse(line));
      } catch (const json::exception& e) {
        return paths.string() + ": line " + std::to_string(levels.size() + 1) + ": " + e.what();
      }
    }
  if (levels.empty()) return paths.string() + " holds no level";

  // The game state comes with the loading scene.
  for (int i = 0; i < 120 && !(GameManager::Instance() && !GameManager::Instance()->TrucksDataList.empty()); ++i) frame();
  // Left empty until the first capture, because the tile size is known only then.
  platform::Image page;
  int tile_w = 0, tile_h = 0;
  for (std::size_t n = 0; n < levels.size(); ++n) {
    const json& entry = levels[n];
    LevelChoice choice;
    try {
      auto parsed = ParseLevelChoice(entry.at("mode").get<std::string>() + ":" + std::to_string(entry.at("level").get<int>()));
      if (!parsed) return paths.string() + ": line " + std::to_string(n + 1) + " names no level";
      choice = *parsed;
      choice.truck = entry.at("truck").get<int>();
      choice.trailer = entry.at("trailer").get<int>();
      OpenLevel(engine, choice);
    } catch (const std::exception& e) {
      return paths.string() + ": line " + std::to_string(n + 1) + ": " + e.what();
    }
    frame();
    const std::vector<Vec3> route = ReadPoints(entry.value("route", json::array()));
    const std::vector<Vec3> driven = ReadPoints(entry.value("driven", json::array()));
    // The bounds start inside out, so the first point sets both. If neither path has a point, low
    // stays above high and the view falls back to the origin.
    Vec3 low(1e9f), high(-1e9f);
    for (const auto* list : {&route, &driven})
      for (const Vec3& p : *list) {
        low = glm::min(low, p);
        high = glm::max(high, p);
      }
    if (low.x > high.x) low = high = Vec3(0.0f);
    const Vec3 centre = (low + high) * 0.5f;
    // An orthographic size is half the view's height, so the x extent is divided by the aspect
    // before the two are compared. Paths spanning 320 in x and 100 in z give max(50, 90) = 90, and
    // with the 15% and 15 m of margin 118.5.
    const float half = std::max((high.z - low.z) * 0.5f, (high.x - low.x) * 0.5f / kAspect) * 1.15f + 15.0f;
    // Lines grow with the view, so they look about equally thick on every tile: a half height of
    // 118.5 gives 1.7 m. Below 56 the floor of 0.8 takes over.
    const float width = std::max(0.8f, half / 70.0f);

    // The view from above, clear of the haze: the level's HUD away, lines and marks over it, a caption.
    for (auto* settings : engine.FindObjectsOfType<platform::RenderSettings>()) settings->fog = false;
    for (platform::SceneObject* root : engine.Roots())
      for (const char* hud : {"DriveCanvas", "FPCanvas", "CargoSelectionPanel1", "CargoSelectionPanel2", "CargoSelectionPanel3"})
        if (root->Name() == hud) root->SetActive(false);
    const json yellow = {1.0f, 0.82f, 0.1f, 1.0f}, red = {0.95f, 0.12f, 0.08f, 1.0f};
    const json green = {0.1f, 0.9f, 0.3f, 1.0f}, blue = {0.2f, 0.5f, 1.0f, 1.0f};
    // The driven line is narrower and lies 1 m higher, so where the truck kept to the route the
    // red runs on top with yellow showing at both sides.
    json marks = json::array({Line("Route", route, width, yellow, 4.0f), Line("Driven", driven, width * 0.6f, red, 5.0f)});
    // The start is the first driven point and the zone the last route point; the tests for empty
    // guard front() and back(), which need at least one element.
    if (!driven.empty()) marks.push_back(Box("Start", driven.front() + Vec3(0, 5, 0), 0.0f, Vec3(width * 4, 1, width * 4), green));
    if (!route.empty()) marks.push_back(Box("Zone", route.back() + Vec3(0, 5, 0), 0.0f, Vec3(width * 4, 1, width * 4), blue));
    // Turned 90 degrees about x, the camera looks straight down, from 150 m over the highest path
    // point.
    json camera = {{"name", "Camera"},
                   {"position", {centre.x, high.y + 150.0f, centre.z}},
                   {"rotation", {90.0f, 0.0f, 0.0f}},
                   {"components",
                    {{{"type", "Camera"}, {"orthographic", true}, {"orthographicSize", half}, {"depth", 1000.0f},
                      {"nearClipPlane", 1.0f}, {"farClipPlane", 3000.0f}}}}};
    // The backing is stretched across the top edge, 90 high, and the text inside it is 40
    // narrower, so it keeps clear of the sides.
    json caption = {{"name", "Caption"},
                    {"components", {{{"type", "UiCanvas"}, {"sortOrder", 500}}}},
                    {"children",
                     {{{"name", "Back"},
                       {"components",
                        {{{"type", "UiRect"}, {"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}},
                          {"sizeDelta", {0, 90}}},
                         {{"type", "UiImage"}, {"color", {0.0f, 0.0f, 0.0f, 0.6f}}}}},
                       {"children",
                        {{{"name", "Text"},
                          {"components",
                           {{{"type", "UiRect"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {-40, 0}}},
                            {{"type", "UiText"}, {"text", entry.value("caption", "")}, {"fontSize", 40}}}}}}}}}}};
    json scene = {{"objects", {{{"name", "LevelPicture"}, {"children", marks}}, camera, caption}}};
    auto roots = platform::ReadSceneJson(engine, scene.dump(), "level picture");
    // Adopted under the active scene's name, the marks belong to the open level and not to a scene
    // of their own.
    engine.AdoptRoots(std::move(roots), engine.ActiveSceneName());
    for (int i = 0; i < kSettleFrames; ++i) frame();
    // Night and storm levels drawn by day, so their roads and tracks show: the scene's own sky
    // and ambient, the sun full (the storm's lightning dims it between flashes).
    platform::SetSceneSky(engine, nullptr);
    // Only a weaker sun is raised; a brighter one keeps its value. No frame runs between this and
    // the capture, so nothing updated per frame can dim it again.
    for (auto* sun : engine.FindObjectsOfType<platform::DirectionalLight>()) sun->intensity = std::max(sun->intensity, 1.0f);
    const platform::Image shot = renderer->Capture(engine);
    if (!shot.Valid()) return "nothing was drawn to capture";

    // Half size, fifteen to a sheet.
    if (!page.Valid()) {
      // The first shot fixes the tile size for the whole sheet.
      tile_w = shot.width / 2;
      tile_h = shot.height / 2;
      // The division rounds up, so 7 levels give (7 + 4) / 5 = 2 rows. Fewer than five levels make
      // a narrower page.
      const int rows = static_cast<int>((levels.size() + kColumns - 1) / kColumns);
      page = platform::Image(tile_w * std::min<int>(kColumns, static_cast<int>(levels.size())), tile_h * rows);
    }
    // Tiles fill row by row: with five columns, n = 7 lands in column 2 of row 1, both counted
    // from 0.
    const int ox = static_cast<int>(n % kColumns) * tile_w, oy = static_cast<int>(n / kColumns) * tile_h;
    // The bounds also look at this shot's own size, so one smaller than the first leaves part of
    // its tile unfilled instead of being read past its edge.
    for (int y = 0; y < tile_h && 2 * y + 1 < shot.height; ++y)
      for (int x = 0; x < tile_w && 2 * x + 1 < shot.width; ++x)
        for (int c = 0; c < 4; ++c) {
          // Averages a block of 2 by 2 pixels per channel. The sum can reach 1020, so it is held
          // in an int until it is divided.
          const int sum = shot.Pixel(2 * x, 2 * y)[c] + shot.Pixel(2 * x + 1, 2 * y)[c] + shot.Pixel(2 * x, 2 * y + 1)[c] +
                          shot.Pixel(2 * x + 1, 2 * y + 1)[c];
          page.Pixel(ox + x, oy + y)[c] = static_cast<std::uint8_t>(sum / 4);
        }
  }
  std::string error;
  if (!platform::WritePng(page, sheet, &error)) return error;
  return std::nullopt;
}
