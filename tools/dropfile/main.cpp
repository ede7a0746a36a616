// knowloft-dropfile: the sysop's check of a drop file, without starting a
// call. Exit code 0 when the door would run the call, 1 when it would end
// on the set-up, 2 bad arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "dropfile/dropfile_check.h"
#include "platform/environment.h"

namespace {

constexpr const char* kUsage =
    "usage: knowloft-dropfile PATH             the drop file at PATH, named as line 1 of the\n"
    "                                          door configuration file names it\n"
    "       knowloft-dropfile --config FILE    the drop file the door configuration file names\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return knowloft::kCheckPlays;
  }
  bool config = args.size() == 2 && args[0] == "--config";
  if (!config && (args.size() != 1 || args[0].starts_with("-"))) {
    std::fputs(kUsage, stderr);
    return knowloft::kCheckUsage;
  }
  knowloft::ProcessEnvironment env;
  knowloft::DropFileCheck check = config ? knowloft::CheckDoorConfiguration(args[1], env)
                                         : knowloft::CheckDropFilePath(args[0], env);
  std::fputs(check.report.c_str(), stdout);
  return check.exit_code;
}
