// The driver's gallery: every modal, page and board mechanic drawn through the real game into contact sheets.
#include "app/GameHost.h"

namespace app {

GalleryReport GameHost::Gallery(const std::string& folder) {
  GalleryReport report;
  report.error = "the gallery is not drawn yet: " + folder;
  return report;
}

}  // namespace app
