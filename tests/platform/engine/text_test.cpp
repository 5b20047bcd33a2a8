/*
 * Holds two string helpers to exact output: a table of inputs for escaping, and direct calls for
 * cutting long text short.
 */
#include <gtest/gtest.h>

#include "platform/engine/text.h"

using platform::Printable;
using platform::Shortened;

TEST(Text, PrintableEscapesWhatATerminalWouldActOn) {
  // Some literals are split because a hex escape swallows each hex digit after it: \x9f followed
  // by e would read as one number.
  const std::pair<std::string, std::string> cases[] = {
      {"plain words", "plain words"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {"two\nlines\r\tand\x7f", "two\\x0alines\\x0d\\x09and\\x7f"},
      {"Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac", "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac"},  // UTF-8 stays
      {"c1 \xc2\x9b" "31m", "c1 \\u009b31m"},
      {"bidi \xe2\x80\xae" "txt", "bidi \\u202etxt"},
      {"lone \x9b byte", "lone \\x9b byte"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(Printable(text), shown) << shown;
}

TEST(Text, ShortenedSaysHowMuchWasLeftOff) {
  EXPECT_EQ(Shortened("short", 10), "short");
  // The limit counts kept bytes, not the note: 1000 - 4 = 996.
  EXPECT_EQ(Shortened(std::string(1000, 'a'), 4), "aaaa... (996 more bytes)");
  // Never half a character: "\xc3\xbc" is one.
  EXPECT_EQ(Shortened("a\xc3\xbc" "b", 2), "a... (3 more bytes)");
}
