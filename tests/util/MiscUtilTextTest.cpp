/*
 * Checks the text helpers with tables of inputs and exact outputs, including the odd results
 * callers may rely on. Most are pure functions of their input; the random string is tested by its
 * length, its alphabet and its spread instead. Text is UTF-8, and the reversing and hashing cases
 * show where whole characters or UTF-16 units count rather than bytes.
 */
#include "util/MiscUtilText.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "UtilFixture.h"

using namespace util;
using namespace std::string_literals;

namespace {

// The number may have a sign, a fraction without a leading digit and an exponent. The first number
// decides, and each repeat of that same text is cut out, so "x1.5e3 and x1.5e3" leaves "x and x",
// while a different later number stays.
TEST(MiscUtilTextTest, SeparatesTheFirstNumber) {
  struct Case {
    std::string text, number, rest;
  };
  for (const Case& c : std::vector<Case>{{"Level12", "12", "Level"},
                                         {"x1.5e3 and x1.5e3", "1.5e3", "x and x"},
                                         {"a-5", "-5", "a"},
                                         {"Level", "", "Level"},
                                         {"v.5 and 2", ".5", "v and 2"}}) {
    // Filled beforehand to show that both outputs are overwritten even when there is no number.
    std::string number = "stale", rest = "stale";
    SeparateStringAndNum(c.text, number, rest);
    EXPECT_EQ(number, c.number) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
  }
}

TEST(MiscUtilTextTest, ReshapesText) {
  // The function is part of the case, so helpers with the same signature share one table. An
  // underscore goes ahead of each later capital unless one is there already, and a space or dash
  // before the capital ends up behind it. Sentence case needs white space after the full stop, so
  // "a.b" keeps its b. A word wholly in capitals, such as NASA, is left alone. A line break also
  // ends a first sentence and is kept.
  struct Case {
    std::string (*function)(std::string_view);
    std::string input, output;
  };
  for (const Case& c : std::vector<Case>{
           {ToLowerUnderscore, "HelloWorld", "hello_world"},
           {ToLowerUnderscore, "Foo_Bar", "foo_bar"},
           {ToLowerUnderscore, "Hello World", "hello_ world"},
           {ToLowerUnderscore, "ABC", "a_b_c"},
           {ToLowerUnderscore, "a-B", "a_-b"},
           {ToLowerUnderscore, "", ""},
           {ToSentenceCase, "hello. world", "Hello. World"},
           {ToSentenceCase, "a.b", "A.b"},
           {ToSentenceCase, "ok.  \tgo. 1. x", "Ok.  \tGo. 1. X"},
           {ToCapitalizeEachWord, "hello wORLD, NASA don't", "Hello World, NASA Don't"},
           {ToLowerCaseFirstChar, "Hello", "hello"},
           {ToLowerCaseFirstChar, "", ""},
           {GetFirstLine, "one\rtwo\nthree", "one"},
           {GetFirstLine, "single", "single"},
           {GetFirstSentence, "Hi! You.", "Hi!"},
           {GetFirstSentence, "no end\nmore text.", "no end\n"},
           {GetFirstSentence, "no end at all", "no end at all"},
       })
    EXPECT_EQ(c.function(c.input), c.output) << c.input;

  EXPECT_EQ(RemoveSpecialCharacters("a-b c!", "_"), "a_b_c_");
  // Underscores and full stops are kept; each other special character is replaced by the given
  // text, here by nothing.
  EXPECT_EQ(RemoveSpecialCharacters("keep_this.too--ok", ""), "keep_this.toook");
  // Runs of spaces count as one gap, and the words are joined again with single spaces.
  EXPECT_EQ(GetFirstWords("  a   b  c ", 2), "a b");
  EXPECT_EQ(GetFirstWords("a b", 5), "a b");
  EXPECT_EQ(GetFirstWords("a b", 0), "");
  EXPECT_EQ(GetFirstWords("    ", 3), "");
}

TEST(MiscUtilTextTest, JoinsReversesAndDumps) {
  std::array<const char*, 4> parts{"a", "", nullptr, "b"};
  // Empty and null parts are skipped together with their separator.
  EXPECT_EQ(JoinString("-", parts), "a-b");
  EXPECT_EQ(JoinString(", ", std::vector<std::string>{"", "x"}), "x");

  // The pairs are taken by copy because Reverse changes its argument in place. The two bytes of
  // the accented letter must keep their order or the result would not be valid UTF-8.
  for (auto [text, reversed] : std::vector<std::pair<std::string, std::string>>{
           {"", ""}, {"a", "a"}, {"ab", "ba"}, {"abc", "cba"}, {"h\xC3\xA9!", "!\xC3\xA9h"}}) {
    Reverse(text);
    EXPECT_EQ(text, reversed);
  }

  // The separator follows each entry, the last one too.
  EXPECT_EQ(DictToString(std::map<std::string, int>{{"a", 1}, {"b", 2}}), "{ (a, 1), (b, 2), }");
  EXPECT_EQ(DictToString(std::map<std::string, int>{}), "{ }");
}

TEST(MiscUtilTextTest, StableHashIsFixedForEveryText) {
  // Values that saved data and remote tables may hold: they must never change.
  struct Case {
    std::string text;
    int32_t hash;
  };
  for (const Case& c : std::vector<Case>{{"", 371857150},
                                         {"ab", 1093630535},
                                         {"abc", 1099313834},
                                         {"Level_12", -2035104854},
                                         {"\xC3\xA9", 372029253},            // one UTF-16 code unit
                                         {"\xF0\x9D\x84\x9E", 1058752600}})  // a surrogate pair
    EXPECT_EQ(GetStableHashCode(c.text), c.hash) << c.text;
  // A code unit 0 ends the text.
  EXPECT_EQ(GetStableHashCode("ab\0c"s), 1093630535);
  // The zero stands at an odd index here and at an even one above; both must end the text. The s
  // suffix keeps the characters behind the zero in the string.
  EXPECT_EQ(GetStableHashCode("a\0bc"s), GetStableHashCode("a"));
}

class RandomStringTest : public util::testing::UtilTest {};

TEST_F(RandomStringTest, DrawsLowerCaseLetters) {
  EXPECT_EQ(GetRandomString(0), "");
  std::string letters = GetRandomString(200);
  ASSERT_EQ(letters.size(), 200u);
  EXPECT_TRUE(std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
  // With even draws a given letter is absent from 200 with a chance of about (25 / 26)^200, or
  // 0.0004, so more than 15 different ones is a loose bound that does not fail by bad luck.
  EXPECT_GT(std::set<char>(letters.begin(), letters.end()).size(), 15u);
}

}  // namespace
