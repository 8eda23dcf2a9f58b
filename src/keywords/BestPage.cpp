/*
 * Scores downloaded page texts against keyword terms to propose the best page for each set of
 * terms. SuggestBestPages cuts the terms into passes of at most kTermsPerPass. Each ScorePass maps
 * every term's words onto one shared list of distinct words and counts them in each page's
 * lowercase text with a single scan. For each query it keeps the highest PageScore among the pages
 * where any of its words occurs. SearchScope owns the progress window and the cancel flag for the
 * whole search, and results below kBestPageMinimumScore become empty strings, meaning the start
 * page.
 */
#include "keywords/BestPage.h"

#include <algorithm>
#include <unordered_map>

#include "base/ProgramFlags.h"
#include "app/ProgressWindow.h"
#include "keywords/KeywordList.h"
#include "keywords/PageText.h"
#include "keywords/WordCount.h"
#include "log/ActivityLog.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

constexpr const char* kNoGoodPageHint =
    TrLater("Hinweis: Es wurde keine gut passende Seite gefunden, die Startseite wird ausgew\xE4hlt.");

void LogSearch(const BestPageEnvironment& env, std::string_view terms) {
  env.log.LogLine(Tr("Suche passendste Datei f\xFCr Schlagwort \"") + std::string(terms) + "\"");
}

// Terms scored together in one scan of the pages; bounds the size of the
// word automaton for very long keyword lists.
constexpr std::size_t kTermsPerPass = 4096;

// One terms text as word indexes into the batch's distinct words.
struct Query {
  // One index into the pass's distinct words for each word of the terms, repeats included.
  std::vector<std::size_t> words;
  // The length of each of those words, in the same order, as PageScore expects.
  std::vector<std::size_t> lengths;
  double bestScore = 0.0;
  // An index into the cached pages, meaningful only once found is true.
  std::size_t bestPage = 0;
  bool found = false;
};

// Clears CancelRequested and hides the progress window however the search ends.
class SearchScope {
 public:
  SearchScope(const BestPageEnvironment& env, std::size_t pageCount)
      : env_(env), progress_(env.progress), shown_(pageCount > kBestPageProgressThreshold) {
    if (!shown_) return;
    progress_.SetText(Tr("Dateien werden untersucht..."));
    progress_.SetMaximum(static_cast<int>(pageCount));
    progress_.SetPosition(0);
    progress_.ShowBar(true);
    progress_.Show();
  }
  ~SearchScope() {
    if (shown_) progress_.Hide();
    // Runs on every exit, normal or cancelled, so a Cancel pressed during the search does not
    // carry over to the next operation.
    env_.flags.CancelRequested = false;
  }
  SearchScope(const SearchScope&) = delete;
  SearchScope& operator=(const SearchScope&) = delete;

  void Advance() {
    if (shown_) progress_.Advance();
    // Events are processed even without the window, since that is how a Cancel click can set
    // CancelRequested during the scan.
    env_.ui.ProcessPendingEvents();
  }

 private:
  const BestPageEnvironment& env_;
  ProgressWindow& progress_;
  bool shown_;
};

// Scores the pages for terms [first, last): their distinct words share one
// counter, so each page is scanned once per pass. False when cancelled.
bool ScorePass(const std::vector<std::string>& terms, std::size_t first, std::size_t last,
               const std::vector<CachedPage>& texts, std::vector<Query>& queries, SearchScope& scope,
               const BestPageEnvironment& env) {
  std::vector<std::string> distinct;
  std::unordered_map<std::string, std::size_t> wordIndex;
  for (std::size_t q = first; q < last; ++q) {
    for (std::string& word : SplitSearchWords(terms[q])) {
      queries[q].lengths.push_back(word.size());
      // A new word gets the next index, and a repeat within or across terms reuses the first one,
      // so one count serves every query that shares the word.
      auto [at, added] = wordIndex.try_emplace(word, distinct.size());
      if (added) distinct.push_back(std::move(word));
      queries[q].words.push_back(at->second);
    }
  }
  const WordCounter counter(std::move(distinct));
  std::vector<int> counts;
  std::vector<int> queryCounts;
  for (std::size_t p = 0; p < texts.size(); ++p) {
    const std::string& text = texts[p].lowerText;
    // An empty text is never scored, which keeps PageScore's n above zero, but it still advances
    // the progress and checks Cancel.
    if (!text.empty()) {
      counter.Count(text, counts);
      for (std::size_t q = first; q < last; ++q) {
        Query& query = queries[q];
        queryCounts.clear();
        for (std::size_t word : query.words) queryCounts.push_back(counts[word]);
        // A page where no word of the terms occurs is no proposal at all:
        // short pages score well without any match.
        if (std::all_of(queryCounts.begin(), queryCounts.end(), [](int count) { return count == 0; })) continue;
        const double score = PageScore(text.size(), query.lengths, queryCounts);
        // Only a strictly higher score replaces the best, so a tie keeps the earlier page.
        if (!query.found || score > query.bestScore) {
          query.bestScore = score;
          query.bestPage = p;
          query.found = true;
        }
      }
    }
    scope.Advance();
    // Cancel is checked after each page, so a pass stops at most one page after the request.
    if (env.flags.CancelRequested) return false;
  }
  return true;
}

}  // namespace

