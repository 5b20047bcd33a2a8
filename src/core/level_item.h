#pragma once
// One level of a mode's list, shared by reference with GameManager's selected-level field.
#include <memory>
#include <string>
#include <utility>

class LevelItem {
 public:
  LevelItem() = default;
  LevelItem(int id, std::string name, bool isLocked, int earnedStars, int timeSeconds, bool isCompleted)
      : Id(id), Name(std::move(name)), IsLocked(isLocked), EarnedStars(earnedStars), TimeSeconds(timeSeconds),
        IsCompleted(isCompleted) {}

  int Id = 0;  // level number, list index + 1
  std::string Name;
  bool IsLocked = false;
  int EarnedStars = 0;
  int TimeSeconds = 0;  // the level timer counts down from this
  bool IsCompleted = false;
};

using LevelItemRef = std::shared_ptr<LevelItem>;
