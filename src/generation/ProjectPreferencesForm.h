#pragma once
// What the project settings dialog ("Erweiterte Einstellungen des
// Projekts") shows and does, without the dialog: Load fills the fields from
// the open project's settings and its two template files, a front end maps
// each field 1:1 to its control (the member names follow the controls),
// RestoreDefaults is "Standards wiederherstellen", and Apply takes the fields
// over on OK. Cancel is simply not calling Apply.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "project/ProjectSettingsTable.h"

namespace pelmora {

class ActivityLog;
class Frontend;
class Project;

inline constexpr const char* kDefaultFileNameSeparators = "_-+,";
inline constexpr int kSitemapMaxLinksMin = 10;
inline constexpr int kSitemapMaxLinksMax = 995;
inline constexpr int kSitemapMaxLinksStep = 5;

class ProjectPreferencesForm {
 public:
  // Page "Titel".
  std::string dwTitle;
  // Page "Meta-Angaben".
  std::string metaKeyword;
  std::string metaDescription;
  std::string metaDescriptionDef;
  bool metaDublincore = true;
  std::string metaDcSubject;
  std::string metaDcRelation;
  // Page "Einzufügender Text"; the check boxes say "no", the settings "use".
  std::string textBodystart;
  std::string textBodyend;
  bool noInsertText = false;
  // Page "Grafik-Alternativtext".
  std::string imgAlt;
  std::string imgAltDef;
  bool noImgAlt = false;
  bool noAddImgAlt = false;
  std::string charEncoding;
  // Page "Sitemap".
  int sitemapMaxLinks = 100;
  std::string sitemapLinkHtml;
  bool sitemapLinkOne = false;
  bool xmlSitemapUse = false;
  std::string xmlSitemapFileName;
  // Pages "Sitemap-Vorlage" and "Standard-Vorlage": the template texts.
  std::string sitemapPage;
  std::string defDwPage;
  bool doorwayUseDefaultPage = false;
  // Page "Sonstiges".
  std::string laendercode;
  std::string sprachcode;
  std::string fnSepChar;
  bool noXhtml = false;
  bool noDwIdentifier = false;

  // The fields from the project's settings in memory; each template from the
  // project folder's copy when there is one, else the data folder's.
  static ProjectPreferencesForm Load(const Project& project, const std::filesystem::path& dataFolder);

  // "Standards wiederherstellen": every field at its default, the templates
  // as the data folder has them, and both templates counted as changed so
  // that Apply removes the project's own copies. Nothing is applied here.
  void RestoreDefaults(UiLanguage language, const std::filesystem::path& dataFolder);

  // OK: copies the fields into the project's settings (the body texts
  // trimmed of characters below code 33, an empty separator field as
  // "_-+,", the codes cut to two characters); a changed template text is
  // written to the project folder when it differs from the data folder's
  // (both trimmed alike), otherwise the project's copy is deleted so the
  // project follows the program's template again. Logs the take-over and
  // marks the project modified. Failures writing or deleting a template
  // propagate as std::runtime_error.
  void Apply(Project& project, const std::filesystem::path& dataFolder, ActivityLog& log) const;

  // Why OK must not take the fields over yet, as the message to show; nothing
  // when they may. Only a name the XML sitemap is written under counts.
  std::optional<std::string> Refusal() const;

 private:
  // The template texts as loaded, to tell whether the user changed them.
  std::string loadedSitemapPage_;
  std::string loadedDefDwPage_;
  bool templatesReset_ = false;
};

// Why name cannot be the file name of the XML sitemap; nothing when it can.
// The file lies in the site's root folder, so the name is one plain file
// name: not empty, no folders, none of the characters a file name on the
// server or in the doorway folder may not hold.
std::optional<std::string> XmlSitemapFileNameProblem(std::string_view name);

// "Tipps..." on the page "Standard-Vorlage": the markers a template may carry.
void ShowDefaultPageTips(Frontend& frontend);

}  // namespace pelmora
