/*
 * Cuts the bytes of a question file into records and collects what is wrong with them as findings,
 * which can then be worded as report lines. CheckQuestionFile builds a Checker, whose constructor
 * parses the records and locates the first end marker; Findings then runs the checks, which append
 * to one shared list, and sorts it by record. Field and duplicate checks cover the questions on
 * both sides of the end marker, while number and gap checks stop at it. Record positions count
 * from 1, so loops over the vector convert from its 0-based index.
 */
#include "question_check.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "game/question_record.h"
#include "platform/text.h"

namespace knowloft {

namespace {

// Indexed like a record's answers and like the result of RightChoice: 0 is A, 3 is D.
const char* const kAnswerNames[4] = {"A", "B", "C", "D"};

// Finds problems in the whole records of one file, kept in file order.
class Checker {
 public:
  explicit Checker(std::string_view bytes);
  std::vector<QuestionFinding> Findings();

 private:
  void Add(Severity severity, int64_t record, std::string problem, int64_t other = 0,
           std::string role = {});
  void CheckSize();
  void CheckFields(int64_t index, const QuestionRecord& record);
  void CheckRightLetter(int64_t index, const QuestionRecord& record);
  void CheckControlCharacters(int64_t index, const QuestionRecord& record);
  void CheckDuplicateTexts();
  void CheckNumbers();
  std::optional<int> ReachableNumber(int64_t index, const QuestionRecord& record);
  void CheckGaps(const std::map<int, int64_t>& first_record_of);
  void CheckEndMarker();

