/*
 * Runs TextFaults over one hand-made answer that sets each fault beside harmless look-alikes, so
 * an extra report fails as surely as a missing one. Label builds the entries, and the test passes
 * them through once with a path filter and once without. Faults come back in label order, which
 * the checks by index rely on.
 */
#include "support/TextChecks.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

json Label(const char* text, const char* path, json box, json drawn, json clip = nullptr) {
  // Alpha 1 keeps a label above the faint limit, and a null clip means no mask cuts it.
  return {{"text", text}, {"path", path}, {"box", box},      {"drawn", drawn},
          {"clip", clip}, {"fits", true}, {"shrunk", false}, {"alpha", 1.0}};
}

// One screen of labels with one of each fault and each look-alike that is not one.
TEST(TextChecks, FindsClippedAndOverlappingTextAndNothingElse) {
  // Left is drawn to x 160 and Right starts at 140, so they share 20x40 pixels, well over the
  // slack of 2. Row starts 10 pixels above its mask, so leaving its box is forgiven; Gone lies
  // wholly outside its mask and is skipped.
  json answer = {{"screen", {540, 960}},
                 {"labels",
                  {
                      Label("Fits", "m/title", {100, 100, 200, 60}, {110, 110, 180, 40}),
                      Label("Edge", "m/edge", {100, 200, 200, 60}, {99, 199, 202, 62}),  // soft edge only
                      Label("Too long a word", "m/long", {100, 300, 100, 60}, {60, 310, 180, 40}),
                      Label("Off", "m/off", {500, 400, 100, 60}, {510, 410, 80, 40}),
                      Label("Left", "m/left", {0, 500, 200, 60}, {10, 510, 150, 40}),
                      Label("Right", "m/right", {120, 500, 200, 60}, {140, 510, 150, 40}),
                      Label("Row", "m/list/row", {100, 700, 200, 60}, {110, 590, 180, 40}, {0, 600, 540, 200}),
                      Label("Gone", "m/list/gone", {100, 900, 200, 60}, {110, 150, 180, 40}, {0, 600, 540, 200}),
                      Label("Other", "n/title", {100, 100, 200, 60}, {110, 110, 180, 40}),
                  }}};
  auto faults = testing_support::TextFaults(answer, "m/");
  // Stops here on a wrong count, before the indexing below could run past the end.
  ASSERT_EQ(faults.size(), 3u) << json(faults).dump(1);
  EXPECT_NE(faults[0].find("clipped: \"Too long a word\""), std::string::npos) << faults[0];
  EXPECT_NE(faults[0].find("outside its box"), std::string::npos) << faults[0];
  EXPECT_NE(faults[1].find("clipped: \"Off\""), std::string::npos) << faults[1];
  EXPECT_NE(faults[1].find("off the screen"), std::string::npos) << faults[1];
  EXPECT_NE(faults[2].find("overlap: \"Left\""), std::string::npos) << faults[2];
  EXPECT_NE(faults[2].find("\"Right\""), std::string::npos) << faults[2];
  // Without a filter the other modal's title lands on the first.
  EXPECT_EQ(testing_support::TextFaults(answer).size(), 4u);
}

}  // namespace
