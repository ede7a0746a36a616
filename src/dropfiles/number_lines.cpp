/*
 * Clamped numbers leave a note in SaturatedLines when they are read, and UsedNumberText looks for
 * that note when the line is written. KeepLine and KeptLine carry whole lines across the call in
 * the same way through KeptLines. Both maps sit in the caller record and are keyed by line number
 * alone, so they can describe only one file at a time.
 */
#include "dropfiles/number_lines.h"

#include <algorithm>
#include <limits>

#include "platform/text.h"

namespace knowloft {

namespace {

template <typename Field>
Field UsedNumber(CallerRecord& c, const DropLines& lines, int n) {
  const std::string& text = lines.Text(n);
  ClampedNumber number =
      NumberClampedIn(text, std::numeric_limits<Field>::min(), std::numeric_limits<Field>::max());
  // A line number read again with a number that fits must drop the older note, or its text could
  // still go back.
  if (number.clamped)
    c.SaturatedLines[n] = {text, number.value};
  else
    c.SaturatedLines.erase(n);
  return static_cast<Field>(number.value);
}

template <typename Field>
Field Saturated(std::string_view text) {
  return static_cast<Field>(
      NumberClampedIn(text, std::numeric_limits<Field>::min(), std::numeric_limits<Field>::max())
          .value);
}

}  // namespace

int16_t UsedInt16(CallerRecord& c, const DropLines& lines, int n) {
  return UsedNumber<int16_t>(c, lines, n);
}

int32_t UsedInt32(CallerRecord& c, const DropLines& lines, int n) {
  return UsedNumber<int32_t>(c, lines, n);
}

std::string UsedNumberText(const CallerRecord& c, int n, int64_t value) {
  auto held = c.SaturatedLines.find(n);
  // "4294967295" held at 32767 goes back as read while the value is 32767; at 32760 the line
  // becomes "32760".
  if (held != c.SaturatedLines.end() && held->second.value == value) return held->second.text;
  return std::to_string(value);
}

int16_t SaturatedInt16(std::string_view text) { return Saturated<int16_t>(text); }

int32_t SaturatedInt32(std::string_view text) { return Saturated<int32_t>(text); }

int16_t MinutesOfSeconds(std::string_view text) {
  // Cut, not rounded: 59.9 seconds are no minute.
  const int32_t seconds = SaturatedInt32(text.substr(0, text.find('.')));
  // "2225.78" is cut to 2225 and gives 37. A negative count gives 0, and 2147483647 gives
  // 35791394, which is clamped before the cast.
  return static_cast<int16_t>(std::clamp(seconds / 60, 0, 32767));
}

void KeepLine(CallerRecord& c, const DropLines& lines, int n) { c.KeptLines[n] = lines.Text(n); }

std::string KeptLine(const CallerRecord& c, int n) {
  auto kept = c.KeptLines.find(n);
  return kept == c.KeptLines.end() ? "" : kept->second;
}

std::string KeptNumberLine(const CallerRecord& c, int n) {
  std::string kept = KeptLine(c, n);
  return kept.empty() ? "0" : kept;
}

void ForgetKeptLines(CallerRecord& c) {
  c.KeptLines.clear();
  c.SaturatedLines.clear();
}

}  // namespace knowloft
