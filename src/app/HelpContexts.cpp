/*
 * Maps a control's object name to its help context number through one fixed table.
 * ControlHelpContexts exposes the whole table and HelpContextOfControl searches it. The numbers
 * feed the popup lookup of the help, where a returned 0 becomes the default context.
 */
#include "app/HelpContexts.h"

#include <array>

namespace pelmora {
namespace {

// Numbered by step page (2000 + 100 per page), so that a new control finds
// a free number next to its neighbours.
constexpr std::array kContexts = {
    ControlHelpContext{"Projektname", 2001},
    ControlHelpContext{"ProjektSpeichern", 2002},
    ControlHelpContext{"LogMemo", 2003},
    ControlHelpContext{"PageControl", 2004},
    // Website-Download
    ControlHelpContext{"WebsiteURL", 2101},
    ControlHelpContext{"WebsiteURLdownload", 2102},
    ControlHelpContext{"WebsiteFilter", 2103},
    ControlHelpContext{"WebsiteFilterBtn", 2104},
    ControlHelpContext{"WebsiteIndexdatei", 2105},
    ControlHelpContext{"WebsiteMitParameter", 2106},
    ControlHelpContext{"LokaleIndexdatei", 2107},
    ControlHelpContext{"LokaleDateiendung", 2108},
    ControlHelpContext{"WebsiteFromDir", 2109},
    ControlHelpContext{"WebsiteDownload", 2110},
    // Schlagwörter definieren
    ControlHelpContext{"KeywordList", 2201},
    ControlHelpContext{"TreeView", 2202},
    ControlHelpContext{"KeywordNew", 2203},
    ControlHelpContext{"KeywordNew2", 2204},
    ControlHelpContext{"KeywordLoeschen", 2205},
    ControlHelpContext{"KeywordVariationen", 2206},
    // Doorway-Seiten: Erstellung
    ControlHelpContext{"SitemapTitel", 2301},
    ControlHelpContext{"DoorwayDateiendung", 2302},
    ControlHelpContext{"DoorwayUseDefaultPage", 2303},
    ControlHelpContext{"SitemapDateiname", 2304},
    ControlHelpContext{"PixelgrafikDateiname", 2305},
    ControlHelpContext{"StylesheetDateiname", 2306},
    ControlHelpContext{"DoorwayErstellen", 2307},
    // Einbindung
    ControlHelpContext{"EinbindenNurIndexdatei", 2401},
    ControlHelpContext{"DoorwayEinbindungMemo", 2402},
    ControlHelpContext{"DoorwayEinbindenKopieren", 2403},
    ControlHelpContext{"DoorwayEinbinden", 2404},
    // Upload
    ControlHelpContext{"FTPHost", 2501},
    ControlHelpContext{"FTPPath", 2502},
    ControlHelpContext{"FTPUser", 2503},
    ControlHelpContext{"FTPPassword", 2504},
    ControlHelpContext{"FTPPasswordSave", 2505},
    ControlHelpContext{"FTPPassive", 2506},
    ControlHelpContext{"FTPConnections", 2507},
    ControlHelpContext{"DoorwayUpload", 2508},
    ControlHelpContext{"DoorwayUploadCopy", 2509},
    ControlHelpContext{"DoorwayFilesDel", 2510},
    ControlHelpContext{"DoorwayFilesDelServer", 2511},
    ControlHelpContext{"urlWebsite", 2512},
    ControlHelpContext{"urlSitemap", 2513},
};

}  // namespace

// The span views a static table, so it stays valid for the whole run of the program.
std::span<const ControlHelpContext> ControlHelpContexts() { return kContexts; }

// A linear search with an exact, case-sensitive comparison: "projektname" finds nothing and
// returns 0, while "Projektname" returns 2001. Every name appears once in the table, so the first
// match is the only one.
int HelpContextOfControl(std::string_view control) {
  for (const ControlHelpContext& entry : kContexts) {
    if (entry.control == control) return entry.context;
  }
  // EffectiveHelpContext turns this 0 into the default context 9999, so an unknown control still
  // has a popup number to look up.
  return 0;
}

}  // namespace pelmora
