#pragma once
// The one translation hook of the core. Every German text that the core shows
// or logs passes through Tr. Without a language module Tr gives back its
// argument itself, so the German program stays the same byte for byte; with
// one it looks the German text up in the module's catalogue and gives the
// translation, or the German text when the catalogue has none.
//
// The catalogue is installed once at start, before any worker runs; an
// installed catalogue lives until the program ends, so a pointer that Tr
// returned stays valid. The catalogue format is described in
// doc/language-module.md.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Result.h"

namespace pelmora {

class TranslationCatalogue {
 public:
  // Parses the text of a catalogue (Windows-1252); the error names the line.
  static Result<TranslationCatalogue> Parse(std::string_view text);

  // The translation of german, or nullptr when the catalogue has none.
  const std::string* Find(std::string_view german) const;
  std::size_t Size() const { return entries_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> entries_;
};

// Reads and parses a catalogue file.
Result<TranslationCatalogue> LoadTranslationCatalogue(const std::filesystem::path& file);

// Makes catalogue the one Tr uses; nullptr goes back to German.
void InstallTranslation(std::unique_ptr<const TranslationCatalogue> catalogue);

namespace detail {
extern std::atomic<const TranslationCatalogue*> installedTranslation;
}

// Whether a language module is in use: without one every text stays German.
inline bool TranslationInstalled() {
  return detail::installedTranslation.load(std::memory_order_acquire) != nullptr;
}

// The text in the language in use. A literal goes in and comes out without a
// copy; for German the very pointer is returned.
inline const char* Tr(const char* german) {
  const TranslationCatalogue* catalogue = detail::installedTranslation.load(std::memory_order_acquire);
  if (catalogue == nullptr) return german;
  const std::string* translated = catalogue->Find(german);
  return translated != nullptr ? translated->c_str() : german;
}

// Marks a German text kept in a constant or table: it is translated where it
// is used, through Tr, since the catalogue is not there yet when constants
// are made.
constexpr const char* TrLater(const char* german) { return german; }

// The same for a text that is not a literal (a default read from a table).
inline std::string Tr(std::string_view german) {
  const TranslationCatalogue* catalogue = detail::installedTranslation.load(std::memory_order_acquire);
  if (catalogue == nullptr) return std::string(german);
  const std::string* translated = catalogue->Find(german);
  return translated != nullptr ? *translated : std::string(german);
}

}  // namespace pelmora
