// vantorel-levels: the level tool (see Workshop.h).
#include <cstdio>
#include <string_view>
#include <vector>

#include "Workshop.h"
#include "platform/Assets.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "verify/Verify.h"

int main(int argc, char** argv) {
  platform::RealFileSystem files;
  // From here on a failure prints its message and ends with status 1 before a command has run.
  auto executable = platform::ExecutablePath();
  if (!executable) {
    std::fprintf(stderr, "%s\n", executable.Message().c_str());
    return 1;
  }
  auto root = platform::FindAssetsFolder(executable.Value(), platform::Environment::Process());
  if (!root) {
    std::fprintf(stderr, "%s\n", root.Message().c_str());
    return 1;
  }
  platform::Assets assets(root.Value(), files);
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  // The verify command is answered here, and its status becomes the exit status.
  if (!arguments.empty() && arguments[0] == "verify") return levels::RunVerify(arguments, assets);
  data::WorkshopOutput output;
  int status = levelgen::RunLevelTool(arguments, assets, files, output);
  // The text a command gathered in `output` is printed after it ends, whatever its status, so a
  // failed run still shows its messages.
  std::fputs(output.out.c_str(), stdout);
  std::fputs(output.err.c_str(), stderr);
  return status;
}
