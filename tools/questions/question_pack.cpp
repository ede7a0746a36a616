/*
 * Adds a question pack to the contents of a game directory and keeps the lines of the pack index;
 * it works on strings and leaves the files to the caller. A pack is parsed, its header picks the
 * category, and that file's new bytes are built and checked together with the other categories
 * before they are handed back. The order of steps matters: the header sets the category, the look
 * at the old file sets how many of its questions stay, and the building uses both. Index lines
 * have seven fields parted by bars, which later code reads back by position.
 */
#include "question_pack.h"

#include <algorithm>

#include "command_parts.h"
#include "game/game_state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/utf8_text.h"

namespace knowloft {

namespace {

// What a category is called in a header besides its file's stem.
constexpr const char* kCategoryNames[] = {"SPORTS", "ENTERTAINMENT", "HISTORY", "GENERAL",
                                          "GEOGRAPHY"};

// Cuts at the first dot; a name without one comes back whole, since substr then takes npos as its
// length.
std::string Stem(const char* file_name) {
  const std::string name = file_name;
  return name.substr(0, name.find('.'));
}

// "a | b | c": a header value must not hold the separator.
std::string Field(std::string_view value) {
  // The value becomes UTF-8 for the index, and a title such as "Rock | Pop" is stored as "Rock /
  // Pop", so the line still splits into the same fields.
  std::string field = Cp437AsUtf8(value, LowBytes::kControls);
  std::replace(field.begin(), field.end(), '|', '/');
  return field;
}

// The result has at least one field, even for an empty line, so callers may read element 0 without
// a test.
std::vector<std::string> FieldsOf(std::string_view line) {
  std::vector<std::string> fields;
  for (size_t start = 0;;) {
    const size_t bar = line.find('|', start);
    fields.push_back(Trim(line.substr(start, bar == std::string_view::npos ? bar : bar - start)));
    if (bar == std::string_view::npos) return fields;
    start = bar + 1;
  }
}

// PACKS.LST's lines, blank ones left out.
std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines = SplitTextLines(text);
  std::erase_if(lines, [](const std::string& line) { return Trim(line).empty(); });
  return lines;
}

// The questions a pack line counts: "960-979" holds 20.
size_t RangeSize(const std::string& range) {
  const size_t dash = range.find('-');
  if (dash == std::string::npos) return 0;
  // Both ends count, so 960 to 979 is 979 - 960 + 1 = 20. A backward range such as "20-10", or one
  // that starts at 0, counts as none instead of wrapping round in size_t.
  const int64_t first = NumberClampedIn(range.substr(0, dash), 0, kMaxQuestionNumber).value;
  const int64_t last = NumberClampedIn(range.substr(dash + 1), 0, kMaxQuestionNumber).value;
  return last >= first && first > 0 ? static_cast<size_t>(last - first + 1) : 0;
}

std::string MissingHeaderFields(const PackHeader& header) {
  std::vector<std::string> missing;
  if (header.title.empty()) missing.push_back("Title");
  if (header.author.empty()) missing.push_back("Author");
  if (header.licence.empty()) missing.push_back("Licence");
  if (header.category.empty()) missing.push_back("Category");
  std::string out;
  // With Title, Author and Category missing this gives "Title, Author or Category"; with two
  // missing, just "Title or Author". Language is optional and so is not among them.
  for (size_t i = 0; i < missing.size(); ++i)
    out += (i == 0 ? "" : i + 1 == missing.size() ? " or " : ", ") + missing[i];
  return out;
}

// Good for one Add: the result is moved out at the end, whether the pack is taken or refused. The
// files and the request are held by reference and must outlive the object.
class PackAdder {
 public:
  PackAdder(std::string_view pack_name, const std::vector<QuestionInput>& files,
            const PackRequest& request)
      : name_(pack_name), files_(files), request_(request) {}
  PackResult Add(std::string_view pack_text);

 private:
  PackResult Refused(const std::string& why);
  std::optional<std::string> HeaderProblem(const PackHeader& header);
  std::optional<std::string> FileProblem(const QuestionInput& file, size_t adding);
  void CrossCheck(const std::string& bytes);

