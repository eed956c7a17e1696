#pragma once
// The JSON form of the saved player records: one unindented object per record, members named by the fields'
// short numeric keys, enumerations as numbers, date-times as ISO 8601 with their kind, the resource map keyed
// by ResourceType names. Reading matches members by key in any order, ignores unknown members, leaves the
// default in place for an absent or null member and replaces lists and maps whole. Pure functions.
#include <optional>
#include <string>
#include <string_view>

#include "data/records/PlayerRecords.h"
#include "platform/Result.h"

namespace data {

class JsonService {
 public:
  // The record as one line of JSON text. T is one of the nine record types.
  template <class T>
  static std::string Serialize(const T& record);
  // The record read from text. No value for text that holds no record (empty, blank or the literal null); an
  // error naming the first bad member when the text is not JSON, not an object, or holds a member whose value
  // does not fit its field (text for a number, a number out of range, an unknown resource name).
  template <class T>
  static platform::Result<std::optional<T>> Deserialize(std::string_view text);
};

}  // namespace data
