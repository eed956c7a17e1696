/*
 * Demangles type names through the C++ ABI and cuts the short name out of the full one.
 */
#include "core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace core {

std::string FullTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // A name that cannot be demangled comes back in its raw form.
  return status == 0 && text ? std::string(text.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
  std::string full = FullTypeName(type);
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    // "core::Box<core::Item>" gives "Box<core::Item>": the inner "::" sits at depth 1.
    if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}

}  // namespace core
