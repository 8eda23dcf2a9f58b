/*
 * Compiles patterns with PCRE2 in 8-bit mode and walks their matches. The constructor makes CR, LF
 * and CR LF the line breaks, turns RegexOptions into compile flags, tries JIT compilation and
 * attaches a match context that carries the step limit; Impl owns the compiled code and that
 * context. ForEachMatch calls pcre2_match again and again from a moving start offset, turns each
 * output vector into the group pairs of a RegexMatch, and steps over empty matches itself;
 * AllMatches collects what it yields. A RegexMatch keeps only views and offsets into the searched
 * text, so that text must outlive it.
 */
#include "platform/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace pelmora {
namespace {

// Steps one search may take before it gives up; far above what any real
// answer page needs, low enough that a pathological one ends quickly.
constexpr std::uint32_t kMatchLimit = 5'000'000;

// A negative length (an unknown code, or a message too long for the buffer) falls back to the bare
// number.
std::string ErrorMessage(int code) {
  PCRE2_UCHAR buffer[256];
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
  if (length < 0) return "regular expression error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

// Lets the constructor free the compile context on every way out, including its throws.
struct CompileContextDeleter {
  void operator()(pcre2_compile_context* context) const { pcre2_compile_context_free(context); }
};

}  // namespace

// PCRE2's free functions do nothing on null, so a throwing constructor can leave either member
// unset and the destructor still runs correctly.
struct Regex::Impl {
  pcre2_code* code = nullptr;
  pcre2_match_context* matchContext = nullptr;
  ~Impl() {
    pcre2_match_context_free(matchContext);
    pcre2_code_free(code);
  }
};

// An out-of-range index and an unset group both give an empty view; otherwise the text is sliced
// by [start, end). For example, the pair {2, 5} on "abcdefg" gives "cde".
std::string_view RegexMatch::Group(std::size_t index) const {
  if (index >= groups_.size() || groups_[index].first == std::string_view::npos) return {};
  return subject_.substr(groups_[index].first, groups_[index].second - groups_[index].first);
}

// An index past the last group also gives npos, the same as an unset group.
std::size_t RegexMatch::GroupOffset(std::size_t index) const {
  return index < groups_.size() ? groups_[index].first : std::string_view::npos;
}

Regex::Regex(std::string_view pattern, RegexOptions options) : impl_(std::make_unique<Impl>()) {
  std::unique_ptr<pcre2_compile_context, CompileContextDeleter> context(pcre2_compile_context_create(nullptr));
  if (!context) throw std::bad_alloc();
  // ANYCRLF makes CR, LF and CR LF the line breaks for ".", "^" and "$"; the BSR setting below
  // makes "\R" match the same set.
  pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
  pcre2_set_bsr(context.get(), PCRE2_BSR_ANYCRLF);
  std::uint32_t flags = 0;
  if (!options.caseSensitive) flags |= PCRE2_CASELESS;
  if (options.dotMatchesLineBreaks) flags |= PCRE2_DOTALL;
  // PCRE2_UNGREEDY swaps the meaning of each quantifier and its "?" form.
  if (!options.greedy) flags |= PCRE2_UNGREEDY;
  if (options.multiLine) flags |= PCRE2_MULTILINE;
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  // The length is passed, so the pattern need not end in NUL and may contain one.
  impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error,
                              &errorOffset, context.get());
  if (impl_->code == nullptr)
    throw RegexError(ErrorMessage(error) + " at offset " + std::to_string(errorOffset));
  // The compiled machine code is much faster; without JIT support the
  // interpreter does the same work.
  pcre2_jit_compile(impl_->code, PCRE2_JIT_COMPLETE);
  // One match context serves every search of this Regex; it is only read during a match, so const
  // calls can share it.
  impl_->matchContext = pcre2_match_context_create(nullptr);
  if (impl_->matchContext == nullptr) throw std::bad_alloc();
  pcre2_set_match_limit(impl_->matchContext, kMatchLimit);
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

std::size_t Regex::CaptureCount() const {
  std::uint32_t count = 0;
  pcre2_pattern_info(impl_->code, PCRE2_INFO_CAPTURECOUNT, &count);
  return count;
}

bool Regex::ForEachMatch(std::string_view subject, const std::function<bool(const RegexMatch&)>& onMatch) const {
  // The match data is sized from the pattern (captures plus group 0) and made per call, so each
  // search has its own.
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(impl_->code, nullptr);
  if (data == nullptr) throw std::bad_alloc();
  struct DataGuard {
    pcre2_match_data* data;
    ~DataGuard() { pcre2_match_data_free(data); }
  } guard{data};

  const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
  std::size_t start = 0;
  std::uint32_t extraFlags = 0;
  // "<=" lets a search find an empty match at the very end: "x*" on "ab" matches empty at offset
  // 2.
  while (start <= subject.size()) {
    const int result = pcre2_match(impl_->code, text, subject.size(), start, extraFlags, data, impl_->matchContext);
    // Without extra flags, no match means the text is done, which counts as success.
    if (result == PCRE2_ERROR_NOMATCH) {
      if (extraFlags == 0) return true;
      // No non-empty match at an empty match's place: step over one character
      // (CR LF counts as one, so a search never stops between the two).
      ++start;
      if (start < subject.size() && subject[start - 1] == '\r' && subject[start] == '\n') ++start;
      extraFlags = 0;
      continue;
    }
    // Any other negative result, such as the step limit being hit, ends the search with false.
    if (result < 0) return false;  // step limit or another run-time error
    const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data);
    // The result is one more than the highest group that was set, so pairs at or above it are
    // unset; a group below it can still be PCRE2_UNSET when it did not take part.
    const std::uint32_t pairs = pcre2_get_ovector_count(data);
    std::vector<std::pair<std::size_t, std::size_t>> groups;
    groups.reserve(pairs);
    for (std::uint32_t i = 0; i < pairs; ++i) {
      if (i < static_cast<std::uint32_t>(result) && vector[2 * i] != PCRE2_UNSET)
        groups.emplace_back(vector[2 * i], vector[2 * i + 1]);
      else
        groups.emplace_back(std::string_view::npos, std::string_view::npos);
    }
    const std::size_t matchStart = vector[0];
    const std::size_t matchEnd = vector[1];
    // A callback that stops the search still gets true, since nothing was cut short.
    if (!onMatch(RegexMatch(subject, std::move(groups)))) return true;
    // Trace of "a*" on "baa": an empty match at 0; the anchored non-empty retry at 0 fails, so the
    // search steps to 1; "aa" matches over [1, 3); an empty match at 3; the retry fails, start
    // becomes 4, past the end, and the loop ends.
    start = matchEnd;
    // After an empty match, first look for a non-empty one at the same place.
    extraFlags = matchEnd == matchStart ? (PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED) : 0;
  }
  return true;
}

// The collecting callback never stops the search. The bool from ForEachMatch is dropped, so a
// search cut off by the step limit returns the matches found up to then.
std::vector<RegexMatch> Regex::AllMatches(std::string_view subject) const {
  std::vector<RegexMatch> matches;
  ForEachMatch(subject, [&](const RegexMatch& match) {
    matches.push_back(match);
    return true;
  });
  return matches;
}

}  // namespace pelmora
