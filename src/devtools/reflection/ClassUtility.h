#pragma once
// Turns an object into an indented text dump of its fields, for the SDK debugger. C++ cannot list a class's
// fields, so a class that wants to be dumped lists them itself in a specialisation of FieldList:
//
//   template <>
//   struct devtools::FieldList<monetisation::AdUnitData> {
//     static void Visit(const monetisation::AdUnitData& data, FieldSink& fields) {
//       fields.Add("interstitialId", data.interstitialId);
//       fields.Read("floor", [&] { return data.Floor(); });  // a getter that may throw prints "<unreadable>"
//     }
//   };
//
// A class without a field list dumps as its type name alone. A field list on a base class sees the base: it may
// hand the object on to the list of its real class.
//
// Values are described on the fly and printed at once, so a description refers to the value it describes and is
// never kept beyond the dump. An object reached through a pointer is printed in full only the first time; the
// next time it is a "<circular-reference>".
#include <chrono>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/TypeName.h"

namespace devtools {

class FieldSink;

// A value as the dump sees it: nothing, a simple value written on one line (a number, a flag, an enumeration,
// a text, a moment), an object with fields, a list, or a map.
class DebugValue {
 public:
  enum class Kind { Null, Simple, Object, List, Map };

  static DebugValue Null() { return {}; }
  // A simple value: its type name and its text form.
  static DebugValue Simple(std::string typeName, std::string text);
  // A text: simple, and quoted where a value is written.
  static DebugValue String(std::string text);
  // An object: its type name, its identity (null for a value that is only copied about) and its fields.
  static DebugValue Object(std::string typeName, const void* identity, std::function<void(FieldSink&)> fields);
  static DebugValue List(std::vector<DebugValue> elements);
  static DebugValue Map(std::vector<std::pair<DebugValue, DebugValue>> entries);

  Kind kind() const { return _kind; }
  bool IsSimple() const { return _kind == Kind::Simple; }
  bool IsString() const { return _quoted; }
  const std::string& TypeName() const { return _typeName; }
  const std::string& Text() const { return _text; }
  const void* Identity() const { return _identity; }
  const std::vector<DebugValue>& Elements() const { return _elements; }
  const std::vector<std::pair<DebugValue, DebugValue>>& Entries() const { return _entries; }
  void VisitFields(FieldSink& sink) const {
    if (_fields) _fields(sink);
  }
  // The same object seen from its pointer: an identity is what the dump remembers.
  DebugValue WithIdentity(const void* identity) && {
    _identity = identity;
    return std::move(*this);
  }

 private:
  Kind _kind = Kind::Null;
  bool _quoted = false;
  std::string _typeName, _text;
  const void* _identity = nullptr;
  std::function<void(FieldSink&)> _fields;
  std::vector<DebugValue> _elements;
  std::vector<std::pair<DebugValue, DebugValue>> _entries;
};

// Specialise with `static void Visit(const T&, FieldSink&)` to list T's fields.
template <class T>
struct FieldList;

template <class T>
concept HasFieldList = requires(const T& value, FieldSink& sink) { FieldList<T>::Visit(value, sink); };

template <class T>
DebugValue Describe(const T& value);

// Where a field list writes its fields, each printed as it is added.
class FieldSink {
 public:
  virtual ~FieldSink() = default;
  virtual void Field(std::string_view name, const DebugValue& value) = 0;

  template <class V>
  void Add(std::string_view name, const V& value) {
    Field(name, Describe(value));
  }
  // A field read through a getter; a getter that throws gives the text "<unreadable>".
  template <class Getter>
  void Read(std::string_view name, Getter&& getter) {
    using Result = decltype(getter());
    if constexpr (std::is_reference_v<Result>) {
      const std::remove_reference_t<Result>* read = nullptr;
      try {
        read = &getter();
      } catch (const std::exception&) {
        Unreadable(name);
        return;
      }
      Add(name, *read);
    } else {
      // Kept here, so that the value outlives its description.
      std::optional<Result> read;
      try {
        read.emplace(getter());
      } catch (const std::exception&) {
        Unreadable(name);
        return;
      }
      Add(name, *read);
    }
  }

 private:
  void Unreadable(std::string_view name);
};

// A pair, such as an entry of a list of pairs.
template <class A, class B>
struct FieldList<std::pair<A, B>> {
  static void Visit(const std::pair<A, B>& pair, FieldSink& fields) {
    fields.Add("first", pair.first);
    fields.Add("second", pair.second);
  }
};

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSmartPointer : std::false_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T, class D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};

template <class T>
struct IsDuration : std::false_type {};
template <class R, class P>
struct IsDuration<std::chrono::duration<R, P>> : std::true_type {};

template <class T>
concept Textual = std::is_convertible_v<const T&, std::string_view> && !std::is_null_pointer_v<T>;

