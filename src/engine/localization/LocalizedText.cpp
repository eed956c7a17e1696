/*
 * Routes enabling, Set and locale changes through Refresh, which writes the label; a field
 * assigned directly shows only at the next of these.
 */
#include "engine/localization/LocalizedText.h"

#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {

void LocalizedText::Set(std::string newKey, std::vector<std::string> newArgs) {
  key = std::move(newKey);
  args = std::move(newArgs);
  Refresh();
}

void LocalizedText::Refresh() {
  auto* strings = Runtime::Current().FindSystem<Localization>();
  auto* label = gameObject().Get<Text>();
  // Without the system or a Text, the label stays as it is.
  if (strings && label) label->text = strings->Get(table, key, args);
}

void LocalizedText::OnEnable() {
  if (auto* strings = Runtime::Current().FindSystem<Localization>())
    _localeChanged = strings->selectedChanged.Subscribe([this](const Locale&) { Refresh(); });
  Refresh();
}

// While disabled it misses locale changes; OnEnable catches up by refreshing.
void LocalizedText::OnDisable() { _localeChanged.Reset(); }

}  // namespace engine
