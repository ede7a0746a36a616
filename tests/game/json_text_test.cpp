/*
 * Holds the JSON code to strict rules in both directions: IsJsonObject judges a text,
 * ParseJsonObject turns it into a tree of JsonValue or returns nothing, and JsonString writes a
 * quoted string. One table runs through both judge and reader, so they must agree on each case in
 * it.
 */
#include "game/json_text.h"

#include <gtest/gtest.h>

namespace knowloft {
namespace {

TEST(JsonTextTest, OnlyOneWellFormedObjectPasses) {
  // White space may surround the object, but a second object after it spoils the text. Forty
  // nested arrays follow the JSON grammar and are still refused for their depth, so nesting is
  // bounded.
  const struct {
    std::string text;
    bool object;
  } cases[] = {
      {"{}", true},
      {" \r\n{\"a\": [1, -2.5e+3, 0, true, false, null, \"x\\\"y\\u00e9\\n\"], \"b\": {}}\n", true},
      {"{\"name\": \"M\xc3\xbc\"}", true},
      {"[]", false},  // not an object
      {"{} {}", false},
      {"{\"a\": 1,}", false},
      {"{\"a\" 1}", false},
      {"{\"a\": 01}", false},
      {"{\"a\": 1.}", false},
      {"{\"a\": \"cut", false},
      {"{\"a\": \"\x01\"}", false},  // a raw control in a string
      {"{\"a\": \"\\x\"}", false},   // no such escape
      {"{\"a\": \"\\u12g4\"}", false},
      {"{\"a\": \"\xc3\"}", false},  // a cut UTF-8 character
      {"{\"a\": tru}", false},
      {"{\"a\": [1, 2}", false},
      {std::string(40, '[') + std::string(40, ']'), false},
      {"{\"a\":" + std::string(40, '[') + std::string(40, ']') + "}", false},  // too deep
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsJsonObject(c.text), c.object) << c.text;
    EXPECT_EQ(ParseJsonObject(c.text).has_value(), c.object) << c.text;  // the reader agrees
  }
}

TEST(JsonTextTest, TheReaderUndoesEveryEscapeAndKeepsMembersInOrder) {
  // The pair d83d and de00 combines to U+1F600, four bytes in UTF-8, while raw UTF-8 passes
  // through unchanged. The name s occurs twice, and looking it up gives the first.
  const std::optional<JsonValue> value = ParseJsonObject(
      "{\"s\": \"q\\\"b\\\\s\\/n\\nt\\tu\\u00e9p\\ud83d\\ude00l\\ud800x\xc3\xbc\", "
      "\"n\": -2.5e1, \"a\": [true, null, {\"k\": \"v\"}], \"s\": \"second\"}");
  ASSERT_TRUE(value.has_value());
  // A pair of surrogates is one character; a lone half stands as U+FFFD.
  EXPECT_EQ(value->Text("s"), "q\"b\\s/n\nt\tu\xc3\xa9p\xf0\x9f\x98\x80l\xef\xbf\xbdx\xc3\xbc");
  ASSERT_NE(value->Member("n"), nullptr);
  EXPECT_EQ(value->Member("n")->number, -25);
  EXPECT_EQ(value->Text("n"), std::nullopt);  // no string
  const JsonValue* array = value->Member("a");
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->items.size(), 3u);
  EXPECT_EQ(array->items[0].kind, JsonValue::Kind::kBool);
  EXPECT_TRUE(array->items[0].flag);
  EXPECT_EQ(array->items[1].kind, JsonValue::Kind::kNull);
  EXPECT_EQ(array->items[2].Text("k"), "v");
  EXPECT_EQ(value->Member("missing"), nullptr);
  EXPECT_EQ(array->Member("k"), nullptr);  // an array has no members
}

TEST(JsonTextTest, StringsEscapeQuotesBackslashesAndControls) {
  // DEL is escaped like the controls below 0x20, though JSON would allow it raw; the two bytes of
  // the UTF-8 character stay as they are.
  EXPECT_EQ(JsonString("a\"b\\c\x01\x7f\xc3\xa9"), "\"a\\\"b\\\\c\\u0001\\u007f\xc3\xa9\"");
}

}  // namespace
}  // namespace knowloft