template <class T>
concept MapLike = requires(const T& map) {
  typename T::key_type;
  typename T::mapped_type;
  map.begin();
  map.end();
};

template <class T>
concept Range = requires(const T& range) {
  range.begin();
  range.end();
};

// The bare name of the object's own class when it has virtual functions, else of T.
template <class T>
std::string ClassName(const T& value) {
  if constexpr (std::is_polymorphic_v<T>) {
    return core::ShortTypeName(typeid(value));
  } else {
    return core::ShortTypeName<T>();
  }
}

// The address the object is known by: its whole object's when it has virtual functions.
template <class T>
const void* IdentityOf(const T& value) {
  if constexpr (std::is_polymorphic_v<T>) {
    return dynamic_cast<const void*>(&value);
  } else {
    return &value;
  }
}

template <class T>
DebugValue DescribePointee(const T* pointer) {
  if (!pointer) return DebugValue::Null();
  if constexpr (std::is_class_v<T> && !Textual<T> && !MapLike<T> && !Range<T>) {
    return Describe(*pointer).WithIdentity(IdentityOf(*pointer));
  } else {
    return Describe(*pointer);
  }
}

}  // namespace detail

// Whether values of T print on one line: numbers, flags, enumerations, texts and durations.
template <class T>
constexpr bool IsSimpleType =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || detail::Textual<T> || detail::IsDuration<T>::value;

template <class T>
DebugValue Describe(const T& value) {
  if constexpr (std::is_same_v<T, DebugValue>) {
    return value;
  } else if constexpr (std::is_null_pointer_v<T>) {
    return DebugValue::Null();
  } else if constexpr (std::is_same_v<T, bool>) {
    return DebugValue::Simple("bool", value ? "true" : "false");
  } else if constexpr (std::is_arithmetic_v<T>) {
    return DebugValue::Simple(core::ShortTypeName<T>(), fmt::format("{}", value));
  } else if constexpr (std::is_enum_v<T>) {
    return DebugValue::Simple(core::ShortTypeName<T>(), fmt::format("{}", std::underlying_type_t<T>(value)));
  } else if constexpr (detail::Textual<T>) {
    return DebugValue::String(std::string(std::string_view(value)));
  } else if constexpr (detail::IsDuration<T>::value) {
    return DebugValue::Simple("duration", fmt::format("{}", value.count()));
  } else if constexpr (detail::IsOptional<T>::value) {
    return value ? Describe(*value) : DebugValue::Null();
  } else if constexpr (std::is_pointer_v<T>) {
    return detail::DescribePointee(value);
  } else if constexpr (detail::IsSmartPointer<T>::value) {
    return detail::DescribePointee(value.get());
  } else if constexpr (detail::MapLike<T>) {
    std::vector<std::pair<DebugValue, DebugValue>> entries;
    if constexpr (requires { value.size(); }) entries.reserve(value.size());
    for (const auto& [key, mapped] : value) entries.emplace_back(Describe(key), Describe(mapped));
    return DebugValue::Map(std::move(entries));
  } else if constexpr (detail::Range<T>) {
    std::vector<DebugValue> elements;
    if constexpr (requires { value.size(); }) elements.reserve(value.size());
    for (const auto& element : value) elements.push_back(Describe(element));
    return DebugValue::List(std::move(elements));
  } else if constexpr (HasFieldList<T>) {
    return DebugValue::Object(detail::ClassName(value), nullptr,
                              [&value](FieldSink& sink) { FieldList<T>::Visit(value, sink); });
  } else {
    return DebugValue::Object(detail::ClassName(value), nullptr, nullptr);
  }
}

class ClassUtility {
 public:
  // "null" for none; otherwise the dump of the target's fields, one per line, nested fields indented by a tab,
  // with no line feed at the end. A simple target is the single line "TYPE: VALUE".
  static std::string GetStringDebugData(const DebugValue& target);
  template <class T>
  static std::string GetStringDebugData(const T& target) {
    if constexpr (std::is_class_v<T> && !detail::Textual<T> && !detail::MapLike<T> && !detail::Range<T> &&
                  !detail::IsOptional<T>::value && !detail::IsSmartPointer<T>::value &&
                  !std::is_same_v<T, DebugValue>) {
      return GetStringDebugData(Describe(target).WithIdentity(detail::IdentityOf(target)));
    } else {
      return GetStringDebugData(Describe(target));
    }
  }

  // Appends the target's lines at `depth` tabs. `visited` holds the identities already printed in this dump.
  static void AppendObjectFields(std::string& builder, const DebugValue& target, int depth,
                                 std::vector<std::pair<const void*, std::string>>& visited);
  static bool IsSimpleType(const DebugValue& value) { return value.IsSimple(); }
  // A value on one line: "null", a text in double quotes, "{key: value, ...}", "[a, b, ...]", else its text form
  // (an object's is its type name).
  static std::string FormatValue(const DebugValue& value);
};

}  // namespace devtools
