#include <gtest/gtest.h>

#include <random>

#include "formats/Cp1252.h"
#include "keywords/WordCount.h"

namespace pelmora {
namespace {

TEST(SplitSearchWords, SeparatorRunsEndAWordOnceAndIgnoredCharactersVanish) {
  struct Case {
    const char* terms;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"ferienwohnung, ostsee", {"ferienwohnung", "ostsee"}},
      {"  ,,Hotel--Berlin!! ", {"hotel", "berlin"}},
      {"b#e$r%l*i<n>|~\xA7", {"berlin"}},
      {"a,#,b", {"a", "b"}},
      {"\xC4RGER www.test.de", {"\xE4rger", "www.test.de"}},
      {"", {""}},
      {" ,;- ", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitSearchWords(c.terms), c.words) << c.terms;
}

TEST(CountWordOccurrences, CountsUnlessLettersOnBothSides) {
  struct Case {
    const char* text;
    const char* word;
    int count;
  };
  const Case cases[] = {
      {"Cars and a scary car", "car", 2},
      {"4car4", "car", 1},       // digits are not word characters
      {"\xFC" "car\xFC", "car", 0},  // ü is one
      {"\xDF" "car\xDF", "car", 1},  // ß is not
      {"\xDC" "car\xDC", "car", 0},  // Ü is lower-cased to ü first
      {"aaa", "a", 2},           // the character after each occurrence is cut off
      {"carcar", "car", 1},      // the second one loses its first character
      {"car car", "car", 2},
      {"xcar", "car", 1},
      {"", "car", 0},
      {"car", "", 0},
      {"HOTEL hotel", "hotel", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(CountWordOccurrences(c.text, c.word), c.count) << c.text << " / " << c.word;
}

// The one-pass counter must agree with the plain sequential search on every
// text; random texts over a small alphabet hit overlaps, repeats and
// boundaries far more often than real pages do.
TEST(WordCounter, AgreesWithTheSequentialSearch) {
  std::mt19937 random(20070918);
  const std::string alphabet = "ab.\xE4" "1 ";
  auto randomText = [&](std::size_t maxLength) {
    std::string text(random() % (maxLength + 1), ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    return text;
  };
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> words;
    for (int w = 0; w < 6; ++w) {
      std::string word = randomText(4);
      std::erase(word, ' ');  // words never hold separators
      words.push_back(word);
    }
    words.push_back(words.front());  // a repeated word
    const WordCounter counter(words);
    const std::string text = randomText(60);
    std::vector<int> counts;
    counter.Count(text, counts);
    ASSERT_EQ(counts.size(), words.size());
    for (std::size_t w = 0; w < words.size(); ++w) {
      EXPECT_EQ(counts[w], CountWordOccurrences(text, words[w])) << "text \"" << text << "\" word \"" << words[w] << "\"";
    }
  }
}

}  // namespace
}  // namespace pelmora
