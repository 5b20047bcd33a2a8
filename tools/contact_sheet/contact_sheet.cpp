// contact_sheet: one picture of every level. For each level it opens the level as the menu
// would (truck 1, in the cab, headlights on as a player drives at night), lets the chase
// camera settle behind the truck and takes a thumbnail, then one from high above the level's
// route (without fog, which would hide it from up there); the thumbnails of a mode go in rows
// of five levels, start and above side by side, each labelled. Needs a display (run it under
// xvfb-run) and the game's content.
//
//   contact_sheet OUT.png [--modes Hill,City] [--levels 1-15] [--truck N] [--trailer N] [--full DIR]
//
// Besides OUT.png it writes OUT-<Mode>.png, one sheet per mode, for a closer look; with --full
// it renders at 1280x720 and also writes each level's start view whole, DIR/<Mode><NN>.png.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/game_setup.h"
#include "game/level_session.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/scene_object.h"
#include "gameplay/game_play.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"

namespace {

// Both sizes are 16:9 and the shot is a whole multiple of the thumbnail, 2 times or 4 times with
// --full; Shrink relies on that.
constexpr int kShotW = 640, kShotH = 360;   // rendered (twice this with --full)
constexpr int kThumbW = 320, kThumbH = 180;  // on the sheet
constexpr int kPerRow = 5;
constexpr int kGap = 4;
constexpr platform::Micros kFrame = 16667;

// The defaults cover all four modes and levels 1 to 15, both ends included. An empty full means
// the normal size and no whole pictures.
struct Args {
  std::string out;
  std::vector<LevelMode> modes{LevelMode::Hill, LevelMode::Offroad, LevelMode::City, LevelMode::Parking};
  int first = 1, last = 15;
  int truck = 1, trailer = 1;
  std::filesystem::path full;
};

// False means the usage text: an unknown option or mode, a second output name, or a range outside
// 1 to 15. Text that is no number becomes 0 in atoi, which the range check turns down for levels.
bool Parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Consumes the option's value by moving i on. With nothing left it gives an empty string,
    // which leaves --modes with an empty list and --levels with 0, so both fail the final check.
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--modes") {
      a.modes.clear();
      std::stringstream list(next());
      for (std::string name; std::getline(list, name, ',');) {
        // The level parser wants MODE:N, so a dummy level is added, "Hill" becoming "Hill:1", and
        // only the mode is kept.
        auto choice = ParseLevelChoice(name + ":1");
        if (!choice) return false;
        a.modes.push_back(choice->mode);
      }
    } else if (arg == "--levels") {
      const std::string range = next();
      const auto dash = range.find('-');
      a.first = std::atoi(range.substr(0, dash).c_str());
      // "3-8" gives 3 to 8; a lone "7" gives 7 to 7.
      a.last = dash == std::string::npos ? a.first : std::atoi(range.substr(dash + 1).c_str());
    } else if (arg == "--truck") {
      a.truck = std::atoi(next().c_str());
    } else if (arg == "--full") {
      a.full = next();
    } else if (arg == "--trailer") {
      a.trailer = std::atoi(next().c_str());
    } else if (a.out.empty() && !arg.empty() && arg[0] != '-') {
      a.out = arg;
    } else {
      return false;
    }
  }
  return !a.out.empty() && !a.modes.empty() && a.first >= 1 && a.last <= 15 && a.first <= a.last;
}

void Frames(platform::Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.Tick(kFrame);
}

// Builds one object through the scene loader, wrapped as a scene with a single entry, and hands
// its roots to the active scene. Call it after OpenLevel, so that the object joins the level being
// photographed.
void Spawn(platform::Engine& engine, const nlohmann::json& object) {
  auto roots = platform::ReadSceneJson(engine, nlohmann::json{{"objects", {object}}}.dump(), "contact sheet");
  engine.AdoptRoots(std::move(roots), engine.ActiveSceneName());
}

