/*
 * Reads project.xml strictly and moves the open project between the document tree and Project.
 * Elements are reached by paths with names separated by "/"; ForEachPathPart splits each path and
 * passes it to either a lookup or a find-or-create step. Each SettingDef path names either an
 * element's text or an attribute, through SplitSettingPath. TakeProjectFromDocument and
 * PutProjectIntoDocument are the two directions. Groups, keywords and links are rebuilt in the
 * tree by clearing their container element and appending one child per entry. The FTP password is
 * never taken from the settings on writing: the caller passes the value to store.
 */
#include "project/ProjectDocument.h"

#include <charconv>

#include "formats/Numbers.h"
#include "formats/TextHelpers.h"
#include "formats/XMLFile.h"
#include "formats/XMLNode.h"

namespace pelmora {

namespace {

std::unique_ptr<TXMLFile> StrictDocument() {
  auto document = std::make_unique<TXMLFile>();
  // Both reader functions set this flag before loading, so neither can return a partly read tree.
  document->RequireWholeDocument = true;
  return document;
}

}  // namespace

std::unique_ptr<TXMLFile> ReadProjectDocument(const std::filesystem::path& path) {
  auto document = StrictDocument();
  document->LoadFromFile(path);
  return document;
}

std::unique_ptr<TXMLFile> ParseProjectDocument(std::string_view bytes) {
  auto document = StrictDocument();
  document->LoadFromText(bytes);
  return document;
}

std::filesystem::path ProjectDocumentBackupPath(const std::filesystem::path& documentPath) {
  std::filesystem::path backup = documentPath;
  // Adding to a path concatenates without a separator: "project.xml" becomes "project.xml.bak".
  backup += ".bak";
  return backup;
}

namespace {

// Example: "a//b" gives "a", "", "b"; "a/" gives "a", ""; "" gives a single empty part. The loop
// stops early as soon as step returns false.
template <typename Step>
void ForEachPathPart(std::string_view path, Step&& step) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part =
        path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
    if (!step(part)) return;
    if (slash == std::string_view::npos) return;
    start = slash + 1;
  }
}

// Any text that ParseInteger rejects gives the fallback, the empty text included.
int ParseIntOr(std::string_view text, int fallback) { return ParseInteger<int>(text).value_or(fallback); }

// The child elements of an element with the given name, in order.
template <typename Visit>
void ForEachChildElement(TXMLElementClass& parent, std::string_view name, Visit&& visit) {
  // Only direct children are visited; text and other nodes are skipped.
  for (const auto& node : parent.Items().Nodes()) {
    TXMLElementClass* element = node->AsElement();
    if (element != nullptr && element->Name() == name) visit(*element);
  }
}

// The first text child, as a setting stored as element content is read,
// joined with the text children that directly follow it: a value holding
// "]]>" is written as several CDATA sections.
std::string FirstText(TXMLElementClass& element) {
  // Nodes before the first text node are skipped, and the run ends at the first non-text node
  // after it. Example: CDATA "a]]", CDATA ">b", then an element gives "a]]>b".
  std::string joined;
  bool inText = false;
  for (const auto& node : element.Items().Nodes()) {
    if (const TXMLCharDataClass* text = node->AsCharData()) {
      joined += text->Text();
      inText = true;
    } else if (inText) {
      break;
    }
  }
  return joined;
}

void SetElementText(TXMLElementClass& element, std::string_view text, bool cdata) {
  // Clear removes child elements as well as text, so the element holds only the new value
  // afterwards.
  element.Items().Clear();
  element.Items().AddCharData(text, cdata);
}

}  // namespace

TXMLElementClass* FindElementPath(TXMLElementClass& root, std::string_view path) {
  TXMLElementClass* current = &root;
  ForEachPathPart(path, [&](std::string_view part) {
    TXMLElementClass* next = nullptr;
    // Each step takes the first child with the name; the walk stops with nullptr as soon as a part
    // has none.
    for (const auto& node : current->Items().Nodes()) {
      TXMLElementClass* element = node->AsElement();
      if (element != nullptr && element->Name() == part) {
        next = element;
        break;
      }
    }
    current = next;
    return current != nullptr;
  });
  return current;
}

TXMLElementClass& FindOrAddElementPath(TXMLElementClass& root, std::string_view path) {
  TXMLElementClass* current = &root;
  ForEachPathPart(path, [&](std::string_view part) {
    // Missing elements are created one level at a time, so "options/ftp" can create both levels.
    current = &current->Items().FindOrAddElement(part);
    return true;
  });
  return *current;
}

std::optional<std::string> ReadStoredSetting(TXMLElementClass& root, const SettingDef& def) {
  const SettingPath path = SplitSettingPath(def.path);
  TXMLElementClass* element = FindElementPath(root, path.elementPath);
  if (element == nullptr) return std::nullopt;
  // An element without text gives "", which is not the same as nothing: SetFromDocument handles
  // both as the default.
  if (path.attribute.empty()) return FirstText(*element);
  const int index = element->Attrs().IndexOf(path.attribute);
  if (index < 0) return std::nullopt;
  return element->Attrs().Records()[static_cast<std::size_t>(index)].Value;
}

