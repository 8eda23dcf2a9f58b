#include "keywords/PageText.h"

#include <fstream>
#include <iterator>

#include "formats/Cp1252.h"
#include "formats/PathHelpers.h"
#include "formats/XMLNode.h"
#include "project/Project.h"

namespace pelmora {

std::string WithCrLfLines(std::string_view text) {
  std::string result;
  result.reserve(text.size() + text.size() / 32 + 2);
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i++];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
      result += "\r\n";
    } else {
      result += c;
    }
  }
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') result += "\r\n";
  return result;
}

std::string LoadPageText(const std::filesystem::path& path) {
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {};
  return WithCrLfLines(raw);
}

std::filesystem::path PageFilePath(const Project& project, std::string_view relFn) {
  const ResolvedPath resolved = ResolveUnderRoot(project.WwwFolder(), relFn);
  if (!resolved || relFn.empty()) return {};
  return resolved.path;
}

const std::vector<CachedPage>& PageTextCache::Pages() {
  if (loaded_) return pages_;
  for (TXMLElementClass* record : project_.DownloadedPages().Records()) {
    CachedPage page;
    page.relUrl = record->Attrs().Get("rel_url");
    page.lowerText = LowerCase(LoadPageText(PageFilePath(project_, record->Attrs().Get("rel_fn"))));
    pages_.push_back(std::move(page));
  }
  loaded_ = true;
  return pages_;
}

void PageTextCache::Clear() {
  pages_.clear();
  loaded_ = false;
}

}  // namespace pelmora
