/*
 * Converts a project stored as options.ini into a project.xml document. ConvertOldProject reads
 * the stored version and applies up to three steps to the in-memory ini: re-encoding lists, moving
 * changed pages, and writing the XML document. Each step is applied only to the versions that need
 * it. The steps run in that order because the later ones URL-decode what the first one encodes. A
 * saved FTP password is moved to the secret store, and the document keeps only a reference to it.
 * Whether the conversion succeeds or throws, the old file gets a note saying that it is no longer
 * used.
 */
#include "project/OldProjectConversion.h"

#include <cstdio>

#include "formats/Cp1252.h"
#include "formats/FileHelpers.h"
#include "formats/KvIniFile.h"
#include "formats/PathHelpers.h"
#include "formats/TextHelpers.h"
#include "formats/UrlHelpers.h"
#include "formats/XMLFile.h"
#include "log/ActivityLog.h"
#include "base/Clock.h"
#include "platform/FileContent.h"
#include "platform/SecretStore.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"
#include "project/ProjectSecrets.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

constexpr const char* kOldSettingsName = "options.ini";

// Used as both the creation and the upload time of every converted doorway file, in the form
// "YYYY-MM-DD hh:mm:ss".
std::string Stamp(const LocalDateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// Returns a copy of the section, so callers may erase or rewrite that section while they loop over
// the result.
std::vector<NameValue> SectionEntries(TKvIniFile& ini, std::string_view section) {
  std::vector<NameValue> entries;
  for (const std::string& line : ini.ReadSectionValues(section)) entries.push_back(SplitNameValue(line));
  return entries;
}

// Version 0.9.0 and 0.9.1 kept the lists unencoded.
void ReencodeLists(TKvIniFile& ini, const std::filesystem::path& projectFolder) {
  // The entries are copied before the section is erased. Only entries whose file still resolves to
  // an existing path under www/ are written back, now URL-encoded.
  const auto files = SectionEntries(ini, "files");
  ini.EraseSection("files");
  for (const NameValue& entry : files) {
    const ResolvedPath local = ResolveUnderRoot(projectFolder / "www", entry.value);
    if (local && std::filesystem::exists(local.path)) {
      ini.WriteString("files", UrlEncodeText(entry.name), UrlEncodeText(entry.value));
    }
  }
  // Both sections are rewritten in full, with their names and values encoded.
  for (const char* section : {"doorway_site", "doorway_pages"}) {
    const auto entries = SectionEntries(ini, section);
    ini.EraseSection(section);
    for (const NameValue& entry : entries) {
      ini.WriteString(section, UrlEncodeText(entry.name), UrlEncodeText(entry.value));
    }
  }
  // Keys in "doorway" that contain a dot are moved to doorway_pages; this runs after doorway_pages
  // was re-encoded, so moved entries are encoded only once.
  for (const NameValue& entry : SectionEntries(ini, "doorway")) {
    if (entry.name.find('.') == std::string::npos) continue;
    ini.DeleteKey("doorway", entry.name);
    ini.WriteString("doorway_pages", UrlEncodeText(entry.name), UrlEncodeText(entry.value));
  }
  // Only keyword values are encoded; the names stay as they were.
  for (const NameValue& entry : SectionEntries(ini, "keywords")) {
    ini.WriteString("keywords", entry.name, UrlEncodeText(entry.value));
  }
}

// Up to 0.9.5 changed site pages were stored under another name.
void MoveChangedPages(TKvIniFile& ini, const std::filesystem::path& projectFolder) {
  const std::filesystem::path doorway = projectFolder / "doorway";
  // In each doorway_site entry the value is the stored file name and the entry name is the target.
  // Both are decoded and resolved under doorway/, and pairs that fail to resolve or that point at
  // the same path are skipped.
  for (const NameValue& entry : SectionEntries(ini, "doorway_site")) {
    const ResolvedPath from = ResolveUnderRoot(doorway, UrlDecodeText(entry.value));
    const ResolvedPath to = ResolveUnderRoot(doorway, UrlDecodeText(entry.name));
    if (from && to && from.path != to.path) MoveFileReplacing(from.path, to.path);
  }
}

void WriteDocument(TKvIniFile& ini, const std::filesystem::path& projectFolder, const std::string& now,
                   SecretStore& secrets, std::string_view projectName, OldProjectConversionResult& result) {
  TXMLFile document;
  TXMLElementClass& root = document.Items().FindOrAddElement(kProjectRootName);
  // The document always gets layout 0.9.9, whichever old version it came from.
  root.Attrs().Set("version", "0.9.9");

  TXMLElementClass& website = FindOrAddElementPath(root, "options/website");
  website.Attrs().Set("url", ini.ReadString("website", "url", ""));
  website.Attrs().Set("fileext", ini.ReadString("website", "fileext", ""));
  // Booleans are written as "yes" or "no".
  website.Attrs().Set("parameter", YesNo(ini.ReadBool("website", "parameter", false)));
  website.Attrs().Set("index", ini.ReadString("website", "index", ""));

  TXMLElementClass& local = FindOrAddElementPath(root, "options/local");
  local.Attrs().Set("fileext", ini.ReadString("local", "fileext", ""));
  local.Attrs().Set("index", ini.ReadString("local", "index", ""));

  TXMLElementClass& sitemap = FindOrAddElementPath(root, "options/doorway_options/sitemap");
  sitemap.Attrs().Set("title", ini.ReadString("doorway", "sitemap_title", ""));
  sitemap.Attrs().Set("rel_url", ini.ReadString("doorway", "sitemap_filename", ""));
  sitemap.Attrs().Set("max_links", "");
  FindOrAddElementPath(root, "options/doorway_options/img")
      .Attrs()
      .Set("rel_url", ini.ReadString("doorway", "img_filename", ""));
  FindOrAddElementPath(root, "options/doorway_options/css")
      .Attrs()
      .Set("rel_url", ini.ReadString("doorway", "css_filename", ""));
  FindOrAddElementPath(root, "options/doorway_options/hidden_link")
      .Attrs()
      .Set("only_in_index", YesNo(ini.ReadBool("doorway", "insert_index", false)));

  TXMLElementClass& pages = FindOrAddElementPath(root, "options/doorway_options/doorway_pages");
  TXMLElementClass& main = pages.Items().FindOrAddElement("main");
  main.Attrs().Set("fileext", ini.ReadString("doorway", "fileext", ""));
  main.Attrs().Set("use_default_page", YesNo(ini.ReadBool("doorway", "use_default_page", false)));
  // Created empty; the old file has no data for it.
  pages.Items().FindOrAddElement("title");
  TXMLElementClass& meta = pages.Items().FindOrAddElement("meta");
  meta.Attrs().Set("keywords", ini.ReadString("project", "meta_keywords", ""));
  meta.Attrs().Set("description", ini.ReadString("project", "meta_description", ""));
  meta.Attrs().Set("description_alt", ini.ReadString("project", "meta_description_alt", ""));
  // Unlike the other flags, Dublin Core defaults to on when the key is missing.
  meta.Attrs().Set("use_dublin_core", YesNo(ini.ReadBool("project", "meta_use_dublin_core", true)));
  meta.Attrs().Set("dc_subject", ini.ReadString("project", "meta_dc_subject", ""));
  meta.Attrs().Set("dc_relation", ini.ReadString("project", "meta_dc_relation", ""));
  TXMLElementClass& insertText = pages.Items().FindOrAddElement("insert_text");
  // The old flag is negated, so no_hidden_text=1 becomes use="no"; img_alt below works the same
  // way.
  insertText.Attrs().Set("use", YesNo(!ini.ReadBool("doorway", "no_hidden_text", false)));
  insertText.Items()
      .FindOrAddElement("bodystart")
      .Items()
      .AddCharData(UrlDecodeText(ini.ReadString("project", "hidden_text", "")), true);
  insertText.Items().FindOrAddElement("bodyend");
  TXMLElementClass& imgAlt = pages.Items().FindOrAddElement("img_alt");
  imgAlt.Attrs().Set("use", YesNo(!ini.ReadBool("doorway", "no_img_alt", false)));
  imgAlt.Attrs().Set("replace", ini.ReadString("project", "img_alt", ""));
  imgAlt.Attrs().Set("default", ini.ReadString("project", "img_alt_def", ""));
  TXMLElementClass& localized = pages.Items().FindOrAddElement("localized");
  localized.Attrs().Set("char_encoding", ini.ReadString("project", "char_encoding", ""));
  localized.Attrs().Set("country_code", ini.ReadString("project", "country_code", ""));
  localized.Attrs().Set("language_code", ini.ReadString("project", "language_code", ""));

  TXMLElementClass& ftp = FindOrAddElementPath(root, "options/ftp");
  const bool passwordSave = ini.ReadBool("ftp", "password_save", false);
  // The value is URL-decoded first and unshifted second, reversing the order in which it was
  // stored.
  const std::string password = UnscrambleOldPassword(UrlDecodeText(ini.ReadString("ftp", "password", "")));
  std::string passwordValue;
  // A password that is not to be saved, or that is empty, is dropped; otherwise only its reference
  // goes into the document.
  if (passwordSave && !password.empty()) {
    try {
      passwordValue = NewSecretReference();
      StoreProjectPassword(secrets, passwordValue, projectName, password);
    } catch (const SecretStoreError& error) {
      // When the keyring fails, the reference is cleared so the document holds no password, and
      // the conversion continues with a warning.
      passwordValue.clear();
      result.passwordWarning = error.what();
    }
  }
  ftp.Attrs().Set("host", ini.ReadString("ftp", "host", ""));
  ftp.Attrs().Set("path", ini.ReadString("ftp", "path", ""));
  ftp.Attrs().Set("user", ini.ReadString("ftp", "user", ""));
  ftp.Attrs().Set("password", passwordValue);
  ftp.Attrs().Set("password_save", YesNo(passwordSave));
  ftp.Attrs().Set("passive_mode", YesNo(ini.ReadBool("ftp", "passive_mode", false)));
  ftp.Attrs().Set("connections", ini.ReadString("ftp", "connections", ""));

  TXMLElementClass& keywords = root.Items().FindOrAddElement("keywords");
  for (const NameValue& entry : SectionEntries(ini, "keywords")) {
    TXMLElementClass& keyword = keywords.Items().AppendElement("keyword");
    keyword.Items().AddCharData(UrlDecodeText(entry.name), false);
    keyword.Attrs().Set("rel_url", UrlDecodeText(entry.value));
  }

  TXMLElementClass& links = root.Items().FindOrAddElement("links_extern");
  // Keys 0, 1, 2 and so on are read until the first missing number, so a gap ends the list.
  for (int i = 0; ini.ValueExists("links_extern", std::to_string(i)); ++i) {
    std::string value = ini.ReadString("links_extern", std::to_string(i), "");
    // Each SplitOff takes the text before the next ";" off value, so "u;l;5" gives url "u", label
    // "l" and leaves "5" as max.
    const std::string url = SplitOff(value, ";", true, true);
    const std::string label = SplitOff(value, ";", true, true);
    TXMLElementClass& link = links.Items().AppendElement("link");
    link.Items().AddCharData(UrlDecodeText(label), false);
    link.Attrs().Set("url", UrlDecodeText(url));
    link.Attrs().Set("max", value);
  }

  TXMLElementClass& downloaded = root.Items().FindOrAddElement("downloaded_pages");
  // For 0.9.0 and 0.9.1 these entries were encoded by ReencodeLists, so decoding here fits every
  // converted version.
  for (const NameValue& entry : SectionEntries(ini, "files")) {
    TXMLElementClass& page = downloaded.Items().AppendElement("page");
    page.Attrs().Set("rel_url", UrlDecodeText(entry.name));
    page.Attrs().Set("rel_fn", UrlDecodeText(entry.value));
  }
  for (const auto& [section, list] :
       {std::pair{"doorway_pages", "doorway_files"}, std::pair{"doorway_site", "doorway_website"}}) {
    TXMLElementClass& files = root.Items().FindOrAddElement(list);
    for (const NameValue& entry : SectionEntries(ini, section)) {
      TXMLElementClass& file = files.Items().AppendElement("file");
      file.Attrs().Set("rel_url", UrlDecodeText(entry.name));
      file.Attrs().Set("rel_fn", UrlDecodeText(entry.value));
      file.Attrs().Set("create", now);
      file.Attrs().Set("upload", now);
    }
  }

  document.SaveToFile(projectFolder / kProjectDocumentName);
  // Set only once SaveToFile has returned.
  result.documentWritten = true;
}

// Marks the old file as no longer used; the rest of it stays as it is.
void AddNoLongerUsedNote(const std::filesystem::path& oldSettings) {
  std::string text =
      "; Hinweis: Diese Datei wird nicht mehr verwendet.\r\n"
      "; Alle Einstellungen werden ab Version 0.9.9 in der XML-Datei project.xml gespeichert.\r\n";
  // The note goes in front of the old text, which itself stays as it is.
  if (Result<std::string> old = ReadWholeFile(oldSettings)) text += *old;
  // Only a note for the user: the conversion stands without it.
  (void)WriteFileAtomically(oldSettings, text);
}

}  // namespace

