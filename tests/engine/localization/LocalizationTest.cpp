/*
 * Drives Localization through a Runtime, with the string files held in a map and the log held in
 * memory. The fixture's reader serves the map, and Load steps frames until initialisation is done.
 * The tests then select locales and look up strings, which come from the selected locale, else
 * from English, else are the key itself. A test that needs a broken file changes the map before it
 * initialises.
 */
#include "engine/localization/Localization.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/Runtime.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

struct MemoryLog final : LogSink {
  std::vector<std::string> lines;
  void Write(LogLevel, std::string_view message) override { lines.emplace_back(message); }
  size_t Count(std::string_view part) const {
    // Counts lines that contain the part, so a line holding it twice counts once.
    return size_t(std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.find(part) != l.npos; }));
  }
};

struct LocalizationFixture : ::testing::Test {
  MemoryLog log;
  Runtime runtime{{.log = &log}};
  Localization& strings = runtime.AddSystem<Localization>();
  // French lacks Unlock and OnlyEn so that lookups must fall back, and "xx" is listed without a
  // file. The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, std::string, std::less<>> files = {
      {"strings/locales.json", R"([{"code":"fr","name":"French"},{"code":"en","name":"English"},{"code":"xx"}])"},
      {"strings/en.json",
       R"({"General":{"Level":"Level ","Unlock":"Unlock at level {0}","Pair":"{1} of {0} {{x}}","OnlyEn":"english"}})"},
      {"strings/fr.json", R"({"General":{"Level":"Niveau ","Pair":"{0} sur {1}"}})"},
  };
  Localization::ReadText Reader() {
    // Captures the fixture and reads the map at call time, so a file changed before Initialize is
    // the one that gets loaded.
    return [this](std::string_view path) -> std::optional<std::string> {
      auto it = files.find(path);
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
  }
  void Load() {
    Task<size_t> init = strings.Initialize(Reader(), "strings");
    // The cap of five frames turns a stalled initialisation into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 5 && !init.IsDone(); ++i) runtime.Step(1 / 60.0f);
    ASSERT_TRUE(init.IsDone());
    EXPECT_EQ(init.Result(), 2u);  // "xx" has no file
  }
};

TEST(FormatText, FillsPlaceholdersAndKeepsTheRest) {
  // Two arguments make {2} out of range, and such a placeholder stays as written.
  const std::string args[] = {"7", "b"};
  struct Case {
    std::string_view text, expected;
  } cases[] = {
      {"Unlock at level {0}", "Unlock at level 7"},
      {"{1}{0}{1}", "b7b"},
      {"{2} stays", "{2} stays"},
      {"{{0}} and }}", "{0} and }"},
      {"{x} {", "{x} {"},
      {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(FormatText(c.text, args), c.expected) << c.text;
}

TEST_F(LocalizationFixture, InitialisationIsAwaitableAndSelectsEnglish) {
  bool ready = false;
  // The references are parameters, not captures: a coroutine keeps its parameters in its frame,
  // while captures stay behind in the lambda object.
  auto waiter = [](Localization& s, bool& flag) -> Task<> {
    co_await s.WhenInitialized();
    flag = true;
  };
  Task<> wait = waiter(strings, ready);
  EXPECT_FALSE(ready);
  Load();
  runtime.Step(1 / 60.0f);
  EXPECT_TRUE(ready);
  ASSERT_EQ(strings.AvailableLocales().size(), 2u);
  EXPECT_EQ(strings.AvailableLocales()[0].name, "French");
  // French comes first in the list, so the selection does not simply take the first entry.
  EXPECT_EQ(strings.Selected().code, "en");
  EXPECT_EQ(log.Count("xx.json"), 1u);
}

TEST_F(LocalizationFixture, FallsBackToEnglishThenToTheKeyLoggedOnce) {
  Load();
  std::vector<std::string> seen;
  Subscription changed = strings.selectedChanged.Subscribe([&](const Locale& l) { seen.push_back(l.code); });
  EXPECT_FALSE(strings.Select("de"));
  EXPECT_TRUE(strings.Select("fr"));
  EXPECT_EQ(seen, std::vector<std::string>{"fr"});

  EXPECT_EQ(strings.Get("General", "Level"), "Niveau ");
  EXPECT_EQ(strings.Format("General", "Pair", 3, "five"), "3 sur five");
  EXPECT_EQ(strings.Get("General", "OnlyEn"), "english");
  EXPECT_EQ(strings.Format("General", "Unlock", 12), "Unlock at level 12");
  EXPECT_EQ(strings.Get("General", ""), "");
  EXPECT_EQ(strings.Get("General", "Claim"), "Claim");
  EXPECT_EQ(strings.Get("General", "Claim"), "Claim");
  // The same key in another table is a separate miss, so it gets a log line of its own.
  EXPECT_EQ(strings.Get("Language", "Claim"), "Claim");
  EXPECT_EQ(log.Count("'Claim' in table 'General'"), 1u);
  EXPECT_EQ(log.Count("'Claim' in table 'Language'"), 1u);

  strings.Select("en");
  // The English pattern puts argument 1 before argument 0, and its doubled braces come out single.
  EXPECT_EQ(strings.Format("General", "Pair", 3, "five"), "five of 3 {x}");
}

TEST_F(LocalizationFixture, MalformedTablesAreLoggedAndLeftOut) {
  files["strings/fr.json"] = "{not json";
  Task<size_t> init = strings.Initialize(Reader(), "strings");
  for (int i = 0; i < 5; ++i) runtime.Step(1 / 60.0f);
  ASSERT_TRUE(init.IsDone());
  // Only English is left: French does not parse and "xx" has no file.
  EXPECT_EQ(init.Result(), 1u);
  EXPECT_FALSE(strings.Select("fr"));
  EXPECT_EQ(log.Count("locale 'fr'"), 1u);
}

TEST_F(LocalizationFixture, ALocalizedLabelFollowsTheSelectedLocale) {
  Load();
  GameObject& title = runtime.world().CreateObject("Title");
  Text& text = title.Add<Text>();
  auto& localized = title.Add<LocalizedText>();
  localized.Set("Pair", {"1", "3"});
  EXPECT_EQ(text.text, "3 of 1 {x}");
  strings.Select("fr");
  EXPECT_EQ(text.text, "1 sur 3");
  title.SetActive(false);
  strings.Select("en");
  // An inactive label ignores the change of locale and catches up when it is activated again.
  EXPECT_EQ(text.text, "1 sur 3");
  title.SetActive(true);
  EXPECT_EQ(text.text, "3 of 1 {x}");
}

}  // namespace
