/*
 * Looks names up in the process environment or in a map; an unset name gives nullopt, a variable
 * set to nothing an empty string.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace knowloft {

std::optional<std::string> ProcessEnvironment::Get(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> MapEnvironment::Get(const std::string& name) const {
  auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

}  // namespace knowloft
