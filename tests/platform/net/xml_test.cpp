/*
 * Checks the XML wrapper on small documents: finding elements, reading their text, removing them
 * and reporting bad input. The last three tests feed it oversized, entity-laden and very deep
 * documents, which must not cost unbounded memory or stack.
 */
#include <gtest/gtest.h>

#include "platform/net/xml.h"

namespace {

using platform::XmlDocument;

// A missing child gives an empty text, so it appears as "" in the list and does not shorten it.
std::vector<std::string> Names(const std::vector<platform::XmlElement>& elements, const char* child) {
  std::vector<std::string> out;
  for (const auto& e : elements) out.push_back(e.FirstChild(child).Text());
  return out;
}

TEST(Xml, FindsElementsAtAnyDepthInDocumentOrder) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse(R"(<feed>
      <ad><n>1</n><ad><n>2</n></ad></ad>
      <group><deeper><ad><n>3</n></ad></deeper></group>
      <AD><n>not me</n></AD>
      <ad><n>4</n></ad>
    </feed>)"));
  EXPECT_EQ(Names(doc.ElementsNamed("ad"), "n"), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_TRUE(doc.ElementsNamed("missing").empty());
}

TEST(Xml, FirstChildIsTheFirstDirectChildOfThatName) {
  XmlDocument doc;
  // The nested link comes first in the document, so a search through all depths would wrongly find
  // "nested".
  ASSERT_TRUE(doc.Parse("<ad><x><link>nested</link></x><link>first</link><link>second</link></ad>"));
  const auto ad = doc.Root();
  EXPECT_EQ(ad.FirstChild("link").Text(), "first");
  EXPECT_FALSE(ad.FirstChild("Link"));
  EXPECT_FALSE(ad.FirstChild("missing"));
  // A missing element tests false, yet reading its text is allowed and gives an empty string.
  EXPECT_EQ(ad.FirstChild("missing").Text(), "");
  EXPECT_EQ(ad.FirstChild("x").Parent(), ad);
}

TEST(Xml, TextIsTheWholeTextContent) {
  XmlDocument doc;
  // CDATA is kept as written, spaces included, the entity becomes "&", and the comment adds
  // nothing.
  ASSERT_TRUE(doc.Parse("<a>one <b>two <c>three</c></b><![CDATA[ <four> ]]>&amp;five<!-- no --></a>"));
  EXPECT_EQ(doc.Root().Text(), "one two three <four> &five");
}

TEST(Xml, RemovingAnElementTakesItsSubtree) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse("<r><ad id='1'><ad/></ad><ad/></r>"));
  auto ads = doc.ElementsNamed("ad");
  ASSERT_EQ(ads.size(), 3u);
  // The first hit contains the second, so removing it takes two of the three.
  EXPECT_TRUE(doc.Remove(ads[0]));
  EXPECT_EQ(doc.ElementsNamed("ad").size(), 1u);
  EXPECT_FALSE(doc.Remove(doc.Root().Parent()));
}

TEST(Xml, RejectsWhatIsNotAWellFormedDocument) {
  const std::string cases[] = {"", "   \n", "<a>", "<a></b>", "text only", "<a/><b/>"};
  for (const auto& text : cases) {
    XmlDocument doc;
    std::string error;
    EXPECT_FALSE(doc.Parse(text, &error)) << text;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(doc.Empty());
  }
}

TEST(Xml, CapsTheInputBeforeParsing) {
  XmlDocument doc;
  std::string error;
  // The text is 3 + 100 + 4 = 107 bytes, over the cap of 64. The same document object can still
  // parse a small text afterwards.
  EXPECT_FALSE(doc.Parse("<a>" + std::string(100, 'x') + "</a>", &error, 64));
  EXPECT_NE(error.find("over the limit of 64 bytes"), std::string::npos) << error;
  EXPECT_TRUE(doc.Parse("<a/>", &error, 64));
}

TEST(Xml, DoesNotExpandEntitiesFromADtd) {
  // Each entity holds the previous one ten times: a is 10 characters, b is 100, and j would be 10
  // to the power of 10. Refusing the document and leaving the entity unexpanded both pass; only
  // expansion fails.
  std::string text = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
  for (char c = 'b'; c <= 'j'; ++c) {
    std::string prev(1, static_cast<char>(c - 1));
    text += "<!ENTITY " + std::string(1, c) + " \"";
    for (int i = 0; i < 10; ++i) text += "&" + prev + ";";
    text += "\">";
  }
  text += "]><r>&j;</r>";
  XmlDocument doc;
  if (doc.Parse(text)) {
    EXPECT_LT(doc.Root().Text().size(), 16u);
  }
}

TEST(Xml, DeepNestingDoesNotExhaustTheStack) {
  // 140000 times 7 bytes is 980000. Parsing, searching and reading the text all have to cross
  // every level, so a recursive walk in any of them would risk overflowing the stack.
  constexpr int kDepth = 140000;  // just under 1 MiB of "<a>" and "</a>"
  std::string text;
  for (int i = 0; i < kDepth; ++i) text += "<a>";
  text += "x";
  for (int i = 0; i < kDepth; ++i) text += "</a>";
  XmlDocument doc;
  ASSERT_TRUE(doc.Parse(text));
  EXPECT_EQ(doc.ElementsNamed("a").size(), static_cast<std::size_t>(kDepth));
  EXPECT_EQ(doc.Root().Text(), "x");
}

}  // namespace
