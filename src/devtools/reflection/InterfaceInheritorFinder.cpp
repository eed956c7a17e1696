/*
 * Keeps the loaded code modules of a runtime and answers which of their classes implement an
 * interface. A search tries the type cache first; on a miss it runs each module's listing, filters
 * the entries and stores the result under the interface's type. Instances are then built by the
 * function an entry holds for that same interface. Modules and cache share one state object, so
 * loading, searching and clearing all meet there.
 */
#include "devtools/reflection/InterfaceInheritorFinder.h"

#include <algorithm>
#include <exception>
#include <map>

#include "core/CoreState.h"
#include "core/sdk/SdkLog.h"

namespace devtools {

namespace {

// The loaded modules and the type lists found so far, per runtime.
struct FinderState {
  std::vector<CodeModule> modules;
  std::map<std::type_index, std::vector<TypeEntry>> typeCache;
};

FinderState& State() { return core::Of<FinderState>(); }

}  // namespace

// Counts only the interfaces named in the entry: a class listed with IB alone is not found for a
// base of IB.
bool TypeEntry::IsAssignableTo(std::type_index interfaceType) const {
  return type == interfaceType ||
         std::any_of(interfaces.begin(), interfaces.end(),
                     [&](const Implemented& implemented) { return implemented.type == interfaceType; });
}

void InterfaceInheritorFinder::LoadModule(CodeModule module) {
  if (IsLoaded(module.fullName)) return;
  State().modules.push_back(std::move(module));
}

bool InterfaceInheritorFinder::IsLoaded(std::string_view fullName) {
  const auto& modules = State().modules;
  return std::any_of(modules.begin(), modules.end(),
                     [&](const CodeModule& module) { return module.fullName == fullName; });
}

std::vector<TypeEntry> InterfaceInheritorFinder::FindAllInheritorsOf(std::type_index interfaceType) {
  FinderState& state = State();
  if (auto cached = state.typeCache.find(interfaceType); cached != state.typeCache.end()) return cached->second;
  std::vector<TypeEntry> inheritors;
  // A module's listing may load another module; walk a copy.
  std::vector<CodeModule> modules = state.modules;
  for (const CodeModule& module : modules) ProcessAssembly(module, interfaceType, inheritors);
  // Stored even when it is empty or a module failed to list, so such a module is not asked again
  // for this interface until ClearCache.
  State().typeCache[interfaceType] = inheritors;
  return inheritors;
}

void InterfaceInheritorFinder::ProcessAssembly(const CodeModule& assembly, std::type_index interfaceType,
                                               std::vector<TypeEntry>& inheritors) {
  std::vector<TypeEntry> types;
  try {
    // A module without a listing function adds nothing and logs nothing; calling the empty
    // function would throw.
    if (assembly.types) types = assembly.types();
  } catch (const std::exception& e) {
    core::SdkLog::Warning("Could not load types from assembly " + assembly.fullName + ": " + e.what());
    return;
  }
  for (TypeEntry& type : types)
    if (IsValidInheritor(type, interfaceType)) inheritors.push_back(std::move(type));
}

bool InterfaceInheritorFinder::IsValidInheritor(const TypeEntry& type, std::type_index interfaceType) {
  return type.IsAssignableTo(interfaceType) && type.type != interfaceType && !type.isAbstract && !type.isInterface;
}

std::shared_ptr<void> InterfaceInheritorFinder::CreateInstance(const TypeEntry& type, std::type_index interfaceType,
                                                               std::string_view interfaceName) {
  if (!type.HasParameterlessConstructor()) return nullptr;
  // The builder must be the one for exactly this interface: its void pointer holds the address of
  // that interface's part of the object, and the typed CreateInstance casts it straight back.
  auto implemented = std::find_if(type.interfaces.begin(), type.interfaces.end(),
                                  [&](const TypeEntry::Implemented& entry) { return entry.type == interfaceType; });
  if (implemented == type.interfaces.end() || !implemented->make) {
    core::SdkLog::Warning("Could not create instance of " + type.name + ": it does not implement " +
                          std::string(interfaceName));
    return nullptr;
  }
  try {
    return implemented->make();
  } catch (const std::exception& e) {
    core::SdkLog::Warning("Could not create instance of " + type.name + ": " + e.what());
    return nullptr;
  }
}

void InterfaceInheritorFinder::ClearCache() { State().typeCache.clear(); }

}  // namespace devtools
