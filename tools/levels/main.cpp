// vantorel-levels: the level tool (see Workshop.h).
#include <cstdio>
#include <string_view>
#include <vector>

#include "Workshop.h"
#include "platform/Assets.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"

int main(int argc, char** argv) {
  platform::RealFileSystem files;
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
  data::WorkshopOutput output;
  int status = levels::RunLevelTool(arguments, assets, files, output);
  std::fputs(output.out.c_str(), stdout);
  std::fputs(output.err.c_str(), stderr);
  return status;
}
