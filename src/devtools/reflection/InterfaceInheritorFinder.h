#pragma once
// Finds every concrete class that implements an interface and makes one instance of each. C++ has no list of its
// own classes, so each part of the game that wants its classes found describes them in a code module: a named
// list of types, each with the interfaces it implements and, when it has a public parameterless constructor, a way
// to build it. A module is loaded into the current runtime once; the finder walks the loaded modules in loading
// order, and their types in the module's own order.
//
//   CodeModule module{"Vantorel.Sdk", [] {
//     return std::vector<TypeEntry>{TypeEntry::Interface<IValidator>(), TypeEntry::Of<AdServiceValidator,
//     IValidator>()};
//   }};
//   InterfaceInheritorFinder::LoadModule(module);
//   std::vector<std::shared_ptr<IValidator>> all =
//   InterfaceInheritorFinder::CreateInstancesOfAllInheritors<IValidator>();
//
// The type list of an interface is cached for the runtime on the first search: modules loaded later are seen only
// after ClearCache. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/TypeName.h"

namespace devtools {

// One class (or interface) as the finder knows it.
struct TypeEntry {
  std::type_index type = typeid(void);
  std::string name;      // the bare name, as the debugger shows it
  std::string fullName;  // with its namespace
  bool isAbstract = false;
  bool isInterface = false;
  // What the class implements, each with a way to build a new instance seen as that interface. The builders are
  // absent when the class has no public parameterless constructor.
  struct Implemented {
    std::type_index type;
    std::function<std::shared_ptr<void>()> make;
  };
  std::vector<Implemented> interfaces;

  bool HasParameterlessConstructor() const { return _constructible; }
  // Whether the class implements `interfaceType` (or is it).
  bool IsAssignableTo(std::type_index interfaceType) const;

  // A class and the interfaces it implements; it must derive from each of them.
  template <class Class, class... Interfaces>
  static TypeEntry Of() {
    static_assert((std::is_base_of_v<Interfaces, Class> && ...), "a class implements only its own bases");
    TypeEntry entry = Named<Class>();
    entry.isAbstract = std::is_abstract_v<Class>;
    entry._constructible = !std::is_abstract_v<Class> && std::is_default_constructible_v<Class>;
    (entry.interfaces.push_back({typeid(Interfaces), Builder<Class, Interfaces>()}), ...);
    return entry;
  }
  // An interface: it is never listed as its own inheritor.
  template <class I>
  static TypeEntry Interface() {
    TypeEntry entry = Named<I>();
    entry.isAbstract = true;
    entry.isInterface = true;
    return entry;
  }

 private:
  template <class Class>
  static TypeEntry Named() {
    TypeEntry entry;
    entry.type = typeid(Class);
    entry.name = core::ShortTypeName<Class>();
    entry.fullName = core::FullTypeName<Class>();
    return entry;
  }
  template <class Class, class I>
  static std::function<std::shared_ptr<void>()> Builder() {
    if constexpr (!std::is_abstract_v<Class> && std::is_default_constructible_v<Class>) {
      // The pointer held is the interface's part of the new object; the owner deletes the whole class.
      return [] { return std::static_pointer_cast<void>(std::shared_ptr<I>(std::make_shared<Class>())); };
    } else {
      return nullptr;
    }
  }
  bool _constructible = false;
};

// A named list of types. Listing them may fail (the module is then skipped with a warning).
struct CodeModule {
  std::string fullName;
  std::function<std::vector<TypeEntry>()> types;
};

class InterfaceInheritorFinder {
 public:
  // Makes the module's types findable in the current runtime; a module of a name already loaded is not loaded
  // again. Types listed here reach searches whose interface was not cached yet.
  static void LoadModule(CodeModule module);
  static bool IsLoaded(std::string_view fullName);

  // Every concrete class of the loaded modules that implements T, in module then type order. The answer is a new
  // list each time; changing it leaves the cache alone.
  template <class T>
  static std::vector<TypeEntry> FindAllInheritorsOf() {
    return FindAllInheritorsOf(typeid(T));
  }
  static std::vector<TypeEntry> FindAllInheritorsOf(std::type_index interfaceType);

  // A new instance of each class FindAllInheritorsOf lists, in its order, less those that cannot be built. Only
  // the type list is cached; every call makes new instances.
  template <class T>
  static std::vector<std::shared_ptr<T>> CreateInstancesOfAllInheritors() {
    std::vector<std::shared_ptr<T>> instances;
    for (const TypeEntry& type : FindAllInheritorsOf<T>())
      if (std::shared_ptr<T> instance = CreateInstance<T>(type)) instances.push_back(std::move(instance));
    return instances;
  }

  // A new instance of the class as T: none, silently, for a class without a public parameterless constructor;
  // none after the warning "Could not create instance of NAME: WHY" when building it fails or it does not implement T.
  template <class T>
  static std::shared_ptr<T> CreateInstance(const TypeEntry& type) {
    return std::static_pointer_cast<T>(CreateInstance(type, typeid(T), core::ShortTypeName<T>()));
  }
  static std::shared_ptr<void> CreateInstance(const TypeEntry& type, std::type_index interfaceType,
                                              std::string_view interfaceName);

  // Appends the module's types that are valid inheritors of the interface. A module whose types cannot be listed
  // adds nothing, after the warning "Could not load types from assembly NAME: WHY".
  static void ProcessAssembly(const CodeModule& assembly, std::type_index interfaceType,
                              std::vector<TypeEntry>& inheritors);
  // The type implements the interface, is not the interface itself, and is neither abstract nor an interface.
  static bool IsValidInheritor(const TypeEntry& type, std::type_index interfaceType);
  // Forgets every cached type list.
  static void ClearCache();
};

}  // namespace devtools
