#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/failure.h"

namespace knowloft {
namespace {

struct LeadingCase {
  const char* text;
  double number;
};

// What the drop files and the game's own files hold before and around
// their numbers: blanks only are skipped, then an optional sign, digits and
// a fraction; anything else ends the number (or makes it 0).
TEST(LeadingNumber, ReadsTheNumberAtTheStartOfTheText) {
  const LeadingCase cases[] = {
      {"", 0},      {"   ", 0},  {"42", 42},    {"   42  ", 42}, {"+7", 7},
      {"-7", -7},   {"007", 7},  {"12abc", 12}, {"1,234", 1},    {"abc12", 0},
      {"3.5", 3.5}, {".5", 0.5}, {"5.", 5},     {"-.25", -0.25}, {"-", 0},
      {"+", 0},     {".", 0},    {"-.", 0},     {"--5", 0},      {" - 5", 0},
      {"\t5", 0},   {"1e3", 1},  {"0x10", 0},   {"12 34", 12},   {"99999999999", 99999999999.0},
  };
  for (const LeadingCase& c : cases)
    EXPECT_EQ(LeadingNumber(c.text), c.number) << '"' << c.text << '"';
}

struct RangeCase {
  const char* text;
  int64_t value;  // when it fits
  bool fits;
};

// Rounded to the nearest integer, halves to even, then held to the range:
// a number outside it is the Overflow failure with the caller's location.
TEST(NumberIn, RoundsHalvesToEvenAndRefusesWhatDoesNotFitSixteenBits) {
  const RangeCase cases[] = {
      {"2.5", 2, true},       {"3.5", 4, true},         {"-2.5", -2, true},
      {"0.5", 0, true},       {"1.4999", 1, true},      {"-0.6", -1, true},
      {"32767", 32767, true}, {"32767.4", 32767, true}, {"32767.5", 0, false},
      {"32768", 0, false},    {"-32768", -32768, true}, {"-32768.5", -32768, true},
      {"-32769", 0, false},   {"junk", 0, true},        {"", 0, true},
  };
  for (const RangeCase& c : cases) {
    if (c.fits) {
      EXPECT_EQ(Int16In(c.text, 9), c.value) << c.text;
      continue;
    }
    try {
      Int16In(c.text, 9);
      ADD_FAILURE() << c.text << " was taken";
    } catch (const RunTimeFailure& failure) {
      EXPECT_EQ(failure.code(), kOverflow) << c.text;
      EXPECT_EQ(failure.location(), 9) << c.text;
    }
  }
  EXPECT_EQ(Int32In("2147483647"), 2147483647);
  EXPECT_THROW(Int32In("2147483648"), RunTimeFailure);
  EXPECT_EQ(Int32In("-2147483648"), INT32_MIN);
  EXPECT_THROW(Int32In("-2147483649"), RunTimeFailure);
}

TEST(NumberClampedIn, HoldsTheNumberToTheRangeAndSaysSo) {
  struct Case {
    const char* text;
    int64_t value;
    bool clamped;
  } cases[] = {{"7", 7, false}, {"255", 255, false}, {"255.5", 255, true}, {"500", 255, true},
               {"-3", 0, true}, {"-0.4", 0, false},  {"x", 0, false}};
  for (const auto& c : cases) {
    ClampedNumber n = NumberClampedIn(c.text, 0, 255);
    EXPECT_EQ(n.value, c.value) << c.text;
    EXPECT_EQ(n.clamped, c.clamped) << c.text;
  }
}

}  // namespace
}  // namespace knowloft
