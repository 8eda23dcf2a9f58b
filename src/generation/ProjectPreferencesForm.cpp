/*
 * Connects the project settings dialog's fields with the project. Load reads the settings and both
 * template texts into a form and remembers the templates as loaded. RestoreDefaults swaps in
 * default settings and the data folder's templates, and Apply writes everything back. Templates
 * live as optional copies in the project folder over the program's data folder, and StoreTemplate
 * keeps a copy only while it differs from the program's. XmlSitemapFileNameProblem checks the
 * sitemap name for both Refusal and Apply.
 */
#include "generation/ProjectPreferencesForm.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "base/Frontend.h"
#include "formats/PathHelpers.h"
#include "formats/TextHelpers.h"
#include "generation/DoorwayRun.h"
#include "log/ActivityLog.h"
#include "platform/FileContent.h"
#include "project/Project.h"
#include "project/ProjectSettings.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

using enum Setting;

// Country and language codes are kept to this many characters, so "DEU" is stored as "DE".
constexpr std::size_t kCodeLength = 2;

std::string ReadTextOrEmpty(const std::filesystem::path& path) {
  // A file that cannot be read counts as empty text.
  auto text = ReadWholeFile(path);
  return text ? std::move(*text) : std::string();
}

// The project's copy when it has one, else the program's.
std::string ReadTemplate(const Project& project, const std::filesystem::path& dataFolder, const char* name) {
  std::error_code ec;
  const std::filesystem::path own = project.folder / name;
  // The error_code overload makes a missing or unreadable project copy fall back to the data
  // folder instead of throwing.
  return ReadTextOrEmpty(std::filesystem::is_regular_file(own, ec) ? own : dataFolder / name);
}

// A project copy equal to the program's template (apart from surrounding
// blanks and line breaks) is removed, so the project follows the program's.
void StoreTemplate(const Project& project, const std::filesystem::path& dataFolder, const char* name,
                   const std::string& text) {
  const std::filesystem::path own = project.folder / name;
  // Only the trimmed texts are compared, so a copy that differs from the program's template only
  // by a trailing line break is removed rather than written.
  if (TrimControl(text) != TrimControl(ReadTextOrEmpty(dataFolder / name))) {
    // A project not saved yet has no folder; saving would make it anyway.
    std::error_code ec;
    // A failure here is not reported by itself; only the write below throws.
    std::filesystem::create_directories(project.folder, ec);
    if (const auto written = WriteFileAtomically(own, text); !written)
      throw std::runtime_error(written.Error());
    return;
  }
  std::error_code ec;
  // Removing a file that does not exist is no error for std::filesystem::remove, so a project
  // without its own copy passes through here unchanged.
  std::filesystem::remove(own, ec);
  if (ec) throw std::runtime_error(TextFromNativePath(own) + ": " + ec.message());
}

void FillFromSettings(ProjectPreferencesForm& form, const ProjectSettings& s) {
  form.dwTitle = s.Text(DoorwayTitle);
  form.metaKeyword = s.Text(MetaKeywords);
  form.metaDescription = s.Text(MetaDescription);
  form.metaDescriptionDef = s.Text(MetaDescriptionAlt);
  form.metaDublincore = s.Bool(MetaUseDublinCore);
  form.metaDcSubject = s.Text(MetaDcSubject);
  form.metaDcRelation = s.Text(MetaDcRelation);
  form.textBodystart = s.Text(InsertTextBodyStart);
  form.textBodyend = s.Text(InsertTextBodyEnd);
  // The form's check boxes are negations of the "use" settings, hence the "!" here and in Apply.
  form.noInsertText = !s.Bool(InsertTextUse);
  form.imgAlt = s.Text(ImgAltReplace);
  form.imgAltDef = s.Text(ImgAltDefault);
  form.noImgAlt = !s.Bool(ImgAltUse);
  form.noAddImgAlt = !s.Bool(ImgAltAddTransparent);
  form.charEncoding = s.Text(CharEncoding);
  form.sitemapMaxLinks = s.Int(SitemapMaxLinks);
  form.sitemapLinkHtml = s.Text(SitemapLinkHtml);
  form.sitemapLinkOne = s.Bool(SitemapOneLink);
  form.xmlSitemapUse = s.Bool(XmlSitemapUse);
  form.xmlSitemapFileName = s.Text(XmlSitemapFileName);
  form.doorwayUseDefaultPage = s.Bool(DoorwayUseDefaultPage);
  form.laendercode = s.Text(CountryCode);
  form.sprachcode = s.Text(LanguageCode);
  form.fnSepChar = s.Text(FileNameSeparators);
  form.noXhtml = s.Bool(NoXhtml);
  form.noDwIdentifier = s.Bool(NoDoorwayIdentifier);
}

}  // namespace

ProjectPreferencesForm ProjectPreferencesForm::Load(const Project& project, const std::filesystem::path& dataFolder) {
  ProjectPreferencesForm form;
  FillFromSettings(form, project.settings);
  form.sitemapPage = ReadTemplate(project, dataFolder, kSitemapTemplateName);
  form.defDwPage = ReadTemplate(project, dataFolder, kDefaultTemplateName);
  // Apply compares against these copies to decide whether a template was edited.
  form.loadedSitemapPage_ = form.sitemapPage;
  form.loadedDefDwPage_ = form.defDwPage;
  return form;
}

