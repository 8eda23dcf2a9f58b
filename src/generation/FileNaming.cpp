/*
 * Turns a keyword into a free doorway file name. MakeDoorwayFileName takes the folder from the
 * page's template path and gets candidate names from BuildFileNameCandidate. It tries every
 * configured separator with one number before raising the number. IsDoorwayFileNameFree checks
 * each candidate against the disk and the run's reserved names. On success the page's path, URL
 * and name fields are filled; on failure RejectKeyword clears them and logs a line unless silent.
 */
#include "generation/FileNaming.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <unordered_set>

#include "formats/Cp1252.h"
#include "formats/PathHelpers.h"
#include "formats/TextHelpers.h"
#include "generation/DoorwayRun.h"
#include "generation/KeywordPage.h"
#include "log/ActivityLog.h"
#include "project/Project.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

constexpr std::string_view kSeparatedCharacters = "!?\xB4`'\".,:; &/\\()[]<>|*";
constexpr std::string_view kDefaultSeparators = "_-+,";
// The limit applies to the directory plus the name, counted in characters.
constexpr std::size_t kPathLimit = 260;

constexpr std::array<std::string_view, 37> kSmallWords = {
    "und", "oder", "die",  "der", "das",   "bei", "in",   "unter", "\xFC" "ber", "f\xFC" "r",
    "von", "durch", "mit", "ein", "einer", "eine", "eines", "dem", "den",  "ihr",
    "euer", "uns", "and",  "or",  "the",   "about", "can", "my",   "your", "you",
    "our", "de",   "en",   "le",  "la",    "un",  "une"};

struct Transliteration {
  char from;
  std::string_view to;
};
constexpr std::array<Transliteration, 18> kTransliterations = {{
    {'\xE4', "ae"}, {'\xF6', "oe"}, {'\xFC', "ue"}, {'\xE1', "a"}, {'\xE0', "a"}, {'\xE2', "a"},
    {'\xE9', "e"},  {'\xE8', "e"},  {'\xEA', "e"},  {'\xF3', "o"}, {'\xF2', "o"}, {'\xF4', "o"},
    {'\xFA', "u"},  {'\xF9', "u"},  {'\xFB', "u"},  {'\xDF', "ss"}, {'\xF1', "n"}, {'\xE7', "c"},
}};

std::string Transliterate(std::string_view text) {
  std::string result;
  result.reserve(text.size() + 8);
  for (char c : text) {
    std::string_view replacement;
    for (const Transliteration& t : kTransliterations) {
      // There is no break, so a later entry for the same byte would win.
      if (t.from == c) replacement = t.to;
    }
    if (replacement.empty()) {
      result += c;
    } else {
      result += replacement;
    }
  }
  return result;
}

// Collapses runs of the separator to one.
std::string CollapseSeparators(std::string_view text, char c) {
  std::string result;
  result.reserve(text.size());
  for (char ch : text) {
    if (ch == c && !result.empty() && result.back() == c) continue;
    result += ch;
  }
  return result;
}

void ClearNames(KeywordPage& page) {
  page.DoorwayFilePath.clear();
  page.DoorwayRelPath.clear();
  page.DoorwayRelUrl.clear();
  page.DoorwayUrl.clear();
  page.FileName.clear();
  page.FileNameNoExt.clear();
}

bool RejectKeyword(TDoorwayRun& run, KeywordPage& page, bool silent) {
  ClearNames(page);
  // silent suppresses only the log line; the name fields are cleared either way.
  if (!silent) {
    run.services.log.LogLine(Tr("Schlagwort \"") + page.Keyword + Tr("\" ist ung\xFCltig. Die Doorway-Seite wird nicht erstellt."),
                             LogOptions{.NewParagraph = true, .FileOnly = true, .BlankAfter = true});
  }
  return false;
}

}  // namespace

