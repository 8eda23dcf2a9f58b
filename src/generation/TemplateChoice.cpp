/*
 * Picks the template file of a keyword page and strips template markup before generation.
 * ChooseTemplate tries the assigned downloaded page, or the default template when the setting asks
 * for it, then the local index page, then the default template, and fills the page's URL fields on
 * the way. RemoveMarkedBlocks and ReadTemplateMarkers share no state with it.
 */
#include "generation/TemplateChoice.h"

#include <filesystem>

#include "base/Frontend.h"
#include "formats/PathHelpers.h"
#include "formats/TextHelpers.h"
#include "formats/XMLNode.h"
#include "generation/DoorwayRun.h"
#include "generation/KeywordPage.h"
#include "log/ActivityLog.h"
#include "project/Project.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

constexpr std::string_view kRemoveBegin = "<!--dw_remove_begin-->";
constexpr std::string_view kRemoveEnd = "<!--dw_remove_end-->";

// An empty path counts as no file, and a failing status check gives false through the error code
// instead of throwing.
bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// A path below www\; empty when it would leave that folder.
std::filesystem::path WwwFile(const Project& project, std::string_view relFn) {
  const ResolvedPath resolved = ResolveUnderRoot(project.WwwFolder(), relFn);
  return resolved ? resolved.path : std::filesystem::path();
}

// The project's own default template, else the data folder's.
std::filesystem::path DefaultTemplateFile(const TDoorwayRun& run, bool& fromDataFolder) {
  // A template in the project folder wins over the one in the data folder; fromDataFolder tells
  // the caller which one was taken.
  const std::filesystem::path own = run.project.folder / kDefaultTemplateName;
  fromDataFolder = !IsFile(own);
  return fromDataFolder ? run.services.dataFolder / kDefaultTemplateName : own;
}

}  // namespace

bool ChooseTemplate(TDoorwayRun& run, KeywordPage& page, bool verbose) {
  const ProjectSettings& s = run.project.settings;
  const std::string& webIndex = s.Text(Setting::WebsiteIndexFile);
  page.TemplateRelFn.clear();
  if (!page.AssignedRelUrl.empty()) {
    if (TXMLElementClass* record = run.project.DownloadedPages().Find(page.AssignedRelUrl)) {
      page.TemplateRelFn = record->Attrs().Get("rel_fn");
    }
  }
  // The website index needs no path after the project URL; any other page is appended to it.
  page.TemplateUrl = page.AssignedRelUrl == webIndex ? run.ProjectUrl() : run.ProjectUrl() + page.AssignedRelUrl;
  page.TemplateFile = WwwFile(run.project, page.TemplateRelFn);
  // The setting replaces the downloaded page but not AssignedRelUrl, so an empty AssignedRelUrl
  // still leads to the fallbacks below.
  if (s.Bool(Setting::DoorwayUseDefaultPage)) {
    bool fromDataFolder = false;
    page.TemplateRelFn = kDefaultTemplateName;
    page.TemplateFile = DefaultTemplateFile(run, fromDataFolder);
    if (fromDataFolder) run.DefaultTemplateNotCustomised = true;
    page.UsesDefaultTemplate = true;
  }
  bool found = !page.AssignedRelUrl.empty() && !page.TemplateRelFn.empty() && IsFile(page.TemplateFile);
  if (!found) {
    if (verbose) {
      const std::string message = Tr("Fehler: Vorlagedatei \"") + page.AssignedRelUrl + Tr("\" f\xFCr Stichwort \"") +
                                  page.Keyword + Tr("\" konnte nicht gefunden werden!");
      run.services.log.LogLine(message);
      MessageRequest box;
      box.kind = MessageKind::Error;
      box.text = message;
      run.services.ui.ShowMessage(box);
    }
    page.AssignedRelUrl = webIndex;
    page.TemplateRelFn = s.Text(Setting::LocalIndexFile);
    page.TemplateUrl = run.ProjectUrl();
    page.TemplateFile = WwwFile(run.project, page.TemplateRelFn);
    if (!page.AssignedRelUrl.empty() && !page.TemplateRelFn.empty() && IsFile(page.TemplateFile)) {
      if (verbose) run.services.log.LogLine(Tr("Die Indexdatei wurde als Vorlage ausgew\xE4hlt."));
    } else {
      bool fromDataFolder = false;
      page.TemplateRelFn = kDefaultTemplateName;
      page.TemplateFile = DefaultTemplateFile(run, fromDataFolder);
      // The default template has no page URL of its own, so TemplateRelUrl ends up empty.
      page.AssignedRelUrl.clear();
      page.TemplateUrl = run.ProjectUrl();
      page.UsesDefaultTemplate = true;
      if (verbose) run.services.log.LogLine(Tr("Die Standard-Vorlage wurde als Vorlage ausgew\xE4hlt."));
    }
    // The last fallback is not replaced by anything else: false here means not even the default
    // template exists.
    found = IsFile(page.TemplateFile);
  }
  page.TemplateRelUrl = page.AssignedRelUrl;
  return found;
}

void RemoveMarkedBlocks(std::string& text) {
  // Without a begin marker the text stays as it is, stray end markers included.
  if (!ContainsText(text, kRemoveBegin)) return;
  std::string result;
  result.reserve(text.size());
  std::size_t from = 0;
  for (;;) {
    const std::size_t begin = FindText(text, kRemoveBegin, from);
    if (begin == std::string::npos) break;
    // The end search starts at from, not at begin: with "x<E>y<B>z<E>w" the first end lies before
    // the begin and is dropped, leaving "xyw".
    std::size_t end = FindText(text, kRemoveEnd, from);
    while (end != std::string::npos && end < begin) {
      result.append(text, from, end - from);  // a stray end marker is dropped
      from = end + kRemoveEnd.size();
      end = FindText(text, kRemoveEnd, from);
    }
    if (end == std::string::npos) break;
    result.append(text, from, begin - from);
    from = end + kRemoveEnd.size();
  }
  result.append(text, from, std::string::npos);
  text = std::move(result);
}

void ReadTemplateMarkers(KeywordPage& page) {
  struct Marker {
    std::string_view text;
    bool& flag;
  };
  const Marker markers[] = {
      {"<!--no_text_bodystart-->", page.NoTextBodystart}, {"<!--no_text_bodyend-->", page.NoTextBodyend},
      {"<!--hidden_text_prohibited-->", page.HiddenTextProhibited}, {"<!--no_css_text-->", page.NoCssText},
      {"<!--no_group_text-->", page.NoGroupText},
  };
  for (const Marker& marker : markers) {
    // Each flag is set whether or not its marker is present, so earlier values are overwritten;
    // removing the marker keeps it out of PageText.
    marker.flag = ContainsText(page.PageText, marker.text);
    if (marker.flag) ReplaceAllText(page.PageText, marker.text, "");
  }
}

}  // namespace pelmora
