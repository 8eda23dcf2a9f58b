#include "generation/XmlSitemap.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unordered_set>

#include "base/Clock.h"
#include "formats/Cp1252.h"
#include "formats/PathHelpers.h"
#include "formats/XMLNode.h"
#include "formats/XMLSave.h"
#include "generation/DoorwayFiles.h"
#include "generation/DoorwayRun.h"
#include "log/ActivityLog.h"
#include "pages/PageFiles.h"
#include "pages/PageMarkers.h"
#include "platform/FileContent.h"
#include "platform/Translation.h"
#include "project/Project.h"
#include "project/RecordList.h"

namespace pelmora {
namespace {

constexpr std::string_view kNamespace = "http://www.sitemaps.org/schemas/sitemap/0.9";
constexpr std::string_view kDefaultName = "sitemap.xml";
constexpr int kNameCandidates = 1000;

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Bytes a path may hold as they are: the unreserved ones, "/" and the
// sub-delimiters with ":" and "@". "%", "#", "?" and blanks in a file name
// must not read as escapes, fragment or query.
bool KeptInPath(unsigned char c) {
  return IsUnreserved(c) || std::string_view("/!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos;
}

// The website address stays as the user wrote it (its escapes included);
// only what no URL may hold is escaped.
bool KeptInSiteAddress(unsigned char c) {
  return c > 0x20 && c < 0x7F && std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) == std::string_view::npos;
}

void AppendEscaped(std::string& out, std::string_view utf8, bool (*kept)(unsigned char)) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (kept(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
}

// The doorway marker comes first, as on every page the run writes, so that a
// removal that checks files before deleting them knows the sitemap as its
// own; it leaves no room for an XML declaration, which is optional: the text
// is ASCII (every other byte is escaped), so UTF-8 as XML assumes without one.
std::string Header(std::string_view element) {
  return std::string(kDoorwayPageMarker) + "\n<" + std::string(element) + " xmlns=\"" + std::string(kNamespace) +
         "\">\n";
}

std::string Entry(std::string_view element, std::string_view address, std::string_view lastmod) {
  return "<" + std::string(element) + "><loc>" + std::string(address) + "</loc><lastmod>" + std::string(lastmod) +
         "</lastmod></" + std::string(element) + ">\n";
}

// The name split before the extension of its last part: "a/map.xml" gives
// "a/map" and ".xml"; a name without extension has an empty one.
std::pair<std::string, std::string> SplitExtension(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {std::string(name), ""};
  return {std::string(name.substr(0, dot)), std::string(name.substr(dot))};
}

std::string DayText(const LocalDateTime& now) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.year, now.month, now.day);
  return text;
}

std::string Backslashed(std::string name) {
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

}  // namespace

std::string XmlSitemapAddress(std::string_view websiteUrl, std::string_view relUrl) {
  std::string address;
  AppendEscaped(address, Cp1252ToUtf8(websiteUrl), KeptInSiteAddress);
  AppendEscaped(address, Cp1252ToUtf8(relUrl), KeptInPath);
  return XMLEscape(address);
}

std::string XmlSitemapPartName(std::string_view indexName, int k) {
  const auto [stem, extension] = SplitExtension(indexName);
  return stem + "-" + std::to_string(k) + extension;
}

std::vector<XmlSitemapFile> BuildXmlSitemaps(std::string_view indexName, std::string_view websiteUrl,
                                             const std::vector<std::string>& addresses, std::string_view lastmod,
                                             const XmlSitemapLimits& limits) {
  std::vector<XmlSitemapFile> parts;
  if (addresses.empty()) return parts;
  const std::string header = Header("urlset");
  const std::string footer = "</urlset>\n";
  std::size_t inPart = 0;
  for (const std::string& address : addresses) {
    std::string entry = Entry("url", address, lastmod);
    if (parts.empty() || inPart >= limits.maxAddresses ||
        (inPart > 0 && parts.back().text.size() + entry.size() + footer.size() > limits.maxBytes)) {
      if (!parts.empty()) parts.back().text += footer;
      parts.push_back({"", header});
      inPart = 0;
    }
    parts.back().text += entry;
    ++inPart;
  }
  parts.back().text += footer;
  if (parts.size() == 1) {
    parts.front().name = std::string(indexName);
    return parts;
  }
  XmlSitemapFile index{std::string(indexName), Header("sitemapindex")};
  for (std::size_t k = 0; k < parts.size(); ++k) {
    parts[k].name = XmlSitemapPartName(indexName, static_cast<int>(k + 1));
    index.text += Entry("sitemap", XmlSitemapAddress(websiteUrl, parts[k].name), lastmod);
  }
  index.text += "</sitemapindex>\n";
  parts.push_back(std::move(index));
  return parts;
}

std::optional<std::string> ChooseXmlSitemapName(
    std::string_view wanted, const std::function<std::vector<std::string>(std::string_view)>& fileNames,
    const std::function<bool(std::string_view)>& taken) {
  const auto [stem, extension] = SplitExtension(wanted);
  for (int k = 1; k <= kNameCandidates; ++k) {
    const std::string candidate = k == 1 ? std::string(wanted) : stem + "_" + std::to_string(k) + extension;
    const std::vector<std::string> names = fileNames(candidate);
    if (std::none_of(names.begin(), names.end(), [&taken](const std::string& name) { return taken(name); }))
      return candidate;
  }
  return std::nullopt;
}

void WriteXmlSitemap(TDoorwayRun& run, const XmlSitemapLimits& limits) {
  Project& project = run.project;
  const ProjectSettings& s = project.settings;
  if (!s.Bool(Setting::XmlSitemapUse)) return;
  std::string wanted = FileRecordKey(s.Text(Setting::XmlSitemapFileName));
  if (wanted.empty()) wanted = kDefaultName;

  const std::string& site = run.WebsiteUrl();
  std::vector<std::string> addresses;
  addresses.reserve(run.RecordedRelUrls.size());
  std::unordered_set<std::string> takenNames;
  for (const std::string& relUrl : run.RecordedRelUrls) {
    if (takenNames.insert(relUrl).second) addresses.push_back(XmlSitemapAddress(site, relUrl));
  }
  const std::string lastmod = DayText(run.services.clock.Now());

  // A name is taken by a page of the site (downloaded or in www\), by a file
  // of this run, by a helper file, or by a file already waiting in the doorway
  // folder (a changed page of the site). Overwriting any of them would lose it.
  for (TXMLElementClass* page : project.DownloadedPages().Records()) {
    takenNames.insert(FileRecordKey(page->Attrs().Get("rel_fn")));
    takenNames.insert(page->Attrs().Get("rel_url"));
  }
  for (Setting id : {Setting::PixelGraphicFileName, Setting::StylesheetFileName})
    takenNames.insert(FileRecordKey(s.Text(id)));
  takenNames.insert(kHeaderGraphicName);
  const auto taken = [&](std::string_view name) {
    if (takenNames.contains(std::string(name))) return true;
    for (const std::filesystem::path& root : {project.WwwFolder(), project.DoorwayFolder()}) {
      const ResolvedPath path = ResolveUnderRoot(root, Backslashed(std::string(name)));
      std::error_code error;
      if (!path || std::filesystem::exists(path.path, error)) return true;
    }
    return false;
  };
  std::vector<XmlSitemapFile> files;
  const auto fileNames = [&](std::string_view candidate) {
    files = BuildXmlSitemaps(candidate, site, addresses, lastmod, limits);
    std::vector<std::string> names;
    for (const XmlSitemapFile& file : files) names.push_back(file.name);
    return names;
  };
  const std::optional<std::string> name = ChooseXmlSitemapName(wanted, fileNames, taken);
  if (!name) {
    run.services.log.LogLine(Tr("Warnung: F\xFCr die XML-Sitemap ist kein freier Dateiname zu finden; sie wird "
                                "nicht erstellt."));
    return;
  }
  if (files.empty()) return;  // files are those of the last candidate tried, the one taken
  if (*name != wanted) {
    run.services.log.LogLine(Tr("Hinweis: Der Dateiname \"") + wanted +
                             Tr("\" ist schon vergeben; die XML-Sitemap hei\xDFt \"") + *name + "\".");
  }
  for (const XmlSitemapFile& file : files) {
    const std::string relFn = Backslashed(file.name);
    const std::filesystem::path path = DoorwayTarget(run, relFn);
    if (const Result<void> written = WriteFileChecked(path, {file.text}); !written) {
      throw EGenerationFileError(Tr("Die Datei \"") + run.project.name + "\\doorway\\" + relFn +
                                 Tr("\" konnte nicht geschrieben werden: ") + written.Error());
    }
    run.WrittenFiles.push_back(path);
    RecordDoorwayFile(run, file.name, relFn);
  }
  run.services.log.LogLine(Tr("XML-Sitemap wurde erstellt: ") + *name);
}

}  // namespace pelmora
