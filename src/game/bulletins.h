// The two bulletins the BBS shows for the top-ten list: a plain one and one
// with ANSI colours, 14 lines each. The layouts are pure functions of the
// list; WriteBulletins replaces both bulletins and the score file whole, so
// a BBS reading a bulletin meanwhile sees the old file or the new one.
#pragma once

#include <string>
#include <string_view>

#include "core/door.h"
#include "game/top_ten.h"

namespace knowloft {

// Longest name a bulletin shows: the item text of every place then ends
// before column 57, where the plain bulletin's score field starts, and the
// ANSI bulletin's cursor move to its score stays positive.
inline constexpr size_t kBulletinNameWidth = 42;

struct BulletinHeading {
  std::string title;      // ProgramName + " Top Ten Scores"
  std::string date_line;  // "Last updated on mm-dd-yyyy at hh:mm"
};

// The heading for now (the clock is read once).
BulletinHeading MakeBulletinHeading(Door& door);

// The file texts, lines ended by CR LF. Names are cut to kBulletinNameWidth
// and control bytes in them become blanks, so no caller's name can carry
// terminal sequences to the callers who read the bulletins.
std::string PlainBulletinText(const BulletinHeading& heading, const TopTenList& list);
std::string AnsiBulletinText(const BulletinHeading& heading, const TopTenList& list);

// Pieces of the two layouts, shared with the other bulletins the game
// writes so that they look like this one: a text centred on the 80 columns,
// the rules under the heading and at the end, a place's line of the plain
// bulletin (item text from column 11, or 10 for place 10, score in columns
// 57 to 66) and the colour the ANSI bulletin gives a place.
std::string CentredLine(const std::string& text);
std::string PlainRule();
std::string AnsiRule();
std::string PlainPlaceLine(int place, const TopTenEntry& entry);
std::string AnsiPlaceColour(int place);
// ESC "[" colours "m".
std::string Sgr(std::string_view colours);
inline constexpr std::string_view kAnsiTitleColours = "1;37;40";
inline constexpr std::string_view kAnsiDateColours = "1;32;40";

// The ANSI bulletin's name: a "G" at the end of the stem (the stem's eighth
// character when it has eight), directory kept. KNLFT1.BLT: KNLFT1G.BLT.
std::string GraphicsBulletinName(std::string_view bulletin_file_name);

// Replaces the plain bulletin, the ANSI bulletin and the score file, in
// that order, so a bulletin that cannot be written leaves the score file
// untouched. Run under the score file's lock (UpdateTopTen holds it). An
// empty bulletin name, or one whose ANSI name is the same file, is the
// failure Bad File Name.
void WriteBulletins(Door& door, const TopTen& top_ten);

}  // namespace knowloft