// The label in the thumbnail's top left corner.
void Label(platform::Engine& engine, const std::string& caption) {
  // The text is stretched over its dark back, 40 units narrower. The lettering is large because it
  // must stay readable after Shrink has cut the shot to 320 pixels across.
  Spawn(engine, {{"name", "SheetLabel"},
                 {"components", {{{"type", "UiCanvas"}, {"sortOrder", 50}}}},
                 {"children",
                  {{{"name", "Back"},
                    {"components",
                     {{{"type", "UiRect"}, {"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"pivot", {0, 1}},
                       {"anchoredPosition", {16, -16}}, {"sizeDelta", {560, 110}}},
                      {{"type", "UiImage"}, {"color", {0, 0, 0, 0.6}}, {"raycastTarget", false}}}},
                    {"children",
                     {{{"name", "Text"},
                       {"components",
                        {{{"type", "UiRect"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {-40, 0}}},
                         {{"type", "UiText"}, {"text", caption}, {"fontSize", 78}, {"align", "Left"},
                          {"color", {1, 1, 1, 1}}}}}}}}}}}});
}

// A camera high over the middle of the level's route, looking straight down.
void TopView(platform::Engine& engine, const std::string& layout) {
  // Without route points no camera is added, and the second thumbnail then shows the view the
  // level already had.
  platform::SceneObject* route = engine.FindByPath(layout + "/Route");
  if (!route || route->ChildCount() == 0) return;
  // Starts inside out, so the first point sets both corners. The lowest float is -max(); min()
  // would be the smallest positive one.
  platform::Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (auto* p : route->Children()) {
    lo = glm::min(lo, p->WorldPosition());
    hi = glm::max(hi, p->WorldPosition());
  }
  const platform::Vec3 mid = 0.5f * (lo + hi);
  // The width of ground to fit. The picture is 16:9 with z running up it, so depth counts 16/9
  // times: a route 200 by 90 compares 200 with 160, and the margin makes it 240. Very short routes
  // count as 60.
  const float span = std::max({hi.x - lo.x, (hi.z - lo.z) * 16.0f / 9.0f, 60.0f}) + 40.0f;
  // Half the span over the tangent of 44.4 degrees, about 0.98: a span of 240 puts the camera some
  // 122 above the highest point. The 700 cap takes over at spans near 1370, beyond which the
  // camera climbs no further.
  const float height = hi.y + std::min(0.5f * span / std::tan(glm::radians(0.5f * 50.0f * 16.0f / 9.0f)), 700.0f);
  // The far plane is measured from the camera, so height + 200 reaches down to y = -200.
  Spawn(engine, {{"name", "SheetTopCamera"},
                 {"position", {mid.x, height, mid.z}},
                 {"rotation", {90, 0, 0}},
                 {"components",
                  {{{"type", "Camera"}, {"fieldOfView", 50}, {"farClipPlane", height + 200}, {"depth", 100}}}}});
}

// Averages each block of fx by fy pixels, channel by channel: 2 by 2 at the normal size, 4 by 4
// with --full. The shot must be at least as large as the thumbnail, or the block would be empty.
platform::Image Shrink(const platform::Image& shot) {
  platform::Image out(kThumbW, kThumbH);
  const int fx = shot.width / kThumbW, fy = shot.height / kThumbH;
  for (int y = 0; y < kThumbH; ++y)
    for (int x = 0; x < kThumbW; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int j = 0; j < fy; ++j)
          for (int i = 0; i < fx; ++i) sum += shot.Pixel(x * fx + i, y * fy + j)[c];
        out.Pixel(x, y)[c] = static_cast<std::uint8_t>(sum / (fx * fy));
      }
  return out;
}

// Copies pixels, alpha included, without clipping; the caller must keep the whole thumbnail inside
// the sheet.
void Paste(platform::Image& sheet, const platform::Image& thumb, int x0, int y0) {
  for (int y = 0; y < thumb.height; ++y)
    for (int x = 0; x < thumb.width; ++x)
      std::copy_n(thumb.Pixel(x, y), 4, sheet.Pixel(x0 + x, y0 + y));
}

