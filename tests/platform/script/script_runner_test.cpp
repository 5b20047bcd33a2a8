/*
 * Runs small text scripts through a ScriptRunner bound to a test engine and checks what comes out.
 * Parse goes first and hands back an error text for a script it can't read; only when it hands
 * back none does Run play the lines, returning 0 when they all held and 1 when some failed, with
 * the failures listed in Messages. Waiting commands move the engine on through the callback given
 * to the runner, one harness frame per call, so frame count and clock show whether a script
 * waited.
 */
#include <gtest/gtest.h>

#include "platform/script/script_runner.h"
#include "platform/ui/widgets.h"
#include "support/test_support.h"

using namespace platform;
using testing_support::EngineHarness;

namespace {

class Scripts : public ::testing::Test {
 protected:
  Scripts() : runner_(harness_.engine(), [this] { harness_.Frames(1); }) {
    Engine& e = harness_.engine();
    auto& canvas = e.CreateObject("Canvas");
    auto& button = e.CreateObject("Play", &canvas);
    button.AddComponent<UiButton>().onClick.AddListener([this] { ++clicks_; });
    auto& label = e.CreateObject("Label", &canvas);
    label.AddComponent<UiText>().text = "Coins 100";
    auto& slider = e.CreateObject("Far", &canvas);
    // The raised maximum leaves room for the 350.5 that a script sets and the test reads back
    // unchanged.
    slider.AddComponent<UiSlider>().maxValue = 1000;
    auto& hidden = e.CreateObject("Hidden", &canvas);
    hidden.SetActive(false);
    e.Prefs().SetInt("Curreny", 100);
    e.Prefs().SetString("Gdpr", "ShowRelevant");
  }
  // Gives -1 for a script that doesn't parse, which keeps it apart from Run's 0 and 1.
  // parse_error_ is written only on such a failure, so it keeps an older text unless the test
  // clears it.
  int RunScript(const std::string& text) {
    if (auto error = runner_.Parse(text, "t.script")) {
      parse_error_ = *error;
      return -1;
    }
    return runner_.Run();
  }

  // Must stay declared before runner_: members are built in this order, and the runner takes its
  // engine from the harness.
  EngineHarness harness_;
  ScriptRunner runner_;
  int clicks_ = 0;
  std::string parse_error_;
};

}  // namespace

TEST_F(Scripts, EveryExpectationHolds) {
  // /Canvas/Nowhere names no object, and expect-inactive still holds for it.
  EXPECT_EQ(RunScript(R"(# a comment line
wait 0.5
wait-frames 3
click /Canvas/Play
expect-active /Canvas/Play
expect-inactive /Canvas/Hidden
expect-inactive /Canvas/Nowhere
expect-text /Canvas/Label "Coins 100"
expect-key Curreny 100
expect-key Gdpr "ShowRelevant"
slider /Canvas/Far 350.5
set-key Extra 5
expect-key Extra 5
expect-time-scale 1
)"),
            0);
  EXPECT_EQ(clicks_, 1);
  EXPECT_FLOAT_EQ(harness_.engine().FindByPath("/Canvas/Far")->GetComponent<UiSlider>()->Value(), 350.5f);
  EXPECT_GE(harness_.engine().Time().RealTime(), 0.5);
}

TEST_F(Scripts, FailuresNameTheirLineAndTheRunGoesOn) {
  // Three of the four lines fail and the result is still 1, so it is a status and not a count; the
  // count is the size of Messages.
  EXPECT_EQ(RunScript("expect-key Curreny 99\nexpect-text /Canvas/Label \"Coins 5\"\nclick /Canvas/Hidden\nclick /Canvas/Play\n"), 1);
  ASSERT_EQ(runner_.Messages().size(), 3u);
  EXPECT_EQ(runner_.Messages()[0], "t.script:1: expect-key: Curreny is 100, expected 99");
  EXPECT_NE(runner_.Messages()[1].find("t.script:2:"), std::string::npos);
  EXPECT_NE(runner_.Messages()[2].find("t.script:3: click: /Canvas/Hidden has no button"), std::string::npos);
  EXPECT_EQ(clicks_, 1) << "the line after the failures still ran";
}

TEST_F(Scripts, TimeScaleIsChecked) {
  harness_.engine().Time().SetTimeScale(0.0f);
  EXPECT_EQ(RunScript("expect-time-scale 0\nexpect-time-scale 1\n"), 1);
  ASSERT_EQ(runner_.Messages().size(), 1u);
  EXPECT_NE(runner_.Messages()[0].find("t.script:2: expect-time-scale: time scale is 0"), std::string::npos)
      << runner_.Messages()[0];
}

