// knowloft-questions: the sysop's tool for question files. Reads and writes
// the files named on the command line and hands the rest to the library;
// exit code 0 done, 1 refused or a file could not be used, 2 bad arguments.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "game/players.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "questions/question_commands.h"
#include "questions/question_pack.h"

namespace {

using knowloft::ToolResult;

constexpr const char* kUsage =
    "usage: knowloft-questions export FILE.DAT [OUT.txt]   question file as text (stdout without "
    "OUT)\n"
    "       knowloft-questions build IN.txt OUT.DAT        question file from text, if it has no "
    "errors\n"
    "       knowloft-questions check FILE... | DIR         what keeps questions from being asked, "
    "and\n"
    "                                                      what repeats or is skewed, within and "
    "across files\n"
    "       knowloft-questions shuffle FILE.DAT [--seed N] [--force]\n"
    "                                                      questions and choices in a new order\n"
    "       knowloft-questions add PACK.txt [DIR] [--replace [--force]]\n"
    "                                                      a question pack into its category's "
    "file\n"
    "       knowloft-questions list [DIR]                  the category files and the packs "
    "added\n";

bool WriteStream(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

int Usage() {
  std::fputs(kUsage, stderr);
  return knowloft::kToolUsage;
}

// A refusal explains itself and writes nothing; otherwise the output goes
// out first, so that what the messages report has happened.
int Finish(const ToolResult& result, const std::string& out_path) {
  if (result.exit_code != knowloft::kToolSucceeded) {
    WriteStream(stderr, result.messages);
    return result.exit_code;
  }
  if (!out_path.empty()) {
    knowloft::ReplaceFile(out_path, result.output);
  } else if (!WriteStream(stdout, result.output)) {
    WriteStream(stderr, result.messages);
    std::fputs("knowloft-questions: cannot write to standard output\n", stderr);
    return knowloft::kToolRefused;
  }
  WriteStream(stderr, result.messages);
  return result.exit_code;
}

// Where a category's file (or its source) of `directory` is, in any letter
// case; empty when there is none.
std::string CategoryPath(const std::string& directory, const knowloft::Category& category,
                         const char* extension) {
  const std::string file = category.question_file;
  const std::string path =
      knowloft::ResolvePath(directory + "/" + file.substr(0, file.find('.')) + extension);
  return knowloft::FileExists(path) ? path : std::string();
}

struct CategoryFiles {
  std::vector<std::string> found;
  std::vector<std::string> missing;  // of a game directory only
};

// The five category files of a game directory, with those it lacks, or
// where it holds none of them, their text sources (a directory like
// data/questions, where a category may be left out).
CategoryFiles CategoryFilesIn(const std::string& directory) {
  for (const char* extension : {".DAT", ".txt"}) {
    CategoryFiles files;
    for (const auto& category : knowloft::kCategories) {
      if (std::string path = CategoryPath(directory, category, extension); !path.empty()) {
        files.found.push_back(path);
      } else if (std::string_view(extension) == ".DAT") {
        const std::string file = category.question_file;
        files.missing.push_back(knowloft::ResolvePath(directory + "/" + file));
      }
    }
    if (!files.found.empty()) return files;
  }
  throw knowloft::RunTimeFailure(
      knowloft::kFileNotFound, 0,
      directory + ": no question files or sources of the five categories");
}

int Check(const std::vector<std::string>& args) {
  std::vector<std::string> names;
  std::vector<std::string> missing;
  for (size_t i = 1; i < args.size(); ++i) {
    std::error_code not_examined;
    if (std::filesystem::is_directory(knowloft::ResolvePath(args[i]), not_examined)) {
      CategoryFiles files = CategoryFilesIn(args[i]);
      for (auto& name : files.found) names.push_back(std::move(name));
      for (auto& name : files.missing) missing.push_back(std::move(name));
    } else {
      names.push_back(args[i]);
    }
  }
  std::vector<knowloft::QuestionInput> inputs;
  for (const auto& name : names) inputs.push_back({name, knowloft::ReadWholeFile(name)});
  ToolResult result = knowloft::CheckQuestionFilesReport(inputs, missing);
  // The report is the command's output, even when it lists errors.
  WriteStream(stdout, result.output);
  return result.exit_code;
}

std::optional<uint64_t> SeedValue(std::string_view text) {
  uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

uint64_t FreshSeed() {
  std::random_device device;
  return static_cast<uint64_t>(device()) << 32 | device();
}

// PLAYERS.DAT lives beside the question files, in the game directory; its
// lock keeps a node from saving a place between the look and the replace.
int Shuffle(const std::vector<std::string>& args) {
  std::string file;
  std::optional<uint64_t> seed;
  bool force = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--force") {
      force = true;
    } else if (args[i] == "--seed" && i + 1 < args.size() && !seed) {
      if (!(seed = SeedValue(args[++i]))) return Usage();
    } else if (file.empty() && args[i].rfind("--", 0) != 0) {
      file = args[i];
    } else {
      return Usage();
    }
  }
  if (file.empty()) return Usage();
  const std::string bytes = knowloft::ReadWholeFile(file);
  const std::string players =
      (std::filesystem::path(file).parent_path() / knowloft::kPlayersFileName).string();
  knowloft::FileLock lock(players);
  knowloft::ShuffleRequest request{seed ? *seed : FreshSeed(), 0, force};
  request.player_records =
      static_cast<int64_t>(knowloft::FileSize(knowloft::ResolvePath(players)).value_or(0) /
                           knowloft::kPlayerRecordLength);
  return Finish(knowloft::ShuffleQuestionFile(bytes, file, request), file);
}

// The game directory's category files in category order, with their
// contents; an empty name for one that is missing.
std::vector<knowloft::QuestionInput> GameFiles(const std::string& directory) {
  std::vector<knowloft::QuestionInput> files;
  for (const auto& category : knowloft::kCategories) {
    std::string path = CategoryPath(directory, category, ".DAT");
    std::string bytes = path.empty() ? std::string() : knowloft::ReadWholeFile(path);
    files.push_back({std::move(path), std::move(bytes)});
  }
  return files;
}

std::string ReadIfThere(const std::string& path) {
  const std::string resolved = knowloft::ResolvePath(path);
  return knowloft::FileExists(resolved) ? knowloft::ReadWholeFile(resolved) : std::string();
}

// The pack goes in first, then PACKS.LST learns of it; PLAYERS.DAT's lock
// keeps a node from saving a place between the look and the replace.
int AddPack(const std::vector<std::string>& args) {
  std::string pack, directory;
  knowloft::PackRequest request;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--replace") {
      request.replace = true;
    } else if (args[i] == "--force") {
      request.force = true;
    } else if (args[i].rfind("--", 0) == 0) {
      return Usage();
    } else if (pack.empty()) {
      pack = args[i];
    } else if (directory.empty()) {
      directory = args[i];
    } else {
      return Usage();
    }
  }
  if (pack.empty() || (request.force && !request.replace)) return Usage();
  if (directory.empty()) directory = ".";
  const std::string text = knowloft::ReadWholeFile(pack);
  const std::string players = directory + "/" + knowloft::kPlayersFileName;
  knowloft::FileLock lock(players);
  request.player_records =
      static_cast<int64_t>(knowloft::FileSize(knowloft::ResolvePath(players)).value_or(0) /
                           knowloft::kPlayerRecordLength);
  knowloft::SystemClock clock;
  request.date = knowloft::DateText(clock);
  const std::vector<knowloft::QuestionInput> files = GameFiles(directory);
  knowloft::PackResult added = knowloft::AddQuestionPack(text, pack, files, request);
  if (added.result.exit_code != knowloft::kToolSucceeded) {
    WriteStream(stderr, added.result.messages);
    return added.result.exit_code;
  }
  knowloft::ReplaceFile(files[added.category].name, added.result.output);
  const std::string index = directory + "/" + knowloft::kPackIndexName;
  knowloft::ReplaceFile(knowloft::ResolvePath(index),
                        knowloft::IndexWithPack(ReadIfThere(index), added, request.replace));
  WriteStream(stderr, added.result.messages);
  return knowloft::kToolSucceeded;
}

int List(const std::vector<std::string>& args) {
  const std::string directory = args.size() == 2 ? args[1] : ".";
  knowloft::ToolResult listed = knowloft::ListGameDirectory(
      GameFiles(directory), ReadIfThere(directory + "/" + knowloft::kPackIndexName));
  return WriteStream(stdout, listed.output) ? listed.exit_code : knowloft::kToolRefused;
}

int Run(const std::vector<std::string>& args) {
  const std::string& command = args[0];
  if (command == "export" && (args.size() == 2 || args.size() == 3))
    return Finish(knowloft::ExportQuestionFile(knowloft::ReadWholeFile(args[1]), args[1]),
                  args.size() == 3 ? args[2] : "");
  if (command == "build" && args.size() == 3)
    return Finish(knowloft::BuildQuestionFile(knowloft::ReadWholeFile(args[1]), args[1]), args[2]);
  if (command == "check" && args.size() >= 2) return Check(args);
  if (command == "shuffle") return Shuffle(args);
  if (command == "add") return AddPack(args);
  if (command == "list" && args.size() <= 2) return List(args);
  return Usage();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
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
