/*
 * Reads the door-server file line by line into boards. ParseBoardLine sees the boards read so far,
 * to catch a repeated tag, and returns either a board or the text of its fault. The first fault
 * ends the reading and empties the list, so a result holds either every board or a fault. A text
 * without board lines gives neither.
 */
#include "board_file.h"

#include <sstream>
#include <variant>

#include "platform/text.h"

namespace knowloft::rlogin {

namespace {

// Letters and digits only also keeps "]" out of a tag, so the first "]" of a "[TAG]alias" opening
// always ends the tag.
bool IsTag(std::string_view tag) {
  if (tag.empty() || tag.size() > static_cast<size_t>(kLongestTag)) return false;
  for (char c : tag)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// The board on one line, or the fault that keeps it out.
std::variant<Board, std::string> ParseBoardLine(const std::vector<std::string>& words,
                                                const std::vector<Board>& earlier) {
  if (words.size() < 3) return "a board needs a tag, a form and its addresses";
  Board board;
  if (!IsTag(words[0])) return "the tag '" + words[0] + "' is not 1 to 8 letters and digits";
  // Raised before the comparison, so "abc" after "ABC" is a repeated tag.
  board.tag = ToUpper(words[0]);
  for (const Board& other : earlier)
    if (other.tag == board.tag) return "the tag " + board.tag + " is given twice";
  std::optional<BoardForm> form = ParseBoardForm(words[1]);
  if (!form) return "the form '" + words[1] + "' is none of tag-prefix, synchronet, standard";
  board.form = *form;
  // The line was split at blanks, so the list must have none around its commas. One bad item
  // refuses the whole line, and a comma at the end adds no item.
  std::istringstream list(words[2]);
  for (std::string item; std::getline(list, item, ',');) {
    std::optional<Network> network = ParseNetwork(item);
    if (!network) return "'" + item + "' is not an address or a network";
    board.addresses.push_back(*network);
  }
  bool wants_secret = board.form != BoardForm::kTagPrefix;
  // The count must be exact: a word too many is a fault as well, not ignored.
  if (wants_secret && words.size() != 4)
    return "the form " + words[1] + " needs the secret's hash (knowloft-rlogin-session hash)";
  if (!wants_secret && words.size() != 3) return "the form tag-prefix takes no secret";
  if (wants_secret) {
    // Only the start of the hash is looked at, enough to catch a secret written in plain; the
    // fault text does not repeat the word.
    if (!words[3].starts_with("$argon2"))
      return "the secret is not a hash made by knowloft-rlogin-session hash";
    board.secret_hash = words[3];
  }
  return board;
}

}  // namespace

// One matching network is enough; an empty list allows no address.
bool Board::Allows(const NetAddress& address) const {
  for (const Network& network : addresses)
    if (network.Contains(address)) return true;
  return false;
}

std::optional<BoardForm> ParseBoardForm(std::string_view name) {
  if (name == "tag-prefix") return BoardForm::kTagPrefix;
  if (name == "synchronet") return BoardForm::kSynchronet;
  if (name == "standard") return BoardForm::kStandard;
  return std::nullopt;
}

BoardFile ParseBoardFile(std::string_view text) {
  BoardFile file;
  std::istringstream lines{std::string(text)};
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    // Counted before blank and comment lines are skipped, so a fault names the line an editor
    // shows.
    ++number;
    // A "#" cuts the line even inside a word; without one, find gives npos and the line stays
    // whole.
    line = line.substr(0, line.find('#'));
    std::istringstream split(line);
    std::vector<std::string> words;
    for (std::string word; split >> word;) words.push_back(word);
    if (words.empty()) continue;
    std::variant<Board, std::string> parsed = ParseBoardLine(words, file.boards);
    if (const std::string* fault = std::get_if<std::string>(&parsed)) {
      file.fault = "line " + std::to_string(number) + ": " + *fault;
      // Boards read before the fault go too, so a half-read file admits nobody.
      file.boards.clear();
      return file;
    }
    file.boards.push_back(std::get<Board>(std::move(parsed)));
  }
  return file;
}

}  // namespace knowloft::rlogin