std::string BuildFileNameCandidate(std::string_view keyword, std::string_view directory, char separator,
                                   std::string_view suffix, bool retry, std::string_view extension) {
  const char c = separator;
  std::string n = LowerCase(keyword);
  for (char& ch : n) {
    if (kSeparatedCharacters.find(ch) != std::string_view::npos) ch = c;
  }
  if (!retry) {
    // The small-word patterns need a separator on both sides, so padding lets them match the first
    // and last words too.
    n = std::string(1, c) + n + std::string(1, c);
    for (std::string_view word : kSmallWords) {
      ReplaceAllText(n, std::string(1, c) + std::string(word) + std::string(1, c), std::string(1, c));
    }
    n = TrimControl(n);
  }
  n = Transliterate(n);
  // The suffix gets its own separator, and collapsing below removes any doubled one.
  if (!suffix.empty()) n += std::string(1, c) + std::string(suffix);
  n = CollapseSeparators(n, c);
  if (!n.empty() && n.front() == c) n.erase(0, 1);
  if (!n.empty() && n.back() == c) n.pop_back();
  // A keyword made only of small words leaves nothing on the first pass: "und" becomes "_und_",
  // then "_". The retry keeps the small words and gives "und" plus the extension.
  if (n.empty()) {
    if (retry) return {};
    return BuildFileNameCandidate(keyword, directory, c, suffix, true, extension);
  }
  n += ".";
  n += extension;
  if (directory.size() + n.size() < kPathLimit) return n;
  const auto room = static_cast<std::ptrdiff_t>(kPathLimit) - static_cast<std::ptrdiff_t>(directory.size()) -
                    static_cast<std::ptrdiff_t>(extension.size()) - 2;
  if (room <= 0) return {};
  return n.substr(0, static_cast<std::size_t>(room)) + "." + std::string(extension);
}

bool IsDoorwayFileNameFree(TDoorwayRun& run, std::string_view relPath) {
  const ResolvedPath path = ResolveUnderRoot(run.project.DoorwayFolder(), relPath);
  if (!path) return false;
  std::error_code error;
  // An error while checking counts as no file, and the reserved names then decide.
  if (std::filesystem::exists(path.path, error)) return false;
  std::string key(relPath);
  std::replace(key.begin(), key.end(), '/', '\\');
  return !run.ReservedFileNames().contains(key);
}

bool MakeDoorwayFileName(TDoorwayRun& run, KeywordPage& page, bool silent) {
  const ProjectSettings& s = run.project.settings;
  // The template's folder below www\ is the page's folder below doorway\.
  const std::size_t lastSeparator = page.TemplateRelFn.find_last_of("\\/");
  // relDir keeps its trailing separator, so relDir + name is a valid relative path.
  const std::string relDir = lastSeparator == std::string::npos ? "" : page.TemplateRelFn.substr(0, lastSeparator + 1);
  if (!ResolveUnderRoot(run.project.DoorwayFolder(), relDir)) return RejectKeyword(run, page, silent);
  // Only the length of this string is used, to apply the path limit.
  const std::string directory = TextFromNativePath(run.project.DoorwayFolder()) + "\\" + relDir;
  std::string separators = s.Text(Setting::FileNameSeparators);
  if (separators.empty()) separators = kDefaultSeparators;
  const std::string& extension = s.Text(Setting::DoorwayFileExtension);

  std::unordered_set<std::string> tried;
  bool roundBroughtNewName = false;
  std::size_t p = 0;
  int k = 1;
  std::string relPath;
  for (;;) {
    // k = 1 adds no number. With separators "_-" the candidates run a_b, a-b, a_b_2, a-b-2, then
    // number 3.
    const std::string suffix = k > 1 ? std::to_string(k) : "";
    const std::string name = BuildFileNameCandidate(page.Keyword, directory, separators[p], suffix, false, extension);
    if (name.empty()) return RejectKeyword(run, page, silent);
    relPath = relDir + name;
    if (IsDoorwayFileNameFree(run, relPath)) break;
    // Only names not tried before count toward the end-of-round check.
    if (tried.insert(relPath).second) roundBroughtNewName = true;
    if (++p >= separators.size()) {
      // Cut to the path limit, the numbers can stop making new names.
      if (!roundBroughtNewName) return RejectKeyword(run, page, silent);
      roundBroughtNewName = false;
      p = 0;
      ++k;
    }
  }
  page.DoorwayRelPath = relPath;
  page.DoorwayFilePath = ResolveUnderRoot(run.project.DoorwayFolder(), relPath).path;
  // The URL form uses slashes. FileName comes from its last segment, and FileNameNoExt from that
  // segment up to its last dot.
  page.DoorwayRelUrl = relPath;
  for (char& ch : page.DoorwayRelUrl) {
    if (ch == '\\') ch = '/';
  }
  const std::size_t slash = page.DoorwayRelUrl.rfind('/');
  page.FileName = slash == std::string::npos ? page.DoorwayRelUrl : page.DoorwayRelUrl.substr(slash + 1);
  const std::size_t dot = page.FileName.rfind('.');
  page.FileNameNoExt = dot == std::string::npos ? page.FileName : page.FileName.substr(0, dot);
  // WebsiteUrl already ends in "/", so no separator is added here.
  page.DoorwayUrl = run.WebsiteUrl() + page.DoorwayRelUrl;
  return true;
}

}  // namespace pelmora
