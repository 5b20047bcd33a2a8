#pragma once
// One truck or trailer of the catalogue. Shared by reference between GameManager's lists and
// its selection fields, so an unlock through one is seen through the other.
#include <memory>
#include <string>
#include <utility>

class VehicleItem {
 public:
  VehicleItem() = default;
  VehicleItem(int id, std::string name, bool isLocked, int price, float power, float suspension, float torque,
              float brakes)
      : Id(id), Name(std::move(name)), IsLocked(isLocked), Price(price), Power(power), Suspension(suspension),
        Torque(torque), Brakes(brakes) {}

  int Id = 0;  // list index + 1
  std::string Name;
  bool IsLocked = false;
  int Price = 0;
  // Showroom statistics, 0..1; they do not feed the physics.
  float Power = 0.0f;
  float Suspension = 0.0f;
  float Torque = 0.0f;
  float Brakes = 0.0f;
};

using VehicleItemRef = std::shared_ptr<VehicleItem>;
