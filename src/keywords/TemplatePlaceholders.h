#pragma once
// Template placeholders of keywords: name/value pairs the generator puts in
// place of "<!--#name#-->" markers. Names compare without regard to case; an
// empty value removes the entry. Here: the editor's logic, the import from
// CSV ("keyword;field;value"), the check for markers without values, and
// removing them all.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/Project.h"
#include "platform/Translation.h"

namespace pelmora {

class ActivityLog;
class Frontend;
class KeywordList;
class TDSAQuarnelStorage;

inline constexpr const char* kPlaceholderMarkerStart = "<!--#";
inline constexpr const char* kPlaceholderMarkerEnd = "#-->";

// SetPlaceholderValue and PlaceholderValue come with project/Project.h.

// The placeholder editor of one keyword: a copy of its pairs, edited freely,
// written back by Apply.
class PlaceholderEditor {
 public:
  static constexpr const char* kKeywordGoneText = TrLater("Das Schlagwort f\xFCr dieses Fenster existiert nicht mehr!");

  // Nothing when no keyword is selected; the first selected keyword otherwise.
  static std::optional<PlaceholderEditor> Open(const KeywordList& list);

  const std::string& Keyword() const { return keyword_; }
  std::string Caption() const;  // "Vorlagen-Platzhalter für "%s""
  std::vector<TemplatePlaceholder>& Pairs() { return pairs_; }

  // A reason when a name is empty or given twice (without regard to case).
  std::optional<std::string> Problem() const;
  // "OK": looks the keyword up again by its exact text; when it is gone the
  // error is the result and nothing changes. Otherwise the pairs (those with a
  // value) replace the keyword's placeholders.
  std::optional<std::string> Apply(KeywordList& list) const;

 private:
  std::string keyword_;
  std::vector<TemplatePlaceholder> pairs_;
};

struct PlaceholderImportResult {
  bool ok = true;
  std::string error;  // the system's reason when the file could not be read
  std::size_t set = 0;
  std::size_t notFound = 0;
};

// Imports placeholders; the keyword of each line is looked up without regard
// to case, starting at the entry whose position is the line number minus one.
PlaceholderImportResult ImportPlaceholders(KeywordList& list, const std::filesystem::path& file);
// The menu command: the notice (can be switched off), the file dialog, the
// import; errors are shown.
bool ImportPlaceholdersWithDialog(KeywordList& list, Frontend& ui, TDSAQuarnelStorage& dialogFlags);

struct MissingPlaceholder {
  std::string keyword;
  std::string name;
  std::string value;  // empty until the user fills it in
};

// The names of every "<!--#name#-->" marker in a text, in order, repeats included.
std::vector<std::string> PlaceholderMarkerNames(std::string_view text);

// For every page's markers, the keywords of that page without a value for
// the name.
std::vector<MissingPlaceholder> FindMissingPlaceholders(KeywordList& list);
// "OK" of the check window: each row sets its name to its value on every
// keyword with exactly the row's text.
void ApplyPlaceholderRows(KeywordList& list, const std::vector<MissingPlaceholder>& rows);

// Every keyword loses its placeholders.
void RemoveAllPlaceholders(KeywordList& list);
// The menu command, after the OK/Cancel notice; false when cancelled.
bool RemoveAllPlaceholdersWithQuestion(KeywordList& list, Frontend& ui);

}  // namespace pelmora
