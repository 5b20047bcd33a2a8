#pragma once
// Ad requests: what the game tells the ad network about one load — key-value extras, the
// user's birthday and the child-directed tag. Built once per load and then read-only.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

struct Date {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..days in month
  bool operator==(const Date&) const = default;
};

// True for a date that exists in the Gregorian calendar (years 1..9999).
bool IsValidDate(const Date& date);

class AdRequest {
 public:
  using Extras = std::map<std::string, std::string, std::less<>>;

  const Extras& GetExtras() const { return extras_; }
  // The value of one extra, or nothing.
  std::optional<std::string> Extra(std::string_view key) const;
  // Unset unless the builder set them.
  const std::optional<Date>& Birthday() const { return birthday_; }
  const std::optional<bool>& ChildDirected() const { return child_directed_; }

  // {"extras": {...}, "birthday": "1985-01-01", "childDirected": false}; unset parts are left out.
  nlohmann::json ToJson() const;

  bool operator==(const AdRequest&) const = default;

 private:
  friend class AdRequestBuilder;
  Extras extras_;
  std::optional<Date> birthday_;
  std::optional<bool> child_directed_;
};

class AdRequestBuilder {
 public:
  // A key given twice keeps the last value. Throws std::invalid_argument for an empty key.
  AdRequestBuilder& AddExtra(std::string key, std::string value);
  // Throws std::invalid_argument for a date that does not exist.
  AdRequestBuilder& SetBirthday(Date birthday);
  AdRequestBuilder& TagForChildDirectedTreatment(bool child_directed);
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

}  // namespace platform
