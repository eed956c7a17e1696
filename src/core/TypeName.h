#pragma once
// Readable names of C++ types for log messages: the namespace-qualified name ("core::PoolManager") and the bare
// name ("PoolManager"), both without template arguments' mangling.
#include <string>
#include <typeinfo>

namespace core {

// The demangled, namespace-qualified name of a type.
std::string FullTypeName(const std::type_info& type);
// The name alone: the full name after its last "::" outside template arguments.
std::string ShortTypeName(const std::type_info& type);

template <class T>
const std::string& FullTypeName() {
  static const std::string name = FullTypeName(typeid(T));  // a pure function of the type: no run state
  return name;
}
template <class T>
const std::string& ShortTypeName() {
  static const std::string name = ShortTypeName(typeid(T));
  return name;
}

}  // namespace core
