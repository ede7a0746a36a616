// Text helpers shared by every layer: blanks-only trimming, ASCII case, and
// reading numbers out of text the way the drop files and the game's own
// files expect.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace knowloft {

// Removes leading and trailing blanks (blanks only, not tabs or NULs).
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
// ASCII letters only; other bytes unchanged.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// The leading decimal number of a text: leading blanks skipped, optional
// sign, digits with an optional fraction; 0 when the text does not start
// with a number.
double LeadingNumber(std::string_view text);
// LeadingNumber rounded to the nearest integer (halves to even); a value
// outside [min, max] throws the Overflow failure with `location`.
int64_t NumberIn(std::string_view text, int64_t min, int64_t max, int location = 0);
int16_t Int16In(std::string_view text, int location = 0);
int32_t Int32In(std::string_view text, int location = 0);

// LeadingNumber rounded as NumberIn does, held within [min, max]; `clamped`
// tells that the text's number lay outside.
struct ClampedNumber {
  int64_t value;
  bool clamped;
};
ClampedNumber NumberClampedIn(std::string_view text, int64_t min, int64_t max);

// The text cut to `width` or padded with blanks on the right.
std::string PadRight(std::string_view text, size_t width);

}  // namespace knowloft
