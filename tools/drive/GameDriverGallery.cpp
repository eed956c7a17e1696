// gallery: contact sheets of every modal, page and board mechanic, drawn by the game.
#include "Answers.h"
#include "GameDriver.h"

namespace drive {

std::string GameDriver::Gallery(const std::string& folder) {
  _faults.clear();
  app::GalleryReport report = _target.Gallery(folder);
  Observe();
  if (!report.error.empty())
    return Answer({{"ok", false}, {"error", report.error}, {"failures", report.failures}, {"faults", _faults}});
  return Answer({{"ok", true},
                 {"sheets", report.sheets},
                 {"tiles", report.tiles},
                 {"failures", report.failures},
                 {"faults", _faults}});
}

}  // namespace drive