  // A view, not a copy: the caller's bytes must outlive the Checker, since CheckSize reads them
  // again after construction.
  std::string_view bytes_;
  std::vector<QuestionRecord> records_;  // records_[i] is record i + 1
  int64_t end_marker_ = 0;               // the first blank-numbered record, 0 when none
  std::vector<QuestionFinding> findings_;
};

Checker::Checker(std::string_view bytes) : bytes_(bytes) {
  // Takes whole records only; a shorter tail is left out here, and CheckSize reports it from the
  // remainder.
  for (size_t at = 0; at + kQuestionRecordLength <= bytes.size(); at += kQuestionRecordLength)
    records_.push_back(ParseQuestionRecord(bytes.substr(at, kQuestionRecordLength)));
  for (size_t i = 0; i < records_.size() && end_marker_ == 0; ++i)
    if (IsEndMarker(records_[i])) end_marker_ = static_cast<int64_t>(i) + 1;
}

// Good for one call per Checker, because the list is moved out at the end.
std::vector<QuestionFinding> Checker::Findings() {
  CheckSize();
  for (size_t i = 0; i < records_.size(); ++i)
    if (!IsEndMarker(records_[i])) CheckFields(static_cast<int64_t>(i) + 1, records_[i]);
  CheckDuplicateTexts();
  CheckNumbers();
  CheckEndMarker();
  // The sort is stable, so findings on the same record keep the order of the checks above.
  std::stable_sort(findings_.begin(), findings_.end(),
                   [](const auto& a, const auto& b) { return a.record < b.record; });
  return std::move(findings_);
}

void Checker::Add(Severity severity, int64_t record, std::string problem, int64_t other,
                  std::string role) {
  findings_.push_back({.severity = severity,
                       .record = record,
                       .problem = std::move(problem),
                       .other_record = other,
                       .other_role = std::move(role)});
}

void Checker::CheckSize() {
  const size_t partial = bytes_.size() % kQuestionRecordLength;
  if (bytes_.empty()) Add(Severity::kError, 0, "the file is empty");
  // With 3 whole records before it, the tail is reported as record 4. A file shorter than one
  // record gets this finding and the one below, that it holds no questions.
  if (partial != 0)
    Add(Severity::kError, static_cast<int64_t>(records_.size()) + 1,
        "cut short: " + std::to_string(partial) + " of " + std::to_string(kQuestionRecordLength) +
            " bytes (the game ignores it)");
  bool any_question =
      std::any_of(records_.begin(), records_.end(), [](const auto& r) { return !IsEndMarker(r); });
  if (!bytes_.empty() && !any_question) Add(Severity::kError, 0, "the file holds no questions");
}

void Checker::CheckFields(int64_t index, const QuestionRecord& record) {
  // The game shows the text trimmed of blanks at both ends.
  const std::string text = Trim(record.text);
  if (text.size() > static_cast<size_t>(kMaxQuestionTextLength))
    Add(Severity::kError, index,
        "question text is " + std::to_string(text.size()) +
            " characters: drawn from column 2 it runs past column 80 and wraps onto the next "
            "row (at most " +
            std::to_string(kMaxQuestionTextLength) + " fit)");
  if (text.empty()) Add(Severity::kError, index, "question text is empty");
  // An empty choice alone is a warning. When it is also the right one, CheckRightLetter adds an
  // error for the same record.
  for (int i = 0; i < 4; ++i)
    if (Trim(record.answers[i]).empty())
      Add(Severity::kWarning, index, std::string("answer ") + kAnswerNames[i] + " is empty");
  CheckRightLetter(index, record);
  CheckControlCharacters(index, record);
}

void Checker::CheckRightLetter(int64_t index, const QuestionRecord& record) {
  // The field is judged untrimmed; Trim below only picks the wording, so that a blank field is
  // called missing rather than quoted.
  const std::optional<int> right = RightChoice(record.right);
  if (!right) {
    std::string what = Trim(record.right).empty()
                           ? "no right answer letter"
                           : "right answer \"" + record.right + "\" is not A to D";
    Add(Severity::kError, index, what + ": every answer counts as wrong");
    return;
  }
  if (Trim(record.answers[*right]).empty())
    Add(Severity::kError, index,
        std::string("the right answer, ") + kAnswerNames[*right] + ", is empty");
}

// Zero-filled fields from other editors end up on the caller's screen:
// the game trims blanks only.
void Checker::CheckControlCharacters(int64_t index, const QuestionRecord& record) {
  const std::string fields = record.number + record.text + record.answers[0] + record.answers[1] +
                             record.answers[2] + record.answers[3] + record.right;
  auto bad = std::find_if(fields.begin(), fields.end(), [](char c) {
    // Where char is signed, bytes from 128 up are negative and would count as below 32 without
    // this cast.
    unsigned char byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127;
  });
  if (bad == fields.end()) return;
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(*bad));
  // One finding per record, naming the first such byte in the order the fields were joined.
  Add(Severity::kWarning, index, std::string("holds control character ") + hex);
}

void Checker::CheckDuplicateTexts() {
  std::map<std::string, int64_t> first_with_text;
  for (size_t i = 0; i < records_.size(); ++i) {
    if (IsEndMarker(records_[i])) continue;
    const std::string text = ToUpper(Trim(records_[i].text));
    // CheckFields has already reported empty texts; without this skip they would also count as
    // duplicates of each other.
    if (text.empty()) continue;
    const int64_t index = static_cast<int64_t>(i) + 1;
    // emplace keeps the earlier entry, so if records 2, 5 and 9 share a text, both 5 and 9 point
    // back to 2.
    auto [at, inserted] = first_with_text.emplace(text, index);
    if (!inserted) Add(Severity::kWarning, index, "same question text", at->second, "as");
  }
}

// Only the records before the end marker take part: the game stops its
// search for the next question there.
void Checker::CheckNumbers() {
  std::map<int, int64_t> first_record_of;
  // The marker's 1-based position less one is its 0-based index, used as an exclusive bound: with
  // the marker at record 4, indexes 0 to 2 are checked.
  const size_t reachable_end = end_marker_ == 0 ? records_.size() : end_marker_ - 1;
  for (size_t i = 0; i < reachable_end; ++i) {
    const int64_t index = static_cast<int64_t>(i) + 1;
    std::optional<int> number = ReachableNumber(index, records_[i]);
    if (!number) continue;
    auto [at, inserted] = first_record_of.emplace(*number, index);
    if (!inserted)
      Add(Severity::kError, index, "question " + std::to_string(*number) + " again: never asked",
          at->second, "first at");
  }
  CheckGaps(first_record_of);
}

// The game finds the next question by comparing the number field, trimmed,
// with the decimal text of the number it wants.
std::optional<int> Checker::ReachableNumber(int64_t index, const QuestionRecord& record) {
  const std::string number = Trim(record.number);
  std::optional<int> value = QuestionNumberValue(number);
  if (!value) {
    Add(Severity::kError, index,
        "number \"" + number + "\" is not a question number (1 to 999): never asked");
  } else if (std::to_string(*value) != number) {
    Add(Severity::kError, index,
        "number \"" + number + "\" never matches: the game compares numbers as text, so write \"" +
            std::to_string(*value) + "\"");
    // A number the game cannot match must not fill a gap or claim its place: "007" has the value
    // 7, but its text differs from "7", so question 7 still counts as absent.
    value.reset();
  }
  return value;
}

void Checker::CheckGaps(const std::map<int, int64_t>& first_record_of) {
  // Finds the lowest unused number. With 1, 2, 3, 5, 6 and 9 present it stops at 4; the 3
  // questions numbered 5 to 9 are then reported once, at the record holding 5.
  int missing = 1;
  while (first_record_of.count(missing)) ++missing;
  auto beyond = first_record_of.upper_bound(missing);
  // Numbers that run from 1 without a hole end here, as does an empty map.
  if (beyond == first_record_of.end()) return;
  const int count = static_cast<int>(std::distance(beyond, first_record_of.end()));
  const int highest = first_record_of.rbegin()->first;
  std::string which = count == 1 ? "question " + std::to_string(beyond->first) + " is"
                                 : "the " + std::to_string(count) + " questions numbered " +
                                       std::to_string(beyond->first) + " to " +
                                       std::to_string(highest) + " are";
  Add(Severity::kError, beyond->second,
      "no question " + std::to_string(missing) + ", so " + which + " never reached");
}

void Checker::CheckEndMarker() {
  if (end_marker_ == 0) {
    // With no whole records CheckSize has already reported the file, so the warning would add
    // nothing.
    if (!records_.empty())
      Add(Severity::kWarning, 0,
          "no end marker (a record with a blank number): after the last question the category "
          "starts again at 1 and callers never see it finished");
    return;
  }
  int64_t first_after = 0, count = 0;
  // The marker's 1-based position is also the 0-based index of the record after it. Further end
  // markers are skipped, and one finding at the first stray question carries the count for all.
  for (size_t i = end_marker_; i < records_.size(); ++i) {
    if (IsEndMarker(records_[i])) continue;
    if (first_after == 0) first_after = static_cast<int64_t>(i) + 1;
    ++count;
  }
  if (count > 0)
    Add(Severity::kError, first_after,
        std::to_string(count) + (count == 1 ? " question comes" : " questions come") +
            " after the end marker: never reached",
        end_marker_, "end marker at");
}

}  // namespace

