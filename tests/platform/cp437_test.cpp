/*
 * Checks the mapping between code page 437 and Unicode both ways: some known glyphs, no glyph used
 * twice, and typed characters turned back into codes.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace knowloft {
namespace {

TEST(Cp437, KnownGlyphs) {
  const std::pair<uint8_t, char32_t> known[] = {
      {0, U' '},   {1, U'☺'},   {7, U'•'},   {24, U'↑'},  {25, U'↓'},    {26, U'→'},
      {27, U'←'},  {'A', U'A'}, {127, U'⌂'}, {128, U'Ç'}, {154, U'Ü'},   {176, U'░'},
      {179, U'│'}, {196, U'─'}, {201, U'╔'}, {205, U'═'}, {219, U'█'},   {223, U'▀'},
      {225, U'ß'}, {227, U'π'}, {248, U'°'}, {254, U'■'}, {255, 0x00A0},
  };
  for (auto [code, glyph] : known) EXPECT_EQ(Cp437ToUnicode(code), glyph) << int(code);
}

TEST(Cp437, EveryCodeHasItsOwnGlyph) {
  std::set<char32_t> glyphs;
  // Code 0 is left out because it shows as a blank, just as the space does.
  for (int code = 1; code < 256; ++code) glyphs.insert(Cp437ToUnicode(static_cast<uint8_t>(code)));
  EXPECT_EQ(glyphs.size(), 255u);
}

TEST(Cp437, TypedCharactersComeBackAsTheirCodes) {
  EXPECT_EQ(UnicodeToCp437(U'x'), 'x');
  EXPECT_EQ(UnicodeToCp437(U'\r'), 13);  // controls stay controls
  EXPECT_EQ(UnicodeToCp437(U'é'), 130);
  EXPECT_EQ(UnicodeToCp437(U'▓'), 178);
  EXPECT_EQ(UnicodeToCp437(U'☺'), 1);
  // A character without a code gives no value at all, not a substitute.
  EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
  // These codes have no control meaning, so each must survive the trip to its glyph and back.
  for (int code = 128; code < 256; ++code)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code);
}

}  // namespace
}  // namespace knowloft