void TakeProjectFromDocument(Project& project, UiLanguage language) {
  TXMLElementClass& root = project.Root();
  for (const SettingDef& def : SettingsTable()) {
    const std::optional<std::string> stored = ReadStoredSetting(root, def);
    // The password skips SetFromDocument, so no default replaces it. A missing value becomes "".
    if (def.id == Setting::FtpPassword) {
      project.settings.SetText(def.id, stored.value_or(""));
      continue;
    }
    project.settings.SetFromDocument(def.id, stored, language);
  }

  project.groups.clear();
  // Reset to 0 so that a document without groups starts numbering afresh.
  project.groupCounter = 0;
  if (TXMLElementClass* groups = FindElementPath(root, "groups")) {
    // An unreadable @max_id or @id becomes 0.
    project.groupCounter = ParseIntOr(groups->Attrs().Get("max_id"), 0);
    ForEachChildElement(*groups, "group", [&](TXMLElementClass& group) {
      project.groups.push_back({FirstText(group), ParseIntOr(group.Attrs().Get("id"), 0)});
    });
  }

  project.keywords.clear();
  if (TXMLElementClass* keywords = FindElementPath(root, "keywords")) {
    ForEachChildElement(*keywords, "keyword", [&](TXMLElementClass& keyword) {
      KeywordEntry entry;
      entry.keyword = TrimControl(FirstText(keyword));
      entry.relUrl = keyword.Attrs().Get("rel_url");
      entry.groups = keyword.Attrs().Get("groups");
      ForEachChildElement(keyword, "tpl_placeholder", [&](TXMLElementClass& placeholder) {
        const std::string value = TrimControl(FirstText(placeholder));
        // Placeholders with empty text are dropped. A later placeholder whose id matches an
        // earlier one, ignoring case, replaces that earlier value.
        if (!value.empty()) entry.SetPlaceholder(placeholder.Attrs().Get("id"), value);
      });
      project.keywords.push_back(std::move(entry));
    });
  }

  project.links.clear();
  if (TXMLElementClass* links = FindElementPath(root, "links_extern")) {
    ForEachChildElement(*links, "link", [&](TXMLElementClass& link) {
      ExternalLink entry{link.Attrs().Get("url"), FirstText(link), link.Attrs().Get("max")};
      // An entry without a label shows its address.
      if (entry.label.empty()) entry.label = entry.url;
      project.links.push_back(std::move(entry));
    });
  }
}

void PutProjectIntoDocument(Project& project, UiLanguage language, std::string_view passwordValue) {
  TXMLElementClass& root = project.Root();
  for (const SettingDef& def : SettingsTable()) {
    const SettingPath path = SplitSettingPath(def.path);
    const std::string value = def.id == Setting::FtpPassword
                                  ? std::string(passwordValue)
                                  : project.settings.DocumentForm(def.id, language);
    // Stored empty while it is the default counts as the default here.
    const bool isDefault = value == DefaultValue(def, language) || (def.emptyWhenDefault && value.empty());
    // A default value is left out only when nothing is stored yet. A value already stored is
    // overwritten with the default, so it cannot keep an earlier non-default value.
    if (def.absentWhenDefault && isDefault && !ReadStoredSetting(root, def)) continue;
    TXMLElementClass& element = FindOrAddElementPath(root, path.elementPath);
    if (path.attribute.empty()) {
      // CDataText settings are written as CDATA; all other element settings are written as plain
      // text.
      SetElementText(element, value, def.kind == SettingKind::CDataText);
    } else {
      element.Attrs().Set(path.attribute, value);
    }
  }

  // The lists sit directly under root, so FindOrAddElement is enough; an existing element keeps
  // its position.
  TXMLElementClass& groups = root.Items().FindOrAddElement("groups");
  groups.Attrs().Set("max_id", std::to_string(project.groupCounter));
  // @max_id is set before the children are cleared, and groups are then appended in vector order.
  groups.Items().Clear();
  for (const TextGroup& group : project.groups) {
    TXMLElementClass& element = groups.Items().AppendElement("group");
    // Group HTML and placeholder values go in as CDATA; keyword and link label text go in as plain
    // character data.
    element.Items().AddCharData(group.text, true);
    element.Attrs().Set("id", std::to_string(group.id));
  }

  TXMLElementClass& keywords = root.Items().FindOrAddElement("keywords");
  keywords.Items().Clear();
  for (const KeywordEntry& entry : project.keywords) {
    TXMLElementClass& element = keywords.Items().AppendElement("keyword");
    element.Items().AddCharData(entry.keyword, false);
    element.Attrs().Set("rel_url", entry.relUrl);
    element.Attrs().Set("groups", entry.groups);
    for (const TemplatePlaceholder& placeholder : entry.placeholders) {
      TXMLElementClass& child = element.Items().AppendElement("tpl_placeholder");
      child.Attrs().Set("id", placeholder.name);
      child.Items().AddCharData(placeholder.value, true);
    }
  }

  TXMLElementClass& links = root.Items().FindOrAddElement("links_extern");
  links.Items().Clear();
  for (const ExternalLink& link : project.links) {
    TXMLElementClass& element = links.Items().AppendElement("link");
    element.Items().AddCharData(link.label, false);
    element.Attrs().Set("url", link.url);
    element.Attrs().Set("max", link.max);
  }
}

}  // namespace pelmora
