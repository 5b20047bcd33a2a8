#include "gameplay/city_traffic.h"

#include "core/game_manager.h"
#include "platform/engine/scene_object.h"

void CityTraffic::OnEnable() {
  auto* cars = Cars.Get();
  if (!cars) return;
  // Without a game manager (a scene opened on its own) the city is all there is.
  const GameManager* game = GameManager::Instance();
  cars->SetActive(!game || game->IsCityMode);
}
