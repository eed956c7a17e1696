#pragma once
// The SDK debugger's pages: the ad service the game calls, the mediation layer behind it (with its ad-unit panel),
// and the attribution module. Each reads the live state when the debugger draws it, and works before the part it
// shows has started: it then says so.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/analytics/SdkAttribution.h"
#include "devtools/sdk/DebuggerContracts.h"

namespace devtools {

// The game-facing ad service: its buttons call it, its fields say what it has ready.
class AdServiceDebugger final : public IDebuggerCategory {
 public:
  std::string Name() override { return "AdService"; }
  // None without a registered ad service; each looks the service up again when pressed.
  std::vector<DebuggerButton> Buttons() override;
  // "AdService": "Not Exist" without a service; otherwise whether each fullscreen format is ready and whether the
  // banner shows.
  std::vector<DebuggerField> Fields() override;
  std::vector<DebuggerObjectField> ObjectFields() override;
};

// The mediation layer: its version, segments, last loaded revenues and floors, and its settings object.
class AdMaxDebugger final : public DebuggerCategoryT<AdMaxDebugger> {
 public:
  std::vector<DebuggerButton> Buttons() override;
  std::vector<DebuggerField> Fields() override;
  std::vector<DebuggerObjectField> ObjectFields() override;
  static std::string GetSdkVersion();
  // What "Check Sorting Status" shows in the dialog.
  static std::string SortingStatusText(bool working);
};

// The attribution module: how it was started, what it reported and every event outcome. Tokens show only their
// last characters. Without the module its fields cannot be read, and the debugger says so in its log.
class AdjustDebugger final : public DebuggerCategoryT<AdjustDebugger> {
 public:
  std::vector<DebuggerButton> Buttons() override;
  std::vector<DebuggerField> Fields() override;

  // The event list as rich text, newest first; "NULL" without the outcome list's service, "No events found"
  // when it is empty.
  static std::string EventListText(const data::IAttributionEventCallbackListProvider* provider);
  static std::string_view EnvironmentName(data::AttributionEnvironment environment);
  static std::string_view CampaignTypeName(data::ECampaignType type);
};

// A small JSON printer for the attribution page: two spaces per level, keys in their order.
class JsonUtility {
 public:
  // "{}" for a text that is not a JSON object or is an empty one; otherwise the object printed over several lines.
  static std::string PrettyFormatJson(std::string_view jsonObject);
  // Backslash, double quote, line feed, carriage return and tab written as escapes.
  static std::string EscapeString(std::string_view input);
  static void AppendIndent(std::string& builder, int count);
};

}  // namespace devtools