void ProjectPreferencesForm::RestoreDefaults(UiLanguage language, const std::filesystem::path& dataFolder) {
  // A fresh ProjectSettings for the language supplies the defaults; the project itself is not
  // touched until Apply.
  FillFromSettings(*this, ProjectSettings(language));
  sitemapPage = ReadTextOrEmpty(dataFolder / kSitemapTemplateName);
  defDwPage = ReadTextOrEmpty(dataFolder / kDefaultTemplateName);
  // Forces Apply to store both templates. Being equal to the data folder's, they lead to the
  // project copies being removed, unless they are edited after the reset.
  templatesReset_ = true;
}

void ProjectPreferencesForm::Apply(Project& project, const std::filesystem::path& dataFolder,
                                   ActivityLog& log) const {
  ProjectSettings& s = project.settings;
  s.SetText(DoorwayTitle, dwTitle);
  s.SetText(MetaKeywords, metaKeyword);
  s.SetText(MetaDescription, metaDescription);
  s.SetText(MetaDescriptionAlt, metaDescriptionDef);
  s.SetBool(MetaUseDublinCore, metaDublincore);
  s.SetText(MetaDcSubject, metaDcSubject);
  s.SetText(MetaDcRelation, metaDcRelation);
  s.SetText(InsertTextBodyStart, TrimControl(textBodystart));
  s.SetText(InsertTextBodyEnd, TrimControl(textBodyend));
  s.SetBool(InsertTextUse, !noInsertText);
  s.SetText(ImgAltReplace, imgAlt);
  s.SetText(ImgAltDefault, imgAltDef);
  s.SetBool(ImgAltUse, !noImgAlt);
  s.SetBool(ImgAltAddTransparent, !noAddImgAlt);
  s.SetText(CharEncoding, charEncoding);
  // Out-of-range counts are pulled to the limits: 3 becomes 10 and 1000 becomes 995.
  s.SetInt(SitemapMaxLinks, std::clamp(sitemapMaxLinks, kSitemapMaxLinksMin, kSitemapMaxLinksMax));
  s.SetText(SitemapLinkHtml, sitemapLinkHtml);
  s.SetBool(SitemapOneLink, sitemapLinkOne);
  s.SetBool(XmlSitemapUse, xmlSitemapUse);
  // The name only matters while the sitemap is written; a name refused then
  // never replaces the one stored.
  if (!XmlSitemapFileNameProblem(xmlSitemapFileName)) s.SetText(XmlSitemapFileName, xmlSitemapFileName);
  s.SetText(CountryCode, laendercode.substr(0, std::min(laendercode.size(), kCodeLength)));
  s.SetText(LanguageCode, sprachcode.substr(0, std::min(sprachcode.size(), kCodeLength)));
  // An empty field stores the default separator set.
  s.SetText(FileNameSeparators, fnSepChar.empty() ? std::string(kDefaultFileNameSeparators) : fnSepChar);
  s.SetBool(NoXhtml, noXhtml);
  s.SetBool(NoDoorwayIdentifier, noDwIdentifier);

  // A throw from StoreTemplate leaves the settings above already set, but skips
  // DoorwayUseDefaultPage, the log line and the modified mark.
  if (templatesReset_ || sitemapPage != loadedSitemapPage_)
    StoreTemplate(project, dataFolder, kSitemapTemplateName, sitemapPage);
  if (templatesReset_ || defDwPage != loadedDefDwPage_)
    StoreTemplate(project, dataFolder, kDefaultTemplateName, defDwPage);

  s.SetBool(DoorwayUseDefaultPage, doorwayUseDefaultPage);

  log.LogLine(Tr("Erweiterte Einstellungen des Projekts wurden \xFC" "bernommen."),
              {.NewParagraph = true, .BlankAfter = true});
  project.modified = true;
}

std::optional<std::string> ProjectPreferencesForm::Refusal() const {
  // With the XML sitemap off its name is never used, so any name is accepted.
  if (!xmlSitemapUse) return std::nullopt;
  return XmlSitemapFileNameProblem(xmlSitemapFileName);
}

std::optional<std::string> XmlSitemapFileNameProblem(std::string_view name) {
  // Checked first, so front() and back() below always have a character.
  if (name.empty()) return std::string(Tr("Bitte geben Sie einen Dateinamen f\xFCr die XML-Sitemap an."));
  // Names made of dots alone, such as "." or "..", name folders.
  const bool dotsOnly = name.find_first_not_of('.') == std::string_view::npos;
  const bool badCharacter = std::any_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 32 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
  });
  // Example: " sitemap.xml" and "sitemap.xml." are refused, while "sitemap.xml" passes.
  const bool blankAtEnd = name.front() == ' ' || name.back() == ' ' || name.back() == '.';
  if (!dotsOnly && !badCharacter && !blankAtEnd) return std::nullopt;
  return Tr("Der Dateiname der XML-Sitemap \"") + std::string(name) +
         Tr("\" ist ung\xFCltig: Er darf kein Verzeichnis und keines der Zeichen \\ / : * ? \" < > | "
            "enthalten und weder mit einem Leerzeichen beginnen noch mit einem Leerzeichen oder Punkt enden.");
}

void ShowDefaultPageTips(Frontend& frontend) {
  MessageRequest request;
  request.kind = MessageKind::Information;
  request.text =
      Tr("Folgende Angaben k\xF6nnen hier verwendet werden:\r\n\r\n"
         "<!--no_text_bodystart-->\tNach <body> keinen Text einf\xFCgen.\r\n"
         "<!--no_text_bodyend-->\tVor </body> keinen Text einf\xFCgen.\r\n"
         "<!--no_css_text-->\t\tText nie mit CSS einf\xFCgen.");
  frontend.ShowMessage(request);
}

}  // namespace pelmora
