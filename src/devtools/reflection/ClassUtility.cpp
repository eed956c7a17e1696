/*
 * Builds DebugValue trees and prints them as indented text. GetStringDebugData starts a dump with
 * an empty text and an empty list of visited objects, then hands the value to AppendObjectFields.
 * For an object, that method passes a FieldPrinter to the value's field list, and the printer
 * calls back into AppendObjectFields for nested values, one or two tabs deeper. All levels share
 * the same text and visited list, which is how a repeated object is noticed anywhere in the dump.
 * FormatValue is the one-line form used for simple values and map keys.
 */
#include "devtools/reflection/ClassUtility.h"

#include <algorithm>

namespace devtools {

namespace {

using Visited = std::vector<std::pair<const void*, std::string>>;

// A negative depth counts as zero; cast to size_t unchecked, it would ask for a huge run of tabs.
void AppendIndent(std::string& builder, int depth) { builder.append(size_t(std::max(depth, 0)), '\t'); }

// Writes each field of one object as it is listed, at the object's depth.
class FieldPrinter final : public FieldSink {
 public:
  FieldPrinter(std::string& builder, int depth, Visited& visited)
      : _builder(builder), _depth(depth), _visited(visited) {}

  // Leaves the line open after the colon; Write must end it, so each branch there finishes with a
  // line feed.
  void Field(std::string_view name, const DebugValue& value) override {
    AppendIndent(_builder, _depth);
    _builder.append(name);
    _builder += ": ";
    Write(value);
  }

  // What follows a field's name: a simple value and its line feed, or an opening bracket, the items below it and
  // the closing bracket, or an object's type name and its fields below it.
  void Write(const DebugValue& value) {
    switch (value.kind()) {
      case DebugValue::Kind::Null:
      case DebugValue::Kind::Simple:
        _builder += ClassUtility::FormatValue(value);
        _builder += '\n';
        break;
      case DebugValue::Kind::Map:
        _builder += "{\n";
        for (const auto& [key, mapped] : value.Entries()) {
          AppendIndent(_builder, _depth + 1);
          // A key stays on one line even when it is a list or an object, so only the mapped value
          // can spread over further lines.
          _builder += "key: " + ClassUtility::FormatValue(key) + "\n";
          AppendIndent(_builder, _depth + 1);
          _builder += "value: ";
          AppendNested(mapped);
        }
        // The closing bracket lines up with the field's name, as the opening one was written on
        // the name's own line. At depth 1, entries stand at two tabs and the bracket at one.
        AppendIndent(_builder, _depth);
        _builder += "}\n";
        break;
      case DebugValue::Kind::List:
        _builder += "[\n";
        for (size_t i = 0; i < value.Elements().size(); ++i) {
          AppendIndent(_builder, _depth + 1);
          _builder += "[" + std::to_string(i) + "]: ";
          AppendNested(value.Elements()[i]);
        }
        AppendIndent(_builder, _depth);
        _builder += "]\n";
        break;
      case DebugValue::Kind::Object:
        _builder += value.TypeName();
        _builder += '\n';
        // If this object was already printed, the type name above is followed by a single
        // circular-reference line in place of the fields.
        ClassUtility::AppendObjectFields(_builder, value, _depth + 1, _visited);
        break;
    }
  }

 private:
  // An entry's value or an element: on this line when simple (or none), else on the lines below, two deeper.
  void AppendNested(const DebugValue& value) {
    if (value.kind() == DebugValue::Kind::Null || value.IsSimple()) {
      _builder += ClassUtility::FormatValue(value) + "\n";
    } else {
      _builder += '\n';
      // Entries stand at depth + 1, so their contents need one tab more. An object's type name is
      // not written on this path, unlike for a plain field.
      ClassUtility::AppendObjectFields(_builder, value, _depth + 2, _visited);
    }
  }