TEST_F(Scripts, UnreadableLinesStopTheRunBeforeItStarts) {
  const std::pair<const char*, const char*> cases[] = {
      {"wait 1\nclik /Canvas/Play\n", "t.script:2: unknown command 'clik'"},
      {"\n\nwait\n", "t.script:3: wrong arguments for wait"},
      {"expect-text /Canvas/Label \"open\n", "t.script:1: unclosed quote"},
  };
  for (auto [text, error] : cases) {
    SCOPED_TRACE(text);
    parse_error_.clear();
    EXPECT_EQ(RunScript(text), -1);
    EXPECT_NE(parse_error_.find(error), std::string::npos) << parse_error_;
  }
  // The first case has a valid "wait 1" ahead of its bad line. No frame played means that line
  // never ran either.
  EXPECT_EQ(harness_.engine().Time().FrameCount(), 0);
}

TEST_F(Scripts, NonInteractableButtonRefusesTheClick) {
  harness_.engine().FindByPath("/Canvas/Play")->GetComponent<UiButton>()->interactable = false;
  EXPECT_EQ(RunScript("click /Canvas/Play\n"), 1);
  EXPECT_EQ(clicks_, 0);
}

TEST_F(Scripts, WaitUntilTimesOut) {
  // Nothing activates the object, so the one-second timeout ends the wait as a failure. The
  // tolerance below is about three frames.
  EXPECT_EQ(RunScript("wait-until-active /Canvas/Hidden 1\n"), 1);
  EXPECT_NEAR(harness_.engine().Time().RealTime(), 1.0, 0.05);
}

TEST(ScriptWords, QuotesGroupAndEscape) {
  auto words = ScriptRunner::Split(R"(expect-text /A "two words" "say \"hi\"" # trailing comment)");
  ASSERT_TRUE(words);
  EXPECT_EQ(*words, (std::vector<std::string>{"expect-text", "/A", "two words", "say \"hi\""}));
  // Inside quotes a # is plain text and starts no comment.
  EXPECT_EQ(ScriptRunner::Split("expect-log \"a # b\"")->at(1), "a # b");
}

TEST_F(Scripts, NumbersThatAreNoTimeFailNamingTheLine) {
  // A nan compares false with every number, so a check that only asks "below 0 or above the limit"
  // would let it through. 1e300 is finite and fails on the limit alone.
  const std::pair<const char*, const char*> cases[] = {
      {"wait nan", "t.script:1: wait: not a number of seconds from 0 to 1e6: nan"},
      {"wait inf", "t.script:1: wait: not a number of seconds from 0 to 1e6: inf"},
      {"wait 1e300", "t.script:1: wait: not a number of seconds from 0 to 1e6: 1e300"},
      {"wait -1", "t.script:1: wait: not a number of seconds from 0 to 1e6: -1"},
      {"wait-until-active /Canvas/Hidden nan", "t.script:1: wait-until-active: not a timeout in seconds: nan"},
      {"wait-until-log \"x\" -inf", "t.script:1: wait-until-log: not a timeout in seconds: -inf"},
      {"slider /Canvas/Far nan", "t.script:1: slider: not a number: nan"},
  };
  for (auto [line, message] : cases) {
    SCOPED_TRACE(line);
    // A new runner for each case, so its list can hold no message from the case before.
    ScriptRunner runner(harness_.engine(), [this] { harness_.Frames(1); });
    ASSERT_FALSE(runner.Parse(line, "t.script"));
    EXPECT_EQ(runner.Run(), 1);
    ASSERT_EQ(runner.Messages().size(), 1u);
    EXPECT_EQ(runner.Messages()[0], message);
  }
  EXPECT_EQ(harness_.engine().Time().FrameCount(), 0) << "no line was taken as held";
}

TEST_F(Scripts, ScriptTextInMessagesIsEscapedAndShortened) {
  parse_error_.clear();
  EXPECT_EQ(RunScript("\x1b[2J\x1b]0;owned\x07 /Canvas\n"), -1);
  // The doubled backslashes stand for one each: the message holds the four visible characters
  // \x1b, not the control byte. The word ends at the space, so /Canvas is not part of it.
  EXPECT_EQ(parse_error_, "t.script:1: unknown command '\\x1b[2J\\x1b]0;owned\\x07'");

  // 1 << 20 is a word of 1,048,576 characters, which the message has to cut to fewer than 500
  // bytes while saying that more followed.
  EXPECT_EQ(RunScript(std::string(1 << 20, 'x') + "\n"), -1);
  EXPECT_LT(parse_error_.size(), 500u);
  EXPECT_NE(parse_error_.find("more bytes)'"), std::string::npos) << parse_error_;

  EXPECT_EQ(RunScript("expect-text /Canvas/Label \"\x1b[31mred\"\n"), 1);
  ASSERT_EQ(runner_.Messages().size(), 1u);
  EXPECT_EQ(runner_.Messages()[0], "t.script:1: expect-text: text is \"Coins 100\", expected \"\\x1b[31mred\"");
}
