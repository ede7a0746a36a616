/*
 * Trims, changes case, pads and reads numbers, giving back new values and leaving the input alone.
 * The number readers share one path: LeadingNumber picks out the decimal text, RoundedNumber
 * rounds it and Outside tests the range. NumberIn then throws for a value outside, while
 * NumberClampedIn returns the nearer limit.
 */
#include "platform/text.h"

#include <cmath>
#include <cstdlib>

#include "platform/failure.h"

namespace knowloft {

std::string Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

std::string TrimLeft(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? "" : std::string(text.substr(start));
}

std::string TrimRight(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? "" : std::string(text.substr(0, end + 1));
}

std::string ToUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

double LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // Only a sign, digits and one point are copied for strtod, so exponents and hex are not taken:
  // "1e5" reads as 1, " -12.5x" as -12.5.
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    number += text[i++];
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      number += text[i++];
      digits = true;
    }
  }
  // A lone "-" or "." has no digit and gives 0, while ".5" and "5." count as numbers.
  if (!digits) return 0;
  return std::strtod(number.c_str(), nullptr);
}

namespace {

double RoundedNumber(std::string_view text) {
  return std::nearbyint(LeadingNumber(text));  // default mode: halves to even
}

bool Outside(double value, int64_t min, int64_t max) {
  return value < static_cast<double>(min) || value > static_cast<double>(max);
}

}  // namespace

int64_t NumberIn(std::string_view text, int64_t min, int64_t max, int location) {
  // Rounding comes before the range check: for Int16In "32767.4" fits, but "32767.5" becomes 32768
  // and is out of range.
  double rounded = RoundedNumber(text);
  if (Outside(rounded, min, max))
    ThrowFailure(kOverflow, location, "number out of range: " + std::string(text));
  return static_cast<int64_t>(rounded);
}

ClampedNumber NumberClampedIn(std::string_view text, int64_t min, int64_t max) {
  double rounded = RoundedNumber(text);
  if (!Outside(rounded, min, max)) return {static_cast<int64_t>(rounded), false};
  // With limits 0 and 100, "250" gives 100 and true; "100.4" has already rounded to 100 and is not
  // marked.
  return {rounded < static_cast<double>(min) ? min : max, true};
}

int16_t Int16In(std::string_view text, int location) {
  return static_cast<int16_t>(NumberIn(text, INT16_MIN, INT16_MAX, location));
}

int32_t Int32In(std::string_view text, int location) {
  return static_cast<int32_t>(NumberIn(text, INT32_MIN, INT32_MAX, location));
}

std::string PadRight(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

}  // namespace knowloft
