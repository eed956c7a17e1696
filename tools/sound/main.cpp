// vantorel-sound: renders the sound recipes into the game's audio files.
//   vantorel-sound RECIPES_FOLDER OUTPUT_FOLDER [--wav]
// Every RECIPES_FOLDER/<key>.txt becomes OUTPUT_FOLDER/<key>.ogg (or .wav).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Synth.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: vantorel-sound RECIPES_FOLDER OUTPUT_FOLDER [--wav]\n";
    return 2;
  }
  std::filesystem::path recipes = argv[1], output = argv[2];
  bool wav = argc > 3 && std::string(argv[3]) == "--wav";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(recipes))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::filesystem::create_directories(output);
  try {
    for (const auto& file : files) {
      std::ifstream in(file);
      std::stringstream text;
      text << in.rdbuf();
      std::string key = file.stem().string();
      sound::Recipe recipe = sound::ParseRecipe(key, text.str());
      std::vector<float> samples = sound::Render(recipe);
      // Music is long and quiet: the lowest quality keeps it small without audible loss.
      std::string bytes = wav ? sound::EncodeWav(samples, recipe.rate)
                              : sound::EncodeOgg(samples, recipe.rate, recipe.music ? 0.0f : 0.3f);
      auto target = output / (key + (wav ? ".wav" : ".ogg"));
      std::ofstream(target, std::ios::binary) << bytes;
      std::cout << target.string() << ": " << recipe.length << " s, " << bytes.size() / 1024 << " KiB\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "vantorel-sound: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
