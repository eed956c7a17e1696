#pragma once
// Keeps a label in the selected locale: sets the Text on its object to an entry of a string table, formatted with
// args, when it is enabled and whenever the selected locale changes. Needs the Localization system.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

class LocalizedText final : public Component {
 public:
  std::string table = "General";
  std::string key;
  std::vector<std::string> args;

  // Sets the entry (and its arguments) and shows it at once.
  void Set(std::string newKey, std::vector<std::string> newArgs = {});
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Subscription _localeChanged;
};

}  // namespace engine
