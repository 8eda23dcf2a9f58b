#pragma once
// The logic of the add-keywords dialog: the pending list filled from the edit
// (cut at commas) or from a text file, the page for the new keywords, and
// inserting them into the keyword list.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keywords/KeywordFileText.h"

namespace pelmora {

class Frontend;
class KeywordList;
class PageTree;
class PageTextCache;
class TDSAQuarnelStorage;
struct BestPageEnvironment;

// The edit's text as pending entries. With comma splitting each piece between
// commas, trimmed, is one entry; an empty piece (a leading comma, two commas
// in a row) gives nothing, a piece of blanks an empty entry. Without it the
// whole text is one entry. An empty text gives nothing.
std::vector<std::string> SplitKeywordInput(std::string_view text, bool commaSplitting);

// The lines of a text, trimmed, without the empty ones.
std::vector<std::string> KeywordLinesOf(std::string_view text);

class AddKeywordsModel {
 public:
  explicit AddKeywordsModel(KeywordList& list);

  bool commaSplitting = true;  // "Mehrere durch &Komma getrennt"
  // Lines longer than this are not taken from a file (counted in a warning).
  std::size_t maxKeywordLength = kDefaultMaxKeywordLength;

  const std::vector<std::string>& Pending() const { return pending_; }
  std::optional<std::size_t> SelectedPending() const { return selected_; }
  void SelectPending(std::size_t index);

  // "OK": the edit's text goes into the pending list.
  void Enter(std::string_view editText);
  // "Datei...": the notice (which the user can switch off), the file chooser,
  // then every non-empty line, decoded as DecodeKeywordFile says; lines with
  // characters Windows-1252 lacks are logged and skipped. False when nothing
  // was chosen or the file could not be read or is no text (error shown).
  bool LoadFromFile(Frontend& ui, TDSAQuarnelStorage& dialogFlags);
  // "Liste leeren..." after the question; false when the user said no.
  bool ClearPending(Frontend& ui);
  // "Markierten Eintrag entfernen": the entry now at its place, or the last
  // one, becomes selected.
  void RemoveSelectedPending();

  // The page for the new keywords: the index file name at first.
  const std::string& Page() const { return page_; }
  void UseStartPage();
  // "Manuell auswählen...": false (page unchanged) for a folder.
  bool ChoosePage(const PageTree& tree, int node);
  // The terms the suggestion proposes: the edit's text, else the selected
  // pending entry, else the first one.
  std::string SuggestionTerms(std::string_view editText) const;
  // "V&orschlagen": asks for the terms, then takes SuggestBestPage's page (the
  // index file name when none fits). False when the user cancelled the input.
  bool Suggest(Frontend& ui, std::string_view editText, PageTextCache& pages, const BestPageEnvironment& env);

  // "Jetzt in Schlagwort-Liste einfügen": deselects the keyword list, adds
  // every pending entry in order with the chosen page (selected), and empties
  // the pending list. Returns the number added or updated.
  std::size_t Insert();

 private:
  KeywordList& list_;
  std::vector<std::string> pending_;
  std::optional<std::size_t> selected_;
  std::string page_;
};

}  // namespace pelmora
