#pragma once
// The two things the SDK debugger shows. A validator tells whether one SDK service or settings object is in place;
// a category shows named values, object dumps and buttons for one SDK area. The debugger finds every class that
// implements either contract among the loaded code modules (InterfaceInheritorFinder), makes a new instance of each
// whenever it opens and reads every value at that moment.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/TypeName.h"
#include "core/sdk/SdkLog.h"
#include "core/sdk/ServiceLocator.h"
#include "devtools/reflection/ClassUtility.h"

namespace devtools {

// How grave a failed check is.
enum class EValidatorLevel { None = 0, Warning = 1, Error = 2 };

class IValidator {
 public:
  virtual ~IValidator() = default;
  virtual EValidatorLevel Level() = 0;
  virtual std::string Name() = 0;
  virtual bool IsValid() = 0;
};

// Valid while the global service locator holds a service of type T.
template <class T>
class IValidatorService : public virtual IValidator {
 public:
  bool IsValid() override { return core::GlobalService<T>::Exist(); }
};

// Named after T: its bare type name. T is often another class than the one deriving, so this is no CRTP base.
template <class T>
class IValidatorT : public virtual IValidator {  // NOLINT(bugprone-crtp-constructor-accessibility)
 public:
  std::string Name() override { return core::ShortTypeName<T>(); }
};

struct DebuggerButton {
  std::string Name;  // the caption
  std::function<void()> Action = nullptr;
};

struct DebuggerField {
  std::string Name;
  std::optional<std::string> Value = std::nullopt;  // none shows as "NULL"
};

// A value shown by its field dump (ClassUtility); it refers to the object it describes, so it is read while the
// debugger draws and not kept.
struct DebuggerObjectField {
  std::string Name;
  DebugValue Value = DebugValue::Null();
};

class IDebuggerCategory {
 public:
  virtual ~IDebuggerCategory() = default;
  virtual std::string Name() = 0;
  virtual std::vector<DebuggerButton> Buttons() = 0;
  virtual std::vector<DebuggerField> Fields() = 0;
  virtual std::vector<DebuggerObjectField> ObjectFields() = 0;
};

// The base of most categories, over the category class itself: its name is the class name in words ("AdMaxDebugger"
// reads "Ad Max Debugger") and it has nothing to show until a subclass overrides the getters.
template <class T>
class DebuggerCategoryT : public IDebuggerCategory {
 public:
  std::string Name() override { return core::CamelCaseToWords(core::ShortTypeName<T>()); }
  std::vector<DebuggerButton> Buttons() override { return _buttons; }
  std::vector<DebuggerField> Fields() override { return _fields; }
  std::vector<DebuggerObjectField> ObjectFields() override { return _objectFields; }
  // Abstract: only a concrete category is ever made.
  ~DebuggerCategoryT() override = 0;
  virtual void SetObjectFields(std::vector<DebuggerObjectField> objectFields) {
    _objectFields = std::move(objectFields);
  }

 private:
  // Only T itself derives from DebuggerCategoryT<T>.
  DebuggerCategoryT() = default;
  friend T;

  std::vector<DebuggerButton> _buttons;
  std::vector<DebuggerField> _fields;
  std::vector<DebuggerObjectField> _objectFields;
};

template <class T>
DebuggerCategoryT<T>::~DebuggerCategoryT() = default;

}  // namespace devtools
