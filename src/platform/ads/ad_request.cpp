/*
 * Collects the optional details of an ad request and writes them out as JSON. The builder's
 * setters fill its request and return the builder, so calls can be chained. Bad input throws
 * before anything is stored, which lets ToJson format the birthday without checking it again.
 */
#include "platform/ads/ad_request.h"

#include <cstdio>
#include <stdexcept>

namespace platform {

bool IsValidDate(const Date& d) {
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2024 and 2000 are leap years, 1900 is not.
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  const int days = kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
  return d.day <= days;
}

std::optional<std::string> AdRequest::Extra(std::string_view key) const {
  auto it = extras_.find(key);
  if (it == extras_.end()) return std::nullopt;
  return it->second;
}

// "extras" is present even when empty, while the other two fields appear only once set, so an
// unset child tag differs from false.
nlohmann::json AdRequest::ToJson() const {
  nlohmann::json out = nlohmann::json::object();
  out["extras"] = nlohmann::json::object();
  for (const auto& [key, value] : extras_) out["extras"][key] = value;
  if (birthday_) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", birthday_->year, birthday_->month, birthday_->day);
    out["birthday"] = text;
  }
  if (child_directed_) out["childDirected"] = *child_directed_;
  return out;
}

AdRequestBuilder& AdRequestBuilder::AddExtra(std::string key, std::string value) {
  if (key.empty()) throw std::invalid_argument("ad request extra: the key is empty");
  // A repeated key replaces the earlier value.
  request_.extras_.insert_or_assign(std::move(key), std::move(value));
  return *this;
}

AdRequestBuilder& AdRequestBuilder::SetBirthday(Date birthday) {
  if (!IsValidDate(birthday))
    throw std::invalid_argument("ad request birthday: " + std::to_string(birthday.year) + "-" +
                                std::to_string(birthday.month) + "-" + std::to_string(birthday.day) +
                                " is not a calendar date");
  request_.birthday_ = birthday;
  return *this;
}

AdRequestBuilder& AdRequestBuilder::TagForChildDirectedTreatment(bool child_directed) {
  request_.child_directed_ = child_directed;
  return *this;
}

}  // namespace platform
