/*
 * Cuts search terms into lower-case words and counts how often words occur in page text, using one
 * boundary rule kept in TakeOccurrence. CountWordOccurrences finds a single word by repeated
 * searches. WordCounter builds an Aho–Corasick automaton over all its words, scans the text once,
 * and passes each match to the same TakeOccurrence with a resume position per word, so for
 * lower-case input its counts equal those of CountWordOccurrences.
 */
#include "keywords/WordCount.h"

#include <deque>
#include <string>

#include "formats/Cp1252.h"
#include "formats/TextHelpers.h"

namespace pelmora {

bool IsTermSeparator(char c) {
  switch (c) {
    // A character in neither list stays in the word, so "v1.2" remains one word.
    case ' ': case '!': case '&': case '(': case ')': case '+': case ',': case '-': case '/': case ':':
    case ';': case '=': case '?': case '[': case '\\': case ']': case '_': case '{': case '}':
      return true;
    default:
      return false;
  }
}

bool IsIgnoredTermCharacter(char c) {
  switch (c) {
    case '#': case '$': case '%': case '*': case '<': case '>': case '|': case '~': case '\xA7':
      return true;
    default:
      return false;
  }
}

bool IsWordCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  switch (c) {
    case '\xC4': case '\xD6': case '\xE4': case '\xF6': case '\xFC':
      return true;
    default:
      return false;
  }
}

std::vector<std::string> SplitSearchWords(std::string_view terms) {
  const std::string trimmed = TrimControl(terms);
  std::vector<std::string> words;
  std::string current;
  for (char c : trimmed) {
    if (IsIgnoredTermCharacter(c)) continue;
    if (IsTermSeparator(c)) {
      // Ignored characters are skipped above, so the current word is empty
      // exactly when the previous kept character was a separator (or none).
      if (!current.empty()) words.push_back(LowerCase(current));
      current.clear();
    } else {
      current += c;
    }
  }
  // An empty word is added only when no word was found, so "" and "!!" each give one empty word
  // while "a!" gives only "a".
  if (!current.empty() || words.empty()) words.push_back(LowerCase(current));
  return words;
}

namespace {

// One occurrence found at start; updates the count and where the search goes on.
inline void TakeOccurrence(std::string_view text, std::size_t start, std::size_t length, std::size_t& resume,
                           int& count) {
  // The character before the occurrence is checked only when the occurrence does not start right
  // at resume; the character skipped there counts as a non-word character.
  const bool wordBefore = start != resume && IsWordCharacter(text[start - 1]);
  const std::size_t after = start + length;
  const bool wordAfter = after < text.size() && IsWordCharacter(text[after]);
  // "auto" counts in "autobahn" and in "das auto", but not in "xautox", where letters stand on
  // both sides.
  if (!(wordBefore && wordAfter)) ++count;
  // Skips the character after the occurrence, so "aa" occurs once in "aaaa": it is found at 0, and
  // the next search starts at 3.
  resume = after + 1;
}

}  // namespace

int CountWordOccurrences(std::string_view text, std::string_view word) {
  if (word.empty()) return 0;
  const std::string lowerText = LowerCase(text);
  const std::string lowerWord = LowerCase(word);
  const std::string_view all = lowerText;
  int count = 0;
  std::size_t resume = 0;
  while (resume < all.size()) {
    const std::size_t found = all.find(lowerWord, resume);
    if (found == std::string_view::npos) break;
    TakeOccurrence(all, found, lowerWord.size(), resume, count);
  }
  return count;
}

