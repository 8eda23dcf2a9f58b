#pragma once
// Words of search terms and how often they occur in a page, for the best-page
// search. Text is Windows-1252.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelmora {

// Characters that end a word of the terms, and characters dropped from them.
bool IsTermSeparator(char c);
bool IsIgnoredTermCharacter(char c);
// Letters for the boundary test: A-Z, a-z, Ä, Ö, ä, ö, ü (not digits, not ß).
bool IsWordCharacter(char c);

// The terms (trimmed) cut into lower-case words: a run of separators ends a
// word once, ignored characters are dropped. Never empty: terms without a
// word give one empty word.
std::vector<std::string> SplitSearchWords(std::string_view terms);

// How often word occurs in text, both lower-cased: an occurrence counts
// unless the characters on both sides are word characters; the search goes
// on after the character that follows each occurrence, and the start of what
// remains counts as a non-word character. An empty word never occurs.
int CountWordOccurrences(std::string_view text, std::string_view word);

// CountWordOccurrences for many words at once, in one pass over a text: the
// words go into one automaton, so counting a thousand words costs about as
// much as counting one.
class WordCounter {
 public:
  // words: lower-case; empty words are allowed and count 0.
  explicit WordCounter(std::vector<std::string> words);

  std::size_t WordCount() const { return words_.size(); }
  // counts[i] := occurrences of word i in lowerText (resized to WordCount()).
  void Count(std::string_view lowerText, std::vector<int>& counts) const;

 private:
  std::vector<std::string> words_;
  std::uint8_t classOf_[256] = {};
  std::size_t classes_ = 1;  // class 0: characters in no word
  std::vector<std::int32_t> next_;       // state * classes_ + class -> state
  std::vector<std::int32_t> wordAt_;     // word ending in the state, or -1
  std::vector<std::int32_t> outputLink_; // nearest suffix state where a word ends, or -1
  std::vector<std::pair<std::size_t, std::size_t>> repeats_;  // word given twice -> its first index
};

}  // namespace pelmora