  // The text and the visited list belong to the caller and must outlive the printer. A new printer
  // is made for each nested level, with its own depth but the same two references.
  std::string& _builder;
  int _depth;
  Visited& _visited;
};

}  // namespace

DebugValue DebugValue::Simple(std::string typeName, std::string text) {
  DebugValue value;
  value._kind = Kind::Simple;
  value._typeName = std::move(typeName);
  value._text = std::move(text);
  return value;
}

// Differs from other simple values only in the quoted flag, which IsString reports and FormatValue
// turns into double quotes.
DebugValue DebugValue::String(std::string text) {
  DebugValue value = Simple("string", std::move(text));
  value._quoted = true;
  return value;
}

// With a null identity the object is never recorded as visited and prints in full each time. An
// empty `fields` is allowed: VisitFields then lists nothing.
DebugValue DebugValue::Object(std::string typeName, const void* identity, std::function<void(FieldSink&)> fields) {
  DebugValue value;
  value._kind = Kind::Object;
  value._typeName = std::move(typeName);
  value._identity = identity;
  value._fields = std::move(fields);
  return value;
}

DebugValue DebugValue::List(std::vector<DebugValue> elements) {
  DebugValue value;
  value._kind = Kind::List;
  value._elements = std::move(elements);
  return value;
}

// Entries are kept as a sequence, so they print in the order given and equal keys are not merged.
DebugValue DebugValue::Map(std::vector<std::pair<DebugValue, DebugValue>> entries) {
  DebugValue value;
  value._kind = Kind::Map;
  value._entries = std::move(entries);
  return value;
}

// Goes out as an ordinary text field, so it prints with quotes: floor: "<unreadable>".
void FieldSink::Unreadable(std::string_view name) { Field(name, DebugValue::String("<unreadable>")); }

std::string ClassUtility::GetStringDebugData(const DebugValue& target) {
  // Answered here because AppendObjectFields writes nothing for a null target.
  if (target.kind() == DebugValue::Kind::Null) return "null";
  std::string builder;
  Visited visited;
  AppendObjectFields(builder, target, 0, visited);
  while (!builder.empty() && (builder.back() == '\n' || builder.back() == '\r')) builder.pop_back();
  return builder;
}

void ClassUtility::AppendObjectFields(std::string& builder, const DebugValue& target, int depth, Visited& visited) {
  switch (target.kind()) {
    case DebugValue::Kind::Null:
      return;
    case DebugValue::Kind::Simple:
      AppendIndent(builder, depth);
      // Only a simple value that stands alone gets its type in front, such as "bool: true"; as a
      // field it follows the field's name instead.
      builder += target.TypeName() + ": " + FormatValue(target) + "\n";
      return;
    case DebugValue::Kind::List:
    case DebugValue::Kind::Map:
      // A list or map on its own (at the top, or an element of another): its brackets on lines of their own.
      AppendIndent(builder, depth);
      FieldPrinter(builder, depth, visited).Write(target);
      return;
    case DebugValue::Kind::Object:
      break;
  }
  if (const void* identity = target.Identity()) {
    // The type name is part of the key because an object and its first member can share one
    // address; by address alone the member would be taken for a repeat.
    std::pair<const void*, std::string> key{identity, target.TypeName()};
    if (std::find(visited.begin(), visited.end(), key) != visited.end()) {
      AppendIndent(builder, depth);
      builder += target.TypeName() + ": <circular-reference>\n";
      return;
    }
    // Recorded before the fields are visited: an object that points back to itself would otherwise
    // recurse without end.
    visited.push_back(std::move(key));
  }
  FieldPrinter printer(builder, depth, visited);
  target.VisitFields(printer);
}

// Objects give only their type name here, so this recursion enters lists and maps but never an
// object's fields. A map of two entries reads {"a": 1, "b": 2}.
std::string ClassUtility::FormatValue(const DebugValue& value) {
  switch (value.kind()) {
    case DebugValue::Kind::Null:
      return "null";
    case DebugValue::Kind::Simple:
      return value.IsString() ? "\"" + value.Text() + "\"" : value.Text();
    case DebugValue::Kind::Map: {
      std::string text = "{";
      for (size_t i = 0; i < value.Entries().size(); ++i) {
        const auto& [key, mapped] = value.Entries()[i];
        text += (i ? ", " : "") + FormatValue(key) + ": " + FormatValue(mapped);
      }
      return text + "}";
    }
    case DebugValue::Kind::List: {
      std::string text = "[";
      for (size_t i = 0; i < value.Elements().size(); ++i) text += (i ? ", " : "") + FormatValue(value.Elements()[i]);
      return text + "]";
    }
    case DebugValue::Kind::Object:
      return value.TypeName();
  }
  // Every Kind returns inside the switch; this only gives a result for a value outside the
  // enumeration.
  return {};
}

}  // namespace devtools