std::string UnscrambleOldPassword(std::string_view scrambled) {
  std::string plain(scrambled);
  // Adding 256 before the subtraction keeps the value non-negative: byte 1 becomes (1 + 256 - 3) %
  // 256 = 254, and 'd' becomes 'a'.
  for (char& c : plain)
    c = static_cast<char>((static_cast<unsigned char>(c) + 256 - kOldPasswordShift) % 256);
  return plain;
}

OldProjectConversionResult ConvertOldProject(const std::filesystem::path& projectFolder, ActivityLog& log,
                                             const Clock& clock, SecretStore& secrets,
                                             std::string_view projectName) {
  const std::filesystem::path oldSettings = projectFolder / kOldSettingsName;
  OldProjectConversionResult result;
  log.LogLine(Tr("Projektdaten in das neue Format konvertieren..."), {.NewParagraph = true});
  try {
    TKvIniFile ini(oldSettings);
    // Only the first five characters are kept, so "0.9.5 beta" is read as "0.9.5".
    const std::string versionText = ini.ReadString("general", "version", "1.3.2").substr(0, 5);
    // A version that cannot be parsed falls back to 132, which is outside every range below, so
    // nothing is converted but the note is still added.
    const std::int64_t version = ParseVersionNumber(versionText, 132);
    const std::string now = Stamp(clock.Now());
    // The ranges are nested, so the oldest versions go through all three steps, in this order.
    if (version == 90 || version == 91) ReencodeLists(ini, projectFolder);
    if (version >= 90 && version <= 95) MoveChangedPages(ini, projectFolder);
    if (version >= 90 && version <= 98) WriteDocument(ini, projectFolder, now, secrets, projectName, result);
    log.LogLine(Tr("Konvertierung abgeschlossen."), {.BlankAfter = true});
  } catch (...) {
    // The note is added before the error is rethrown unchanged.
    AddNoLongerUsedNote(oldSettings);
    throw;
  }
  AddNoLongerUsedNote(oldSettings);
  return result;
}

}  // namespace pelmora