std::vector<QuestionFinding> CheckQuestionFile(std::string_view bytes) {
  return Checker(bytes).Findings();
}

// False for an empty list and for one that holds only warnings.
bool HasErrors(const std::vector<QuestionFinding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const auto& f) { return f.severity == Severity::kError; });
}

std::string RecordName(int64_t record) { return "record " + std::to_string(record); }

std::string DescribeFinding(const QuestionFinding& finding, std::string_view file_name,
                            const RecordNamer& name) {
  std::string out(file_name);
  // Record 0 means the whole file, so the namer is not called for it.
  if (finding.record != 0) out += " " + name(finding.record);
  out += finding.severity == Severity::kWarning ? ": warning: " : ": ";
  out += finding.problem;
  // other_place is used only when other_record is nonzero, so a finding about another file must
  // set both.
  if (finding.other_record != 0)
    out += " (" + finding.other_role + " " +
           (finding.other_place.empty() ? name(finding.other_record) : finding.other_place) + ")";
  return out;
}

std::optional<int> QuestionNumberValue(std::string_view text) {
  // The length and digit tests come before std::stoi, which therefore cannot throw or overflow,
  // and they refuse signs and blanks. "012" gives 12, while "000" passes here and is refused below
  // as less than 1.
  if (text.empty() || text.size() > 3 ||
      text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  int value = std::stoi(std::string(text));
  if (value < 1) return std::nullopt;
  return value;
}

bool IsRightLetter(std::string_view text) {
  // The size test must come first, as indexing the first character needs a nonempty text.
  return text.size() == 1 &&
         std::string_view("ABCD").find(ToUpper(text)[0]) != std::string_view::npos;
}

std::optional<int> RightChoice(std::string_view text) {
  if (!IsRightLetter(text)) return std::nullopt;
  // Upper-casing first lets "c" give 2, the same as "C".
  return ToUpper(text)[0] - 'A';
}

}  // namespace knowloft