WordCounter::WordCounter(std::vector<std::string> words) : words_(std::move(words)) {
  for (const std::string& word : words_) {
    for (char c : word) {
      // Each distinct byte used in the words gets a class from 1 upward; every other byte keeps
      // class 0.
      std::uint8_t& cls = classOf_[static_cast<unsigned char>(c)];
      if (cls == 0) cls = static_cast<std::uint8_t>(classes_++);
    }
  }
  // The trie; -1 marks a missing edge until the automaton is completed.
  next_.assign(classes_, -1);
  wordAt_.assign(1, -1);
  for (std::size_t w = 0; w < words_.size(); ++w) {
    // Empty words get no state, so they are never matched and keep the 0 that Count assigns.
    if (words_[w].empty()) continue;
    std::int32_t state = 0;
    for (char c : words_[w]) {
      const std::size_t slot = static_cast<std::size_t>(state) * classes_ + classOf_[static_cast<unsigned char>(c)];
      if (next_[slot] < 0) {
        next_[slot] = static_cast<std::int32_t>(wordAt_.size());
        wordAt_.push_back(-1);
        next_.resize(next_.size() + classes_, -1);
      }
      state = next_[slot];
    }
    std::int32_t& owner = wordAt_[static_cast<std::size_t>(state)];
    if (owner < 0) {
      owner = static_cast<std::int32_t>(w);
    } else {
      // A repeated word shares the state of its first copy, and Count copies the count over.
      repeats_.push_back({w, static_cast<std::size_t>(owner)});
    }
  }
  // Breadth-first: failure links, output links and the full transition table.
  std::vector<std::int32_t> failure(wordAt_.size(), 0);
  outputLink_.assign(wordAt_.size(), -1);
  std::deque<std::int32_t> queue;
  for (std::size_t c = 0; c < classes_; ++c) {
    std::int32_t& edge = next_[c];
    // At the root, class 0 and every missing first character lead back to the root. The states one
    // character deep keep failure 0 and are queued.
    if (c == 0 || edge < 0) {
      edge = 0;
    } else {
      queue.push_back(edge);
    }
  }
  while (!queue.empty()) {
    const std::int32_t state = queue.front();
    queue.pop_front();
    const std::size_t row = static_cast<std::size_t>(state) * classes_;
    for (std::size_t c = 0; c < classes_; ++c) {
      std::int32_t& edge = next_[row + c];
      // The failure state is shallower and therefore already completed, so this edge is never -1.
      const std::int32_t fallback = next_[static_cast<std::size_t>(failure[static_cast<std::size_t>(state)]) * classes_ + c];
      // Class 0 bytes appear in no word, so no match can span one.
      if (c == 0) {
        edge = 0;
      } else if (edge < 0) {
        edge = fallback;
      } else {
        failure[static_cast<std::size_t>(edge)] = fallback;
        // Points past failure states where no word ends, to the nearest state where one does.
        outputLink_[static_cast<std::size_t>(edge)] =
            wordAt_[static_cast<std::size_t>(fallback)] >= 0 ? fallback : outputLink_[static_cast<std::size_t>(fallback)];
        queue.push_back(edge);
      }
    }
  }
}

void WordCounter::Count(std::string_view lowerText, std::vector<int>& counts) const {
  counts.assign(words_.size(), 0);
  std::vector<std::size_t> resume(words_.size(), 0);
  std::int32_t state = 0;
  for (std::size_t i = 0; i < lowerText.size(); ++i) {
    state = next_[static_cast<std::size_t>(state) * classes_ + classOf_[static_cast<unsigned char>(lowerText[i])]];
    // Visits the word that ends here, then each shorter word that ends here as its suffix.
    std::int32_t match = wordAt_[static_cast<std::size_t>(state)] >= 0 ? state : outputLink_[static_cast<std::size_t>(state)];
    while (match >= 0) {
      const auto w = static_cast<std::size_t>(wordAt_[static_cast<std::size_t>(match)]);
      const std::size_t length = words_[w].size();
      // For "ab" ending at i = 2 in "xab", start is 1.
      const std::size_t start = i + 1 - length;
      // Occurrences come in order of their start; those inside the part
      // already cut off are not seen by the sequential search.
      if (start >= resume[w]) TakeOccurrence(lowerText, start, length, resume[w], counts[w]);
      match = outputLink_[static_cast<std::size_t>(match)];
    }
  }
  // Filled after the scan, since only the first copy of a word is in the automaton.
  for (const auto& [word, first] : repeats_) counts[word] = counts[first];
}

}  // namespace pelmora
