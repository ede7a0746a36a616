/*
 * Lays out the top-ten list as a plain and an ANSI bulletin and replaces the files that hold them.
 * PlainLines and AnsiLines build the same sequence of title, date, rule, places and rule; the
 * plain one aligns with blanks, the ANSI one with cursor moves. WriteBulletins settles both names
 * first, makes one heading for both texts, and then writes the files.
 */
#include "game/bulletins.h"

#include <algorithm>

#include "game/terminal_safe.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

namespace knowloft {

namespace {

constexpr int kScreenWidth = 80;
constexpr size_t kRuleLength = 79;
constexpr size_t kScoreWidth = 10;
constexpr size_t kPlainScoreColumn = 57;
constexpr int kAnsiScoreColumn = 61;
constexpr char kDoubleLine = static_cast<char>(205);

const std::string kEsc = "\x1b";

std::string Blanks(size_t count) { return std::string(count, ' '); }

// Blanks that centre `text` on the 80 columns.
size_t CentringOf(const std::string& text) {
  // Sizes are unsigned, so the comparison must come before the subtraction: a text longer than 80
  // would otherwise wrap to a huge count. A text of 20 characters gets 30 blanks.
  return text.size() < static_cast<size_t>(kScreenWidth) ? (kScreenWidth - text.size()) / 2 : 0;
}

std::string ShownName(const std::string& name) {
  return BlankControlBytes(name.substr(0, kBulletinNameWidth));
}

// " 1. name" .. " 10. name": the full stops of all places line up.
std::string ItemText(int place, const std::string& name) {
  return " " + std::to_string(place) + ". " + ShownName(name);
}

// Blanks before the item text: place 10 starts a column earlier.
size_t ItemIndent(int place) { return place == kTopTenPlaces ? 9 : 10; }

std::string ScoreField(int32_t score) {
  std::string digits = std::to_string(score);
  // Scores are aligned right in 10 characters. The lowest int32_t takes 11, and the min keeps the
  // unsigned subtraction from wrapping; such a score is printed whole.
  return Blanks(kScoreWidth - std::min(kScoreWidth, digits.size())) + digits;
}

std::string CursorRight(long long columns) { return kEsc + "[" + std::to_string(columns) + "C"; }

std::string AnsiPlaceLine(int place, const TopTenEntry& entry) {
  const std::string colour = AnsiPlaceColour(place);
  const long long move = static_cast<long long>(ItemIndent(place)) + 1;
  const std::string item = ItemText(place, entry.name);
  // The gap is what remains up to column 60, so that the score starts in column 61. For place 1
  // with a 42-character name, the move is 11 and the item 46, leaving 3. A wider name limit or
  // indent uses up this margin.
  const long long gap = kAnsiScoreColumn - 1 - move - static_cast<long long>(item.size());
  return colour + CursorRight(move) + item + colour + CursorRight(gap) + ScoreField(entry.score);
}

std::vector<std::string> PlainLines(const BulletinHeading& heading, const TopTenList& list) {
  const std::string rule = PlainRule();
  std::vector<std::string> lines{CentredLine(heading.title), CentredLine(heading.date_line), rule};
  for (int place = 1; place <= kTopTenPlaces; ++place)
    lines.push_back(PlainPlaceLine(place, list[place - 1]));
  lines.push_back(rule);
  return lines;
}

std::vector<std::string> AnsiLines(const BulletinHeading& heading, const TopTenList& list) {
  const std::string rule = AnsiRule();
  std::vector<std::string> lines{
      Sgr(kAnsiTitleColours) + CursorRight(CentringOf(heading.title)) + heading.title,
      Sgr(kAnsiDateColours) + CursorRight(CentringOf(heading.date_line)) + heading.date_line, rule};
  for (int place = 1; place <= kTopTenPlaces; ++place)
    lines.push_back(AnsiPlaceLine(place, list[place - 1]));
  lines.push_back(rule);
  return lines;
}

}  // namespace

std::string Sgr(std::string_view colours) { return kEsc + "[" + std::string(colours) + "m"; }

std::string CentredLine(const std::string& text) { return Blanks(CentringOf(text)) + text; }

std::string PlainRule() { return std::string(kRuleLength, '='); }

std::string AnsiRule() { return Sgr("1;33;40") + std::string(kRuleLength, kDoubleLine); }

std::string PlainPlaceLine(int place, const TopTenEntry& entry) {
  std::string item = Blanks(ItemIndent(place)) + ItemText(place, entry.name);
  // The longest item fills the padding exactly: 10 blanks, 4 characters of number and a
  // 42-character name make 56, so the score still starts in column 57.
  return PadRight(item, kPlainScoreColumn - 1) + ScoreField(entry.score);
}

std::string AnsiPlaceColour(int place) { return Sgr(place == 1 ? "1;31;40" : "1;36;40"); }

BulletinHeading MakeBulletinHeading(Door& door) {
  Clock& clock = door.platform.clock;
  return {door.program.ProgramName + " Top Ten Scores",
          "Last updated on " + DateText(clock) + " at " + HoursAndMinutesText(clock)};
}

std::string PlainBulletinText(const BulletinHeading& heading, const TopTenList& list) {
  return JoinCrLf(PlainLines(heading, list));
}

std::string AnsiBulletinText(const BulletinHeading& heading, const TopTenList& list) {
  return JoinCrLf(AnsiLines(heading, list));
}

std::string GraphicsBulletinName(std::string_view bulletin_file_name) {
  // Splitting off the directory first keeps a dot in a directory name from being taken for the
  // start of the extension.
  size_t split = bulletin_file_name.find_last_of("\\/");
  size_t file_start = split == std::string_view::npos ? 0 : split + 1;
  std::string directory(bulletin_file_name.substr(0, file_start));
  std::string file(bulletin_file_name.substr(file_start));
  // An eight-character stem gives up its last character to stay at eight: BULLETIN.BLT becomes
  // BULLETIG.BLT. Without a dot, at most seven characters are kept before the "G". A stem whose
  // eighth character is already "G" comes back unchanged.
  size_t dot = file.find('.');
  if (dot == 8)
    file[7] = 'G';
  else if (dot != std::string::npos)
    file.insert(dot, "G");
  else
    file = file.substr(0, 7) + "G";
  return directory + file;
}

void WriteBulletins(Door& door, const TopTen& top_ten) {
  const std::string plain_name = Trim(top_ten.BulletinFileName);
  const std::string ansi_name = GraphicsBulletinName(plain_name);
  // Checked before a file is touched. An empty plain name needs its own test because its ANSI name
  // is "G", which differs. Case is ignored in the comparison, since DOS and Windows would open the
  // same file for both spellings.
  if (plain_name.empty() || ToUpper(plain_name) == ToUpper(ansi_name))
    ThrowFailure(kBadFileName, 0, "no usable bulletin name: " + top_ten.BulletinFileName);
  const BulletinHeading heading = MakeBulletinHeading(door);
  ReplaceFile(plain_name, PlainBulletinText(heading, top_ten.list));
  ReplaceFile(ansi_name, AnsiBulletinText(heading, top_ten.list));
  ReplaceFile(ScoreFileName(door), ScoreFileText(top_ten));
}

}  // namespace knowloft