  std::string name_;
  const std::vector<QuestionInput>& files_;
  const PackRequest& request_;
  PackResult out_;
  size_t kept_ = 0;  // the file's questions that stay, numbered 1 to kept_
};

// Messages gathered so far stay, and the reason follows them as the last line; the output is
// emptied so that no half-made file can be written.
PackResult PackAdder::Refused(const std::string& why) {
  out_.result.exit_code = kToolRefused;
  out_.result.output.clear();
  out_.result.messages += name_ + ": not added: " + why + "\n";
  return std::move(out_);
}

std::optional<std::string> PackAdder::HeaderProblem(const PackHeader& header) {
  // Tested first, since a pack without a header would otherwise be told that four fields are
  // missing.
  if (header.line == 0)
    return "no header: a pack begins with a block of Title:, Author:, Licence:, Language: and "
           "Category: lines";
  if (std::string missing = MissingHeaderFields(header); !missing.empty())
    return "the header has no " + missing;
  std::optional<size_t> category = PackCategory(header.category);
  if (!category)
    return "Category \"" + Field(header.category) +
           "\" is none of SPORTS, ENTMNT, HISTORY, GENERAL and GEOGRAPY (or entertainment, "
           "geography)";
  // FileProblem, CrossCheck and Add index by this, so it must be set before they run.
  out_.category = *category;
  return std::nullopt;
}

std::optional<std::string> PackAdder::FileProblem(const QuestionInput& file, size_t adding) {
  const std::string file_name = kCategories[out_.category].question_file;
  if (file.name.empty()) return "the game directory has no " + file_name;
  // Adding needs no such guard: the old questions keep their numbers, and so do the callers'
  // places.
  if (request_.replace && request_.player_records > 0 && !request_.force)
    return "PLAYERS.DAT holds " +
           Counted(static_cast<size_t>(request_.player_records), "player record") +
           ", whose places would name other questions; replace right after the monthly clear, "
           "or add --force";
  // The old contents go, so their errors do not matter. kept_ stays 0, which makes Add copy none
  // of the old records and number from 1.
  if (request_.replace) return std::nullopt;
  std::vector<QuestionFinding> findings = CheckQuestionFile(file.bytes);
  // Add copies the old records as they are and numbers on from their count, so a file with errors
  // is no base for a pack. Warnings do not stop it.
  if (HasErrors(findings))
    return file.name + " has " + Counted(CountOf(findings, Severity::kError), "error") +
           "; mend it first (knowloft-questions check)";
  kept_ = QuestionsOf(file.bytes).size();
  // With 989 questions there, a pack of 10 makes 999 and passes; with 990 it would make 1000 and
  // is refused.
  if (kept_ + adding > static_cast<size_t>(kMaxQuestionNumber))
    return file.name + " holds " + Counted(kept_, "question") + "; the pack's " +
           std::to_string(adding) + " would make " + std::to_string(kept_ + adding) +
           ", more than " + std::to_string(kMaxQuestionNumber);
  return std::nullopt;
}

// The pool as it will be, all categories present; only what concerns the
// pack's questions, or the category file as a whole, is reported.
void PackAdder::CrossCheck(const std::string& bytes) {
  std::vector<QuestionInput> inputs;
  size_t target = 0;
  for (size_t i = 0; i < files_.size(); ++i) {
    if (files_[i].name.empty()) continue;
    // Missing files are skipped, so positions in inputs can differ from category indexes: with
    // category 1 missing, category 3 stands at position 2. The filter below needs the position.
    if (i == out_.category) target = inputs.size();
    inputs.push_back(i == out_.category ? QuestionInput{files_[i].name, bytes} : files_[i]);
  }
  const auto kept = static_cast<int64_t>(kept_);
  ToolResult check = CheckedFindingsOf(
      inputs, [&](size_t input, const QuestionFinding& finding, size_t other_input) {
        // Record 0 stands for the file as a whole. With 40 questions kept, a finding at record 41
        // passes and one at 12 does not, unless it points to a pack question. The second half
        // catches repeats reported in another category's file that point back to the pack.
        return (input == target && (finding.record == 0 || finding.record > kept)) ||
               (other_input == target && finding.other_record > kept);
      });
  out_.result.messages += check.output;
  out_.result.exit_code = check.exit_code;
}

PackResult PackAdder::Add(std::string_view pack_text) {
  QuestionSource source = ParseQuestionText(pack_text, name_);
  for (const auto& error : source.errors) out_.result.messages += error + "\n";
  if (!source.errors.empty()) return Refused(Counted(source.errors.size(), "error"));
  if (std::optional<std::string> problem = HeaderProblem(source.header)) return Refused(*problem);
  if (source.questions.empty()) return Refused("the pack holds no questions");
  // Needs an entry for each category in kCategories order, with an empty name for a missing file.
  const QuestionInput& file = files_[out_.category];
  if (std::optional<std::string> problem = FileProblem(file, source.questions.size()))
    return Refused(*problem);

  // Takes the first kept_ records; what stands behind them, such as the old end marker, is
  // dropped, and a new marker is written after the pack.
  std::string bytes = file.bytes.substr(0, kept_ * kQuestionRecordLength);
  size_t number = kept_;
  for (SourceQuestion& question : source.questions) {
    // Overwrites whatever number the parser gave: after 40 kept questions the pack's first becomes
    // 41.
    question.record.number = std::to_string(++number);
    bytes += FormatQuestionRecord(question.record);
  }
  bytes += FormatQuestionRecord(QuestionRecord{});
  CrossCheck(bytes);
  // CrossCheck has set the exit code from the findings it let through, so this must follow it and
  // come before the output is filled.
  if (out_.result.exit_code != kToolSucceeded) return Refused("the check found errors");

  // With 40 kept and 20 added this is "41-60". The pack is known not to be empty here, so the
  // range cannot run backward.
  const std::string range = std::to_string(kept_ + 1) + "-" + std::to_string(number);
  const PackHeader& header = source.header;
  // The order of fields is a contract with ListGameDirectory. An empty language still takes its
  // place, which keeps the date in the seventh field.
  out_.index_line = Stem(kCategories[out_.category].question_file) + " | " + range + " | " +
                    Field(header.title) + " | " + Field(header.author) + " | " +
                    Field(header.licence) + " | " + Field(header.language) + " | " + request_.date;
  out_.result.output = std::move(bytes);
  out_.result.messages += file.name + ": " + Counted(source.questions.size(), "question") +
                          " from " + name_ + (request_.replace ? " in place of the old ones" : "") +
                          ", numbered " + std::to_string(kept_ + 1) + " to " +
                          std::to_string(number) + "; " + Counted(number, "question") + " in all\n";
  return std::move(out_);
}

}  // namespace

