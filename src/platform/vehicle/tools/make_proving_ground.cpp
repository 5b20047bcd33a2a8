// Writes content/scenes/ProvingGround.json from the rig catalogue.
//   make_proving_ground <content dir>
#include <fstream>
#include <iostream>

#include "platform/vehicle/proving_ground.h"
#include "platform/vehicle/rig_models.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_proving_ground <content dir>\n";
    return 2;
  }
  const std::filesystem::path content = argv[1];
  try {
    // The scene is built in full before the output is opened, since opening empties the file: a
    // catalogue that fails to load leaves the old scene in place.
    const auto scene = platform::BuildProvingGround(platform::LoadRigCatalogue(content / "vehicles" / "rigs.json"));
    std::ofstream out(content / "scenes" / "ProvingGround.json");
    out << scene.dump(1) << "\n";
    // A failed open also leaves the stream failed, so this one test covers both.
    if (!out) throw std::runtime_error("cannot write the scene file");
  } catch (const std::exception& e) {
    std::cerr << "make_proving_ground: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
