// The process environment (IRQ, PCBDRIVE, KNOWLOFT_COMn, ...).
#pragma once

#include <map>
#include <optional>
#include <string>

namespace knowloft {

class Environment {
 public:
  virtual ~Environment() = default;
  // Nullopt means unset, which differs from set but empty; GetOr merges the two, so ask here when
  // that matters.
  virtual std::optional<std::string> Get(const std::string& name) const = 0;
  // The value, or "" when unset.
  std::string GetOr(const std::string& name) const { return Get(name).value_or(""); }
};

class ProcessEnvironment : public Environment {
 public:
  std::optional<std::string> Get(const std::string& name) const override;
};

// Answers from `values` alone, which its holder fills directly; the process environment is not
// consulted.
class MapEnvironment : public Environment {
 public:
  std::optional<std::string> Get(const std::string& name) const override;
  std::map<std::string, std::string> values;
};

}  // namespace knowloft