double PageScore(std::size_t n, const std::vector<std::size_t>& wordLengths, const std::vector<int>& counts) {
  const double length = static_cast<double>(n);
  const double wordFactor = 10.0 * static_cast<double>(wordLengths.size());  // C
  double score = 1.0;
  for (std::size_t i = 0; i < wordLengths.size(); ++i) {
    const double c = static_cast<double>(counts[i]) + 2.0;
    // Example: one word of length 5, found 3 times in a 2000-character page, gives c = 5 and
    // wordFactor = 10, so f = 5*50/2000 = 0.125.
    const double f = static_cast<double>(wordLengths[i]) * (c * wordFactor) / length;
    // Each factor is held within [0.05, 1.5], so one weak word cannot zero the product and one
    // strong word cannot swamp it.
    score *= std::clamp(f, 0.05, 1.5);
  }
  // Penalties for short pages stack: a 150-character page is scaled by 150/5000, then by 0.5, 0.4
  // and 0.3, while the 2000-character example gives 0.125*0.4 = 0.05.
  if (n < 5000) score = score * length / 5000.0;
  if (n < 1000) score *= 0.5;
  if (n < 500) score *= 0.4;
  if (n < 200) score *= 0.3;
  if (n < 100) score *= 0.2;
  return score;
}

std::optional<std::vector<std::string>> SuggestBestPages(const std::vector<std::string>& terms,
                                                         PageTextCache& pages, const BestPageEnvironment& env) {
  const std::vector<CachedPage>& texts = pages.Pages();
  // Ceiling division: 5000 terms give 2 passes, and an empty list gives 0.
  const std::size_t passes = (terms.size() + kTermsPerPass - 1) / kTermsPerPass;
  SearchScope scope(env, texts.size() * passes);
  // A single search logs before it starts; a batch logs each search with its
  // hint afterwards, so that every hint follows the line it belongs to.
  const bool single = terms.size() == 1;
  if (single) LogSearch(env, terms.front());
  std::vector<Query> queries(terms.size());
  for (std::size_t first = 0; first < terms.size(); first += kTermsPerPass) {
    const std::size_t last = std::min(first + kTermsPerPass, terms.size());
    // A cancel discards every result, including those of finished passes.
    if (!ScorePass(terms, first, last, texts, queries, scope, env)) return std::nullopt;
  }
  std::vector<std::string> results;
  results.reserve(queries.size());
  for (std::size_t q = 0; q < queries.size(); ++q) {
    if (!single) LogSearch(env, terms[q]);
    // A term with no matching page, or with a best score under the minimum, logs the hint and
    // yields an empty string.
    if (!queries[q].found || queries[q].bestScore < kBestPageMinimumScore) {
      env.log.LogLine(Tr(kNoGoodPageHint));
      results.emplace_back();
    } else {
      results.push_back(texts[queries[q].bestPage].relUrl);
    }
  }
  return results;
}

std::string SuggestBestPage(std::string_view terms, PageTextCache& pages, const BestPageEnvironment& env) {
  auto results = SuggestBestPages({std::string(terms)}, pages, env);
  // A cancel also gives the empty string, which callers read as the start page.
  if (!results) return {};
  return std::move(results->front());
}

std::optional<std::size_t> AutoAssignBestPages(KeywordList& list, PageTextCache& pages,
                                               const BestPageEnvironment& env) {
  std::vector<std::size_t> targets;
  std::vector<std::string> terms;
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const std::string& page = list.At(i).relUrl;
    // Only keywords with no page or with the index file name are searched again, and all others
    // keep their page.
    if (page.empty() || page == list.IndexFileName()) {
      targets.push_back(i);
      terms.push_back(list.At(i).keyword);
    }
  }
  if (targets.empty()) return 0;
  const auto results = SuggestBestPages(terms, pages, env);
  // The search is cancelled before anything is changed, so the list stays as it was.
  if (!results) return std::nullopt;
  std::size_t changed = 0;
  for (std::size_t t = 0; t < targets.size(); ++t) {
    const std::string& page = (*results)[t];
    // An empty proposal, or the page the keyword already has, does not count as a change.
    if (page.empty() || page == list.At(targets[t]).relUrl) continue;
    list.SetPage(targets[t], page);
    list.Log().LogLine(Tr("Erstelle/aktualisiere Schlagwort \"") + list.At(targets[t]).keyword + "\"");
    ++changed;
  }
  return changed;
}

}  // namespace pelmora