// Opaque dark grey, which stays visible in the gaps and in the cells of levels that did not open.
platform::Image Blank(int w, int h) {
  platform::Image image(w, h);
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 24;
    image.rgba[i + 3] = 255;
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!Parse(argc, argv, args)) {
    std::cerr << "usage: contact_sheet OUT.png [--modes Hill,Offroad,City,Parking] [--levels A-B] [--truck N] "
                 "[--trailer N]\n";
    return 2;
  }
  platform::EngineOptions engine_options;
  engine_options.content_dir = CARGOHAUL_SOURCE_CONTENT_DIR;
  engine_options.data_dir = std::filesystem::temp_directory_path() / "cargohaul-contact-sheet";
  // Emptied before the engine is created, so nothing an earlier run stored there can affect the
  // pictures.
  std::filesystem::remove_all(engine_options.data_dir);
  platform::Engine engine(engine_options);
  GameSetupOptions setup;
  setup.window = true;
  const int scale = args.full.empty() ? 1 : 2;
  setup.window_options.width = kShotW * scale;
  setup.window_options.height = kShotH * scale;
  if (!args.full.empty()) std::filesystem::create_directories(args.full);
  setup.window_options.hidden = true;
  setup.window_options.max_fps = 0;
  setup.audio.output = platform::AudioOutput::Loopback;
  try {
    RegisterAllComponents(engine);
    InstallGame(engine, setup);
  } catch (const std::exception& e) {
    std::cerr << "contact_sheet: " << e.what() << "\n";
    return 1;
  }
  auto* renderer = engine.GetSystem<platform::RenderSystem>();

  const int count = args.last - args.first + 1;
  // Rounded up: 15 levels take 3 rows, 7 levels take (7 + 4) / 5 = 2.
  const int rows_per_mode = (count + kPerRow - 1) / kPerRow;
  const int cell_w = 2 * kThumbW + kGap, cell_h = kThumbH + kGap;
  // A cell is 644 wide and columns are 656 apart, so a full row of five makes 3280.
  const int sheet_w = std::min(count, kPerRow) * (cell_w + 3 * kGap);
  platform::Image sheet = Blank(sheet_w, static_cast<int>(args.modes.size()) * rows_per_mode * cell_h);
  int status = 0;
  for (std::size_t m = 0; m < args.modes.size(); ++m) {
    platform::Image mode_sheet = Blank(sheet_w, rows_per_mode * cell_h);
    for (int level = args.first; level <= args.last; ++level) {
      LevelChoice choice{args.modes[m], level, args.truck, args.trailer, false};
      try {
        // A level that fails to open leaves its cell blank and the exit code at 1, but the rest
        // are still taken.
        OpenLevel(engine, choice);
      } catch (const std::exception& e) {
        std::cerr << "contact_sheet: " << LevelLabel(choice) << ": " << e.what() << "\n";
        status = 1;
        continue;
      }
      if (auto* hud = engine.FindByPath("/DriveCanvas")) hud->SetActive(false);
      if (auto* truck = GamePlay::Instance())
        for (const auto& lamps : {truck->Headlights, truck->Lights})
          if (auto* o = lamps.Get()) o->SetActive(true);
      Label(engine, LevelLabel(choice));
      Frames(engine, 75);  // the rig settles and the chase camera swings in behind it
      const platform::Image shot = renderer->Capture(engine);
      const platform::Image start = Shrink(shot);
      // Two digits, as in "Hill07": it serves as the file name for --full and as the layout's name
      // under /Levels, so it must match the scene.
      const std::string name = std::string(ModeName(choice.mode)) + (level < 10 ? "0" : "") + std::to_string(level);
      if (!args.full.empty()) {
        std::string error;
        if (!platform::WritePng(shot, args.full / (name + ".png"), &error)) std::cerr << "contact_sheet: " << error << "\n";
      }
      // Only after the start view is captured, since the new camera and the missing fog would
      // change it. The two frames that follow let both take effect before the second capture.
      TopView(engine, "/Levels/" + std::string(ModeName(choice.mode)) + "/" + name);
      if (auto* settings = platform::SceneRenderSettings(engine)) settings->fog = false;
      Frames(engine, 2);
      const platform::Image above = Shrink(renderer->Capture(engine));
      const int k = level - args.first;
      // With levels from 1, level 8 has k = 7: column 2, row 1, so x = 1312 and y = 184.
      const int x = (k % kPerRow) * (cell_w + 3 * kGap), y = (k / kPerRow) * cell_h;
      for (platform::Image* target : {&sheet, &mode_sheet}) {
        // The mode's own sheet starts at the top; on the common one each mode is moved down by the
        // rows before it, the third mode with three rows each by 2 * 3 * 184 = 1104.
        const int dy = target == &sheet ? static_cast<int>(m) * rows_per_mode * cell_h : 0;
        Paste(*target, start, x, y + dy);
        Paste(*target, above, x + kThumbW + kGap, y + dy);
      }
      std::cout << LevelLabel(choice) << "\n" << std::flush;
    }
    std::string error;
    std::filesystem::path per_mode = args.out;
    // Goes beside the main sheet: "out/all.png" gives "out/all-Hill.png". It is written as soon as
    // its mode is done.
    per_mode.replace_filename(per_mode.stem().string() + "-" + ModeName(args.modes[m]) + ".png");
    if (!platform::WritePng(mode_sheet, per_mode, &error)) {
      std::cerr << "contact_sheet: " << error << "\n";
      status = 1;
    }
  }
  std::string error;
  if (!platform::WritePng(sheet, args.out, &error)) {
    std::cerr << "contact_sheet: " << error << "\n";
    return 1;
  }
  return status;
}
