#pragma once
// Environment variables, passed to whatever reads them so that a test can supply its own.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Environment {
 public:
  // The process's environment, read at each Get.
  static Environment Process() { return Environment(true, {}); }
  // Only the given variables.
  static Environment Fixed(std::map<std::string, std::string, std::less<>> variables) {
    return Environment(false, std::move(variables));
  }

  // The variable's value; an unset or empty variable gives nothing.
  std::optional<std::string> Get(std::string_view name) const;

 private:
  Environment(bool process, std::map<std::string, std::string, std::less<>> variables)
      : _process(process), _variables(std::move(variables)) {}
  bool _process;
  std::map<std::string, std::string, std::less<>> _variables;
};

}  // namespace platform
