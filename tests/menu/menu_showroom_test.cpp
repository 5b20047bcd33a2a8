// The showroom: browsing with wrap-around, the stored selection, buying with coins, and the
// stand display that goes with each.
#include "menu_fixture.h"
#include "platform/ui/widgets.h"

using menu_test::MenuFixture;

namespace {

const std::string kTruckPanel = "/Canvas/TruckSelectionPanel/";
const std::string kTrailerPanel = "/Canvas/TrailerSelectionPanel/";

// Ids in object names and in the catalogue count from 1, while the stored selection and the menu's
// indices count from 0: a SelectedTruck of 2 means Truck3. The expectations below convert between
// the two.
class Showroom : public MenuFixture {
 protected:
  std::string TruckModel(int id) { return "/Showroom/Models/Trucks/Truck" + std::to_string(id); }
  std::string TrailerModel(int id) { return "/Showroom/Models/Trailers/Trailer" + std::to_string(id); }
  // The one truck model shown on the stand (1-based), 0 when none or several.
  int TruckOnStand() { return OnStand(&Showroom::TruckModel, 5); }
  int TrailerOnStand() { return OnStand(&Showroom::TrailerModel, 3); }
  // Takes the path function as a member pointer so that trucks and trailers share one loop. The
  // first active model sets shown to its id and a second turns it into -1, where it stays: with 2
  // and 4 both active it goes 2, then -1, and the result is 0.
  int OnStand(std::string (Showroom::*model)(int), int count) {
    int shown = 0;
    for (int id = 1; id <= count; ++id)
      if (Active((this->*model)(id))) shown = shown ? -1 : id;
    return shown < 0 ? 0 : shown;
  }
  float Fill(const std::string& stat) {
    return At(kTruckPanel + "Stats/" + stat + "/Bar/Fill").GetComponent<platform::UiImage>()->fillAmount;
  }
  // Needs the home panel in front and a tractor such as Truck3 selected. With the first-run truck
  // the same two taps lead to the mode panel instead.
  void OpenTrailers() {
    Tap("/Canvas/MainMenuPanel/Play");
    Tap(kTruckPanel + "PlayTruck");
  }
};

struct Browse {
  const char* name;
  bool trailers;
  std::vector<int> steps;  // +1 right arrow, -1 left arrow
  int shown;               // 1-based model on the stand afterwards
};

class Browsing : public Showroom, public ::testing::WithParamInterface<Browse> {};

TEST_P(Browsing, ArrowsWrapAroundBothWays) {
  const Browse& b = GetParam();
  SetKey("Truck3IsLocked", 0);
  // Starts the truck cases at Truck3, two steps from either end, and gives the trailer cases the
  // tractor they need.
  SetKey("SelectedTruck", 2);
  Restart();
  OpenMenu();
  if (b.trailers) OpenTrailers();
  // From Truck3, three steps right go 4, 5, 1 and three steps left go 2, 1, 5. The trailer cases
  // start at Trailer1, so a single step left already wraps to 3.
  for (int step : b.steps) {
    const std::string panel = b.trailers ? kTrailerPanel : kTruckPanel;
    EXPECT_EQ(ClicksOf([&] { Tap(panel + (step > 0 ? "RightArrow" : "LeftArrow")); }), 1);
  }
  // The name plate says which vehicle stands there and its place in the catalogue.
  const std::string plate = b.trailers ? kTrailerPanel + "Plate/" : kTruckPanel + "Stats/";
  EXPECT_EQ(Text(plate + "Name"), (b.trailers ? "TRAILER " : "TRUCK ") + std::to_string(b.shown));
  EXPECT_EQ(Text(plate + "Place"), std::to_string(b.shown) + " / " + (b.trailers ? "3" : "5"));
  if (b.trailers) {
    EXPECT_EQ(TrailerOnStand(), b.shown);
    // The same trailer seen twice, as an index from 0 and as an id from 1.
    EXPECT_EQ(Menu().SelectedTrailerIndex, b.shown - 1);
    EXPECT_EQ(Game().SelectedTrailer->Id, b.shown);
  } else {
    EXPECT_EQ(TruckOnStand(), b.shown);
    EXPECT_EQ(Menu().SelectedTruckIndex, b.shown - 1);
    // SelectedTruck follows the stand, even to a truck that is still locked such as Truck4 here;
    // the stored selection is a separate matter.
    EXPECT_EQ(Game().SelectedTruck->Id, b.shown);
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, Browsing,
                         ::testing::Values(Browse{"TruckRight", false, {1}, 4},
                                           Browse{"TruckRightPastTheLast", false, {1, 1, 1}, 1},
                                           Browse{"TruckLeftToTheFirst", false, {-1, -1}, 1},
                                           Browse{"TruckLeftPastTheFirst", false, {-1, -1, -1}, 5},
                                           Browse{"TruckFullCircle", false, {1, 1, 1, 1, 1}, 3},
                                           Browse{"TrailerRightPastTheLast", true, {1, 1, 1}, 1},
                                           Browse{"TrailerLeftPastTheFirst", true, {-1}, 3},
                                           Browse{"TrailerThereAndBack", true, {1, -1}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Showroom, OnlyUnlockedVehiclesBecomeTheStoredSelection) {
  SetKey("Truck3IsLocked", 0);
  Restart();
  OpenMenu();
  Tap("/Canvas/MainMenuPanel/Play");
  Tap(kTruckPanel + "RightArrow");  // Truck2: locked
  // Still Truck1: browsing to a locked truck changes the stand but not the stored choice.
  EXPECT_EQ(Key("SelectedTruck"), 0);
  EXPECT_FALSE(Active(kTruckPanel + "PlayTruck"));
  EXPECT_TRUE(Active(kTruckPanel + "BuyTruck"));
  EXPECT_TRUE(Active(kTruckPanel + "BuyTruck/LockedSign"));
  EXPECT_EQ(Text(kTruckPanel + "BuyTruck/Button/Price"), "4000");
  EXPECT_FLOAT_EQ(Fill("Power"), 0.5f);
  EXPECT_FLOAT_EQ(Fill("Torque"), 0.45f);
  Tap(kTruckPanel + "RightArrow");  // Truck3: bought earlier
  EXPECT_EQ(Key("SelectedTruck"), 2) << "stored at once, without Play";
  EXPECT_TRUE(Active(kTruckPanel + "PlayTruck"));
  EXPECT_FALSE(Active(kTruckPanel + "BuyTruck"));
  Tap(kTruckPanel + "RightArrow");  // Truck4: locked, shows its own price
  EXPECT_EQ(Text(kTruckPanel + "BuyTruck/Button/Price"), "12000");
  // Truck3 remains stored while Truck4 is on the stand.
  EXPECT_EQ(Key("SelectedTruck"), 2);

  // Leaving with a locked truck on the stand keeps it there for the next visit.
  Tap(kTruckPanel + "Back");
  Tap("/Canvas/MainMenuPanel/Play");
  // The stand keeps its own place in memory. The stored selection, 2, would have brought back
  // Truck3.
  EXPECT_EQ(TruckOnStand(), 4);
  EXPECT_TRUE(Active(kTruckPanel + "BuyTruck"));
}

struct Purchase {
  const char* name;
  bool trailer;
  int id;          // 1-based catalogue id to buy
  int balance;     // coins before pressing Buy
  bool bought;
};

class Buying : public Showroom, public ::testing::WithParamInterface<Purchase> {};

TEST_P(Buying, CostsExactlyThePrice) {
  const Purchase& p = GetParam();
  // Written before the restart, so that the new run starts with this balance.
  SetKey("Curreny", p.balance);
  if (p.trailer) {  // a tractor, so that the trailer showroom opens
    SetKey("Truck3IsLocked", 0);
    SetKey("SelectedTruck", 2);
  }
  Restart();
  OpenMenu();
  const std::string panel = p.trailer ? kTrailerPanel : kTruckPanel;
  const std::string name = (p.trailer ? "Trailer" : "Truck") + std::to_string(p.id);
  if (p.trailer) OpenTrailers();
  else Tap("/Canvas/MainMenuPanel/Play");
  // Starts from the first vehicle, so id 3 takes two taps. Passing locked vehicles on the way
  // stores nothing.
  for (int i = 1; i < p.id; ++i) Tap(panel + "RightArrow");
  // A reference to the live record, taken once browsing has reached the vehicle. Checks after the
  // purchase therefore see its new state, while the price and the earlier lock are copied first.
  const VehicleItem& record = *(p.trailer ? Game().SelectedTrailer : Game().SelectedTruck);
  const int price = record.Price;
  const std::string selection_key = p.trailer ? "SelectedTrailer" : "SelectedTruck";
  const int selection_before = Key(selection_key);
  const bool was_locked = record.IsLocked;

  const std::string buy = panel + (p.trailer ? "BuyTrailer" : "BuyTruck") + "/Button";
  int clicks = 0;
  // An owned vehicle hides its Buy button, so that case calls the handler directly to show that it
  // refuses to charge again.
  if (was_locked) clicks = ClicksOf([&] { Tap(buy); });
  else clicks = ClicksOf([&] { p.trailer ? Menu().OnBuyTrailerButtonClicked() : Menu().OnBuyTruckButtonClicked(); });
  // The click belongs to the press and not to the sale, so a refused purchase makes it too.
  EXPECT_EQ(clicks, 1);

  const std::string notice = p.trailer ? "/Canvas/PopupPanel/NewTrailerUnlocked" : "/Canvas/PopupPanel/NewTruckUnlocked";
  if (p.bought) {
    EXPECT_FALSE(record.IsLocked);
    EXPECT_EQ(Key(name + "IsLocked"), 0);
    // The whole price and nothing more: 4000 coins for a 4000-coin truck leave 0.
    EXPECT_EQ(Key("Curreny"), p.balance - price);
    EXPECT_EQ(Text("/Canvas/Hud/Coins/TotalCash"), std::to_string(p.balance - price));
    // Buying also selects: the new vehicle is stored at once, id 2 as index 1.
    EXPECT_EQ(Key(selection_key), p.id - 1);
    EXPECT_TRUE(Active(panel + (p.trailer ? "PlayTrailer" : "PlayTruck")));
    EXPECT_FALSE(Active(panel + (p.trailer ? "BuyTrailer" : "BuyTruck")));
    EXPECT_TRUE(Active(notice));
  } else {
    // Covers both refusals, too few coins and already owned, so the lock is compared with its
    // earlier state and not with a fixed value.
    EXPECT_EQ(record.IsLocked, was_locked);
    // Asks for the key itself, because a refused purchase must not write a lock entry at all.
    EXPECT_FALSE(engine().Prefs().HasKey(name + "IsLocked"));
    EXPECT_EQ(Key("Curreny"), p.balance);
    EXPECT_EQ(Key(selection_key), selection_before);
    EXPECT_FALSE(Active(notice));
  }
}

// The prices are tested at the edge: 4000 buys Truck2 and 3999 does not, and 4999 is one short of
// Trailer2's 5000. The owned vehicles come with plenty of coins, so a shortage cannot be the
// reason for the refusal.
INSTANTIATE_TEST_SUITE_P(Menu, Buying,
                         ::testing::Values(Purchase{"TruckWithExactlyThePrice", false, 2, 4000, true},
                                           Purchase{"TruckOneCoinShort", false, 2, 3999, false},
                                           Purchase{"TruckWithPlenty", false, 5, 20000, true},
                                           Purchase{"UnlockedTruck", false, 1, 5000, false},
                                           Purchase{"TrailerWithExactlyThePrice", true, 3, 8000, true},
                                           Purchase{"TrailerOneCoinShort", true, 2, 4999, false},
                                           Purchase{"UnlockedTrailer", true, 1, 9000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Showroom, APurchaseSurvivesARestartAndAnEmptyPurseIsToppedUp) {
  // Exactly the price of Truck2, so that the purchase empties the purse.
  SetKey("Curreny", 4000);
  Restart();
  OpenMenu();
  Tap("/Canvas/MainMenuPanel/Play");
  Tap(kTruckPanel + "RightArrow");
  Tap(kTruckPanel + "BuyTruck/Button");
  // The grant belongs to the start of a run, so right after the purchase the balance still shows
  // 0.
  EXPECT_EQ(Text("/Canvas/Hud/Coins/TotalCash"), "0");

  Restart();  // no explicit save in between: the purchase saved itself
  // Index 1 is Truck2, read from the catalogue before the menu is opened.
  EXPECT_FALSE(Game().TrucksDataList[1]->IsLocked);
  EXPECT_EQ(Game().SelectedTruckIndex, 1);
  EXPECT_EQ(Game().Currency, 100) << "a balance of exactly 0 gets the start grant";
  OpenMenu();
  EXPECT_EQ(TruckOnStand(), 2);
  EXPECT_TRUE(Active(kTruckPanel + "PlayTruck"));
  EXPECT_EQ(Text("/Canvas/Hud/Coins/TotalCash"), "100");
}

TEST_F(Showroom, TheTrailerShowroomOpensOnTheStoredTrailerAndBackRestoresTheTruck) {
  SetKey("Truck5IsLocked", 0);
  SetKey("Trailer2IsLocked", 0);
  // Truck5, another tractor, so PlayTruck leads on to the trailers.
  SetKey("SelectedTruck", 4);
  SetKey("SelectedTrailer", 1);
  Restart();
  OpenMenu();
  EXPECT_FLOAT_EQ(Fill("Brakes"), 0.75f);
  OpenTrailers();
  // The stand is shared: the truck has to leave it before the trailer is shown.
  EXPECT_EQ(TruckOnStand(), 0);
  EXPECT_EQ(TrailerOnStand(), 2);
  Tap(kTrailerPanel + "RightArrow");  // Trailer3, locked: its price
  EXPECT_EQ(Text(kTrailerPanel + "BuyTrailer/Button/Price"), "8000");
  // The locked Trailer3 is on the stand, while Trailer2 stays the stored choice.
  EXPECT_EQ(Key("SelectedTrailer"), 1);
  Tap(kTrailerPanel + "Back");
  EXPECT_EQ(TruckOnStand(), 5);
  EXPECT_EQ(TrailerOnStand(), 0);
  // The stats must be those of Truck5 again after the visit to the trailers.
  EXPECT_FLOAT_EQ(Fill("Power"), 0.8f);
  EXPECT_FLOAT_EQ(Fill("Suspension"), 0.7f);
  // Back again: the trailer last shown, not the stored one.
  Tap(kTruckPanel + "PlayTruck");
  EXPECT_EQ(TrailerOnStand(), 3);
  // Trailer3 is still locked, so coming back to it must not offer Play.
  EXPECT_FALSE(Active(kTrailerPanel + "PlayTrailer"));
}

}  // namespace
