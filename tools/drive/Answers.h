#pragma once
// The driver's answer lines, shared by its command files (private to tools/drive).
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace drive {

inline std::string Answer(const nlohmann::ordered_json& answer) {
  return answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

inline std::string Failure(std::string_view error) { return Answer({{"ok", false}, {"error", error}}); }

}  // namespace drive
