#include "generation/TemplateChoice.h"

#include <filesystem>

#include "base/Frontend.h"
#include "formats/PathHelpers.h"
#include "formats/TextHelpers.h"
#include "formats/XMLNode.h"
#include "generation/DoorwayRun.h"
#include "log/ActivityLog.h"
#include "project/Project.h"

namespace pelmora {
namespace {

constexpr std::string_view kRemoveBegin = "<!--dw_remove_begin-->";
constexpr std::string_view kRemoveEnd = "<!--dw_remove_end-->";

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
  const std::filesystem::path own = run.project.folder / kDefaultTemplateName;
  fromDataFolder = !IsFile(own);
  return fromDataFolder ? run.services.dataFolder / kDefaultTemplateName : own;
}

}  // namespace

bool ChooseTemplate(TDoorwayRun& run, bool verbose) {
  const ProjectSettings& s = run.project.settings;
  const std::string& webIndex = s.Text(Setting::WebsiteIndexFile);
  run.TemplateRelFn.clear();
  if (!run.AssignedRelUrl.empty()) {
    if (TXMLElementClass* page = run.project.DownloadedPages().Find(run.AssignedRelUrl)) {
      run.TemplateRelFn = page->Attrs().Get("rel_fn");
    }
  }
  run.TemplateUrl = run.AssignedRelUrl == webIndex ? run.ProjectUrl() : run.ProjectUrl() + run.AssignedRelUrl;
  run.TemplateFile = WwwFile(run.project, run.TemplateRelFn);
  if (s.Bool(Setting::DoorwayUseDefaultPage)) {
    bool fromDataFolder = false;
    run.TemplateRelFn = kDefaultTemplateName;
    run.TemplateFile = DefaultTemplateFile(run, fromDataFolder);
    if (fromDataFolder) run.DefaultTemplateNotCustomised = true;
    run.UsesDefaultTemplate = true;
  }
  bool found = !run.AssignedRelUrl.empty() && !run.TemplateRelFn.empty() && IsFile(run.TemplateFile);
  if (!found) {
    if (verbose) {
      const std::string message = "Fehler: Vorlagedatei \"" + run.AssignedRelUrl + "\" f\xFCr Stichwort \"" +
                                  run.Keyword + "\" konnte nicht gefunden werden!";
      run.services.log.LogLine(message);
      MessageRequest box;
      box.kind = MessageKind::Error;
      box.text = message;
      run.services.ui.ShowMessage(box);
    }
    run.AssignedRelUrl = webIndex;
    run.TemplateRelFn = s.Text(Setting::LocalIndexFile);
    run.TemplateUrl = run.ProjectUrl();
    run.TemplateFile = WwwFile(run.project, run.TemplateRelFn);
    if (!run.AssignedRelUrl.empty() && !run.TemplateRelFn.empty() && IsFile(run.TemplateFile)) {
      if (verbose) run.services.log.LogLine("Die Indexdatei wurde als Vorlage ausgew\xE4hlt.");
    } else {
      bool fromDataFolder = false;
      run.TemplateRelFn = kDefaultTemplateName;
      run.TemplateFile = DefaultTemplateFile(run, fromDataFolder);
      run.AssignedRelUrl.clear();
      run.TemplateUrl = run.ProjectUrl();
      run.UsesDefaultTemplate = true;
      if (verbose) run.services.log.LogLine("Die Standard-Vorlage wurde als Vorlage ausgew\xE4hlt.");
    }
    found = IsFile(run.TemplateFile);
  }
  run.TemplateRelUrl = run.AssignedRelUrl;
  return found;
}

void RemoveMarkedBlocks(std::string& text) {
  if (!ContainsText(text, kRemoveBegin)) return;
  std::string result;
  result.reserve(text.size());
  std::size_t from = 0;
  for (;;) {
    const std::size_t begin = FindText(text, kRemoveBegin, from);
    if (begin == std::string::npos) break;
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

void ReadTemplateMarkers(TDoorwayRun& run) {
  struct Marker {
    std::string_view text;
    bool& flag;
  };
  const Marker markers[] = {
      {"<!--no_text_bodystart-->", run.NoTextBodystart}, {"<!--no_text_bodyend-->", run.NoTextBodyend},
      {"<!--hidden_text_prohibited-->", run.HiddenTextProhibited}, {"<!--no_css_text-->", run.NoCssText},
      {"<!--no_group_text-->", run.NoGroupText},
  };
  for (const Marker& marker : markers) {
    marker.flag = ContainsText(run.PageText, marker.text);
    if (marker.flag) ReplaceAllText(run.PageText, marker.text, "");
  }
}

}  // namespace pelmora
