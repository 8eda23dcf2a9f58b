#pragma once
// Regular expressions on 8-bit text (Windows-1252 bytes, no UTF mode).
//
// Line breaks are CR, LF and CR LF: "." never matches them and, in multi-line
// mode, "^" and "$" match next to each of them. Searching is bounded: a
// pattern that would need too many steps on a text stops with no further
// match instead of hanging.

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ErrorName.h"

namespace pelmora {

// Thrown for a pattern that does not compile; what() names the fault and
// its offset in the pattern.
class RegexError : public std::runtime_error, public NamedError {
 public:
  std::string_view TypeName() const noexcept override { return "RegexError"; }
  explicit RegexError(const std::string& message) : std::runtime_error(message) {}
};

struct RegexOptions {
  bool caseSensitive = true;
  bool dotMatchesLineBreaks = false;
  // Off: every quantifier takes as little as it can ("?" after it then makes
  // it take as much as it can).
  bool greedy = true;
  // "^" and "$" also match at line breaks.
  bool multiLine = false;
};

// One match: group 0 is the whole match. Views point into the searched text.
class RegexMatch {
 public:
  RegexMatch(std::string_view subject, std::vector<std::pair<std::size_t, std::size_t>> groups)
      : subject_(subject), groups_(std::move(groups)) {}

  // Number of groups including group 0.
  std::size_t GroupCount() const { return groups_.size(); }
  // The group's text; empty for a group that did not take part or does not exist.
  std::string_view Group(std::size_t index) const;
  // 0-based offset of the group in the text (npos when it did not take part).
  std::size_t GroupOffset(std::size_t index) const;

 private:
  std::string_view subject_;
  std::vector<std::pair<std::size_t, std::size_t>> groups_;  // [start, end), npos when unset
};

class Regex {
 public:
  Regex(std::string_view pattern, RegexOptions options = {});
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // Capturing groups of the pattern (group 0 not counted).
  std::size_t CaptureCount() const;

  // Every match from left to right, without overlaps; an empty match moves
  // the search on by one character. onMatch returns false to stop. Returns
  // false when the search was cut short because it took too many steps.
  bool ForEachMatch(std::string_view subject, const std::function<bool(const RegexMatch&)>& onMatch) const;

  // All matches (ForEachMatch collected).
  std::vector<RegexMatch> AllMatches(std::string_view subject) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pelmora
