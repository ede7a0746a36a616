/*
 * Checks question files and text sources together and turns the findings into a printed report and
 * an exit code. Each input is first checked alone and reduced to a common form, with its questions
 * set out for comparison. Then all inputs are compared as one pool, and what that finds is filed
 * under the input concerned. Only after this are the findings sorted and described, so that both
 * kinds appear together in record order.
 */
#include <algorithm>

#include "command_parts.h"
#include "platform/text.h"
#include "question_commands.h"
#include "question_pool.h"

namespace knowloft {

namespace {

// One input as checked: what it shows alone and what it brings to the pool.
struct CheckedFile {
  std::string name;
  std::vector<std::string> source_errors{};
  std::vector<QuestionFinding> findings{};
  // Turns a record number into the place shown to the reader: the record by default, lines for a
  // text source.
  RecordNamer name_of = RecordName;
  size_t questions = 0;
  PoolFile pool{};
};

bool IsTextSource(std::string_view name) {
  return name.size() >= 4 && ToUpper(name.substr(name.size() - 4)) == ".TXT";
}

// Callers meet the questions by number; numbers the game never asks sort last.
void SortByNumber(PoolFile& pool) {
  // A number that cannot be read gets a value one past the greatest, and the stable sort keeps
  // such questions in file order among themselves.
  auto order = [](const PoolQuestion& q) {
    return QuestionNumberValue(Trim(q.question.number)).value_or(kMaxQuestionNumber + 1);
  };
  std::stable_sort(pool.questions.begin(), pool.questions.end(),
                   [&](const auto& a, const auto& b) { return order(a) < order(b); });
}

CheckedFile CheckSourceInput(const QuestionInput& input) {
  CheckedSource checked = CheckSource(input.bytes, input.name);
  CheckedFile file{.name = input.name,
                   .source_errors = checked.source.errors,
                   .findings = std::move(checked.findings),
                   .name_of = SourceLines(checked.source),
                   .questions = checked.source.questions.size()};
  for (size_t i = 0; i < checked.source.questions.size(); ++i) {
    const SourceQuestion& q = checked.source.questions[i];
    // The index counts from 1 and is fixed before the pool is sorted, so a finding still points at
    // the place in the input. Zero is left free to mean no record, as AddPoolFindings tests it.
    file.pool.questions.push_back({static_cast<int64_t>(i) + 1, q.record, q.topic});
  }
  return file;
}

CheckedFile CheckFileInput(const QuestionInput& input) {
  CheckedFile file{.name = input.name, .findings = CheckQuestionFile(input.bytes)};
  const std::string_view bytes = input.bytes;
  // A cut-off record at the end is not put in the pool; CheckQuestionFile is given all the bytes,
  // tail included.
  for (size_t at = 0; at + kQuestionRecordLength <= bytes.size(); at += kQuestionRecordLength) {
    QuestionRecord record = ParseQuestionRecord(bytes.substr(at, kQuestionRecordLength));
    // End markers are counted though they are left out of the pool: with a marker as record 3, the
    // record after it is still 4.
    const int64_t index = static_cast<int64_t>(at / kQuestionRecordLength) + 1;
    if (!IsEndMarker(record)) file.pool.questions.push_back({index, std::move(record), {}});
  }
  file.questions = file.pool.questions.size();
  return file;
}

// Pool findings join the findings of the file they are reported in.
void AddPoolFindings(std::vector<CheckedFile>& files, const FindingFilter& keep) {
  // Pools stand in the same order as `files`, because the findings' file numbers are used to index
  // `files`.
  std::vector<PoolFile> pools;
  for (auto& file : files) {
    SortByNumber(file.pool);
    pools.push_back(file.pool);
  }
  for (auto& found : CheckQuestionPool(pools)) {
    if (keep && !keep(found.file, found.finding, found.other_file)) continue;
    // A place in another file needs that file's name and its own way of naming records, since a
    // text source and a question file may be compared here.
    if (found.other_file != found.file && found.finding.other_record != 0) {
      const CheckedFile& other = files[found.other_file];
      found.finding.other_place = other.name + " " + other.name_of(found.finding.other_record);
    }
    files[found.file].findings.push_back(std::move(found.finding));
  }
}

struct Tally {
  size_t questions = 0, errors = 0, warnings = 0;