// The whole file name is accepted too. Only the header's value is upper-cased, so the names in
// both tables must be in capitals, and kCategoryNames must follow the order of kCategories.
std::optional<size_t> PackCategory(std::string_view category) {
  const std::string upper = ToUpper(Trim(category));
  for (size_t i = 0; i < kCategories.size(); ++i)
    if (upper == Stem(kCategories[i].question_file) || upper == kCategoryNames[i] ||
        upper == kCategories[i].question_file)
      return i;
  return std::nullopt;
}

PackResult AddQuestionPack(std::string_view pack_text, std::string_view pack_name,
                           const std::vector<QuestionInput>& files, const PackRequest& request) {
  return PackAdder(pack_name, files, request).Add(pack_text);
}

// Meant for a pack that was added: a refused result has an empty index_line and would leave a
// blank line here.
std::string IndexWithPack(std::string_view index, const PackResult& added, bool replaced) {
  const std::string stem = Stem(kCategories[added.category].question_file);
  std::string out;
  for (const auto& line : LinesOf(index))
    if (!replaced || ToUpper(FieldsOf(line)[0]) != stem) out += line + "\n";
  return out + added.index_line + "\n";
}

ToolResult ListGameDirectory(const std::vector<QuestionInput>& files, std::string_view index) {
  const std::vector<std::string> packs = LinesOf(index);
  ToolResult result;
  for (size_t i = 0; i < kCategories.size(); ++i) {
    const std::string file_name = kCategories[i].question_file;
    if (i >= files.size() || files[i].name.empty()) {
      result.output += file_name + ": missing\n";
      continue;
    }
    size_t from_packs = 0, pack_count = 0;
    // The pack figures come from the index and the total from the question file. A line without a
    // range field is not counted as a pack, though it is still listed below.
    for (const auto& line : packs)
      if (std::vector<std::string> fields = FieldsOf(line);
          ToUpper(fields[0]) == Stem(file_name.c_str()) && fields.size() > 1) {
        from_packs += RangeSize(fields[1]);
        ++pack_count;
      }
    result.output += file_name + ": " + Counted(QuestionsOf(files[i].bytes).size(), "question");
    if (pack_count > 0)
      result.output +=
          ", " + std::to_string(from_packs) + " of them from " + Counted(pack_count, "pack");
    result.output += "\n";
  }
  result.output += packs.empty() ? "No packs added.\n" : "Packs added:\n";
  for (const auto& line : packs) {
    std::vector<std::string> f = FieldsOf(line);
    // A short line gets empty fields, so the reads up to f[6] stay within the vector.
    f.resize(7);
    result.output += "  " + f[0] + " " + f[1] + ": \"" + f[2] + "\" by " + f[3] + " (" + f[4] +
                     (f[5].empty() ? "" : ", " + f[5]) + "), added " + f[6] + "\n";
  }
  return result;
}

}  // namespace knowloft
