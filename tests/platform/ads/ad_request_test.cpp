/*
 * Checks that the builder's chained setters end in a request value whose optional parts stay empty
 * until set, and that bad input is refused in the setter with std::invalid_argument, before Build
 * is reached. The JSON strings pin the exact output: extras appear as an object even when there
 * are none, while an unset birthday or child flag leaves no key. The date cases put the same
 * question to IsValidDate and SetBirthday, so the two must agree.
 */
#include "platform/ads/ad_request.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using platform::AdRequestBuilder;
using platform::Date;

TEST(AdRequest, KeepsWhatTheBuilderWasGiven) {
  const auto request = AdRequestBuilder()
                           .AddExtra("npa", "1")
                           .AddExtra("rating", "G")
                           .AddExtra("rating", "MA")  // the last value wins
                           .SetBirthday(Date{1985, 1, 1})
                           .TagForChildDirectedTreatment(false)
                           .Build();
  EXPECT_EQ(request.GetExtras().size(), 2u);
  EXPECT_EQ(request.Extra("rating"), "MA");
  EXPECT_EQ(request.Extra("npa"), "1");
  EXPECT_EQ(request.Extra("Npa"), std::nullopt);  // keys are case-sensitive
  EXPECT_EQ(request.Birthday(), (Date{1985, 1, 1}));
  // An unset optional does not equal false, so this also checks that an explicit "no" is kept
  // apart from "not said".
  EXPECT_EQ(request.ChildDirected(), false);
  EXPECT_EQ(request.ToJson().dump(),
            R"({"birthday":"1985-01-01","childDirected":false,"extras":{"npa":"1","rating":"MA"}})");
}

TEST(AdRequest, LeavesUnsetPartsUnset) {
  const auto request = AdRequestBuilder().Build();
  EXPECT_TRUE(request.GetExtras().empty());
  EXPECT_FALSE(request.Birthday().has_value());
  EXPECT_FALSE(request.ChildDirected().has_value());
  EXPECT_EQ(request.ToJson().dump(), R"({"extras":{}})");
}

TEST(AdRequest, BuildsIndependentRequests) {
  AdRequestBuilder builder;
  builder.AddExtra("a", "1");
  const auto first = builder.Build();
  builder.AddExtra("b", "2");
  EXPECT_EQ(first.GetExtras().size(), 1u);
  EXPECT_EQ(builder.Build().GetExtras().size(), 2u);
}

TEST(AdRequest, RefusesAnEmptyExtraKey) { EXPECT_THROW(AdRequestBuilder().AddExtra("", "1"), std::invalid_argument); }

TEST(AdRequest, AcceptsOnlyCalendarDates) {
  struct Case {
    Date date;
    bool valid;
  };
  // 2000 is a leap year because 400 divides it; 1900 is not, being divisible by 100 but not by
  // 400. Zero is refused for year, month and day alike.
  const Case cases[] = {
      {{1985, 1, 1}, true},   {{2000, 2, 29}, true},  {{2024, 2, 29}, true}, {{1985, 12, 31}, true},
      {{1985, 2, 29}, false}, {{1900, 2, 29}, false}, {{1985, 4, 31}, false}, {{1985, 13, 1}, false},
      {{1985, 0, 1}, false},  {{1985, 1, 0}, false},  {{0, 1, 1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" + std::to_string(c.date.day));
    EXPECT_EQ(platform::IsValidDate(c.date), c.valid);
    if (c.valid) {
      EXPECT_NO_THROW(AdRequestBuilder().SetBirthday(c.date));
    } else {
      EXPECT_THROW(AdRequestBuilder().SetBirthday(c.date), std::invalid_argument);
    }
  }
}

}  // namespace