  std::string Line(const std::string& what) const {
    return what + ": " + Counted(questions, "question") + ", " + Counted(errors, "error") + ", " +
           Counted(warnings, "warning") + "\n";
  }
};

std::string Report(CheckedFile& file, Tally& total) {
  // Being stable, the sort leaves a file's own findings ahead of the pool's for the same record,
  // as the pool's were appended later.
  std::stable_sort(file.findings.begin(), file.findings.end(),
                   [](const auto& a, const auto& b) { return a.record < b.record; });
  std::string out;
  for (const auto& error : file.source_errors) out += error + "\n";
  out += DescribeAll(file.findings, file.name, file.name_of);
  // Source errors are not among the findings, so they are added to the error count by hand.
  const Tally tally{file.questions,
                    file.source_errors.size() + CountOf(file.findings, Severity::kError),
                    CountOf(file.findings, Severity::kWarning)};
  total = {total.questions + tally.questions, total.errors + tally.errors,
           total.warnings + tally.warnings};
  return out + tally.Line(file.name);
}

std::vector<CheckedFile> CheckInputs(const std::vector<QuestionInput>& inputs,
                                     const FindingFilter& keep) {
  std::vector<CheckedFile> files;
  for (const auto& input : inputs)
    files.push_back(IsTextSource(input.name) ? CheckSourceInput(input) : CheckFileInput(input));
  // An empty filter keeps everything and must not be called. A file's own findings are offered
  // with the same file number on both sides.
  if (keep)
    for (size_t i = 0; i < files.size(); ++i)
      std::erase_if(files[i].findings, [&](const auto& f) { return !keep(i, f, i); });
  // The filter drops findings, not questions, so every input still takes part in the comparison.
  AddPoolFindings(files, keep);
  return files;
}

}  // namespace

ToolResult CheckQuestionFilesReport(const std::vector<QuestionInput>& inputs,
                                    const std::vector<std::string>& missing) {
  std::vector<CheckedFile> files = CheckInputs(inputs, nullptr);
  ToolResult result;
  Tally total;
  for (const auto& name : missing)
    result.output += name + ": error: missing: the door refuses to start without it\n";
  // Missing files count as errors before any report is added, so one missing file is enough to
  // refuse even when the others have no errors.
  total.errors = missing.size();
  for (auto& file : files) result.output += Report(file, total);
  if (files.size() > 1 || !missing.empty())
    result.output += total.Line("all " + Counted(files.size(), "file"));
  if (total.errors > 0) result.exit_code = kToolRefused;
  return result;
}

// Errors are judged after filtering, so one that `keep` turned away does not refuse the input.
// Source errors do so whatever the filter says.
ToolResult CheckedFindingsOf(const std::vector<QuestionInput>& inputs, const FindingFilter& keep) {
  ToolResult result;
  for (auto& file : CheckInputs(inputs, keep)) {
    std::stable_sort(file.findings.begin(), file.findings.end(),
                     [](const auto& a, const auto& b) { return a.record < b.record; });
    result.output += DescribeAll(file.findings, file.name, file.name_of);
    if (!file.source_errors.empty() || HasErrors(file.findings)) result.exit_code = kToolRefused;
  }
  return result;
}

// The pool check runs for a single file too, comparing its questions with one another.
ToolResult CheckQuestionFileReport(std::string_view bytes, std::string_view file_name) {
  return CheckQuestionFilesReport({{std::string(file_name), std::string(bytes)}});
}

}  // namespace knowloft
