#include "game/json_text.h"

#include <gtest/gtest.h>

namespace knowloft {
namespace {

TEST(JsonTextTest, OnlyOneWellFormedObjectPasses) {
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
  for (const auto& c : cases) EXPECT_EQ(IsJsonObject(c.text), c.object) << c.text;
}

TEST(JsonTextTest, StringsEscapeQuotesBackslashesAndControls) {
  EXPECT_EQ(JsonString("a\"b\\c\x01\x7f\xc3\xa9"), "\"a\\\"b\\\\c\\u0001\\u007f\xc3\xa9\"");
}

}  // namespace
}  // namespace knowloft
