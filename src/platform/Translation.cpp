/*
 * Parses catalogue text, made of pairs of a "de " line followed by a "tr " line, into a map from
 * German text to translation. A catalogue can be loaded from a file and installed as the one Tr
 * reads through an atomic pointer. Every installed catalogue is also kept in a static list, so
 * pointers to its texts stay valid until the program ends.
 */
#include "platform/Translation.h"

#include <mutex>
#include <vector>

#include "platform/FileContent.h"

namespace pelmora {
namespace detail {
std::atomic<const TranslationCatalogue*> installedTranslation{nullptr};
}  // namespace detail

namespace {

// Every catalogue ever installed, kept so that texts handed out stay valid.
std::mutex installedMutex;
std::vector<std::unique_ptr<const TranslationCatalogue>>& InstalledCatalogues() {
  static std::vector<std::unique_ptr<const TranslationCatalogue>> catalogues;
  return catalogues;
}

// "\r", "\n", "\t" and "\\" stand for themselves; any other backslash is an error.
bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash at the very end has nothing to escape, so it fails the line.
    if (++i == text.size()) return false;
    switch (text[i]) {
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      default: return false;
    }
  }
  return true;
}

Failure LineError(std::size_t number, const char* what) {
  return Failure{"language catalogue line " + std::to_string(number) + ": " + what};
}

}  // namespace

Result<TranslationCatalogue> TranslationCatalogue::Parse(std::string_view text) {
  TranslationCatalogue catalogue;
  std::string german;
  bool haveGerman = false;
  std::size_t germanLine = 0;
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline; the rest is then empty and the loop ends. Blank and
    // comment lines still count toward the line numbers.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    std::string value;
    // For example, "de Datei" gives kind "de" and value "Datei"; "de" alone is too short, and
    // "deDatei" has no space at index 2.
    if (line.size() < 3 || line[2] != ' ' || !Unescape(line.substr(3), value))
      return LineError(number, "expected \"de \" or \"tr \" and a text with valid escapes");
    const std::string_view kind = line.substr(0, 2);
    if (kind == "de") {
      // Two "de" lines in a row: the error names the earlier one, whose translation is missing.
      if (haveGerman) return LineError(germanLine, "German text without translation");
      german = std::move(value);
      haveGerman = true;
      germanLine = number;
    } else if (kind == "tr") {
      if (!haveGerman) return LineError(number, "translation without German text");
      // A repeated German text is refused rather than overwritten, and the error names its second
      // "de" line.
      if (!catalogue.entries_.emplace(std::move(german), std::move(value)).second)
        return LineError(germanLine, "German text given twice");
      haveGerman = false;
    } else {
      return LineError(number, "expected \"de \" or \"tr \"");
    }
  }
  if (haveGerman) return LineError(germanLine, "German text without translation");
  return catalogue;
}

const std::string* TranslationCatalogue::Find(std::string_view german) const {
  const auto found = entries_.find(german);
  return found != entries_.end() ? &found->second : nullptr;
}

Result<TranslationCatalogue> LoadTranslationCatalogue(const std::filesystem::path& file) {
  Result<std::string> text = ReadWholeFile(file);
  if (!text) return text.GetFailure();
  Result<TranslationCatalogue> catalogue = TranslationCatalogue::Parse(*text);
  // Prefixes the file name so the error names both the file and the line.
  if (!catalogue) return Failure{file.string() + ": " + catalogue.Error()};
  return catalogue;
}

void InstallTranslation(std::unique_ptr<const TranslationCatalogue> catalogue) {
  const std::lock_guard lock(installedMutex);
  // The release store pairs with Tr's acquire load. Older catalogues stay in the list, so texts Tr
  // already returned from them stay valid.
  detail::installedTranslation.store(catalogue.get(), std::memory_order_release);
  if (catalogue != nullptr) InstalledCatalogues().push_back(std::move(catalogue));
}

}  // namespace pelmora
