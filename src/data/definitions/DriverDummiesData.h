#pragma once
// The names the race's bots drive under: short given names from many places, so that a stage's rivals read like
// other players. A new stage draws its bots' names from this list without repeats.
#include <array>
#include <string_view>

namespace data {

struct DriverDummiesData {
  static constexpr std::array<std::string_view, 61> DriverNames = {
      "Mila",  "Theo",   "Aiko",    "Ravi",  "Lena",  "Omar",  "Noor",  "Felix",  "Sora",  "Ines",   "Kofi",
      "Maya",  "Jonas",  "Priya",   "Luca",  "Zara",  "Hugo",  "Amara", "Kaito",  "Elsa",  "Tomas",  "Leila",
      "Nico",  "Yuki",   "Ada",     "Mateo", "Freya", "Idris", "Chloe", "Aarav",  "Nina",  "Oskar",  "Lucia",
      "Emre",  "Saskia", "Diego",   "Hana",  "Malik", "Vera",  "Finn",  "Rosa",   "Tariq", "Ingrid", "Leo",
      "Anya",  "Kai",    "Beatriz", "Samir", "Greta", "Jin",   "Olga",  "Rafael", "Dalia", "Milo",   "Esme",
      "Bilal", "Clara",  "Tiago",   "Iris",  "Axel",  "Selin"};
};

}  // namespace data
