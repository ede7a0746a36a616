// knowloft-questions: the sysop's tool for question files. Reads and writes
// the files named on the command line and hands the rest to the library;
// exit code 0 done, 1 refused or a file could not be used, 2 bad arguments.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "questions/question_commands.h"

namespace {

using knowloft::ToolResult;

constexpr const char* kUsage =
    "usage: knowloft-questions export FILE.DAT [OUT.txt]   question file as text (stdout without "
    "OUT)\n"
    "       knowloft-questions build IN.txt OUT.DAT        question file from text, if it has no "
    "errors\n"
    "       knowloft-questions check FILE.DAT              what keeps questions from being asked\n";

bool WriteStream(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

// Messages first, so a refused build explains itself before anything else.
int Finish(const ToolResult& result, const std::string& out_path) {
  WriteStream(stderr, result.messages);
  if (result.exit_code != knowloft::kToolSucceeded) return result.exit_code;
  if (!out_path.empty()) {
    knowloft::ReplaceFile(out_path, result.output);
  } else if (!WriteStream(stdout, result.output)) {
    std::fputs("knowloft-questions: cannot write to standard output\n", stderr);
    return knowloft::kToolRefused;
  }
  return result.exit_code;
}

int Run(const std::vector<std::string>& args) {
  const std::string& command = args[0];
  if (command == "export" && (args.size() == 2 || args.size() == 3))
    return Finish(knowloft::ExportQuestionFile(knowloft::ReadWholeFile(args[1]), args[1]),
                  args.size() == 3 ? args[2] : "");
  if (command == "build" && args.size() == 3)
    return Finish(knowloft::BuildQuestionFile(knowloft::ReadWholeFile(args[1]), args[1]), args[2]);
  if (command == "check" && args.size() == 2) {
    ToolResult result =
        knowloft::CheckQuestionFileReport(knowloft::ReadWholeFile(args[1]), args[1]);
    // The report is the command's output, even when it lists errors.
    WriteStream(stdout, result.output);
    return result.exit_code;
  }
  std::fputs(kUsage, stderr);
  return knowloft::kToolUsage;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fputs(kUsage, stderr);
    return knowloft::kToolUsage;
  }
  if (args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, stdout);
    return knowloft::kToolSucceeded;
  }
  try {
    return Run(args);
  } catch (const knowloft::RunTimeFailure& failure) {
    std::fprintf(stderr, "knowloft-questions: %s\n", failure.what());
    return knowloft::kToolRefused;
  }
}
