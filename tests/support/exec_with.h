// The last step of a test's child process: the program it stands for.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace knowloft::testing {

// In a child: runs `argv` (a path, or a name looked for on PATH) with `env`
// added to the environment; 127 when it cannot be run.
[[noreturn]] inline void ExecWith(const std::vector<std::string>& argv,
                                  const std::map<std::string, std::string>& env = {}) {
  for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

}  // namespace knowloft::testing
