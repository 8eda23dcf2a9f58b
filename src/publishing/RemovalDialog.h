#pragma once
// The values and enabled states of the dialog "Doorway-Seiten von Webserver
// entfernen" (TFTPDeleteForm), read once when it opens, and the check that
// lets it open at all.

#include <optional>
#include <string>

#include "formats/XMLTypes.h"

namespace pelmora {

class Frontend;
class Project;
struct PublishingEnvironment;

struct RemovalDialogState {
  std::optional<XMLDateTime> newestUpload;  // newest stamp in doorway_files
  std::string lastUpload;                   // LastUpload: "dd.mm.yyyy hh:nn:ss" or "(Kein Upload erfolgt.)"
  XMLDateTime nurVorDatum{};                // NurVorDatum: 00:00 of the newest stamp's day
  bool sicherLoeschen1 = false;
  bool sicherLoeschen2 = false;
  bool alteDwEntfernenEnabled = false;
  bool allesEntfernenEnabled = false;
};

// FormCreate: creates the doorway_files and doorway_website elements when
// missing and reads the stamps. Stamps that are not a date are ignored.
RemovalDialogState MakeRemovalDialogState(Project& project);

// VonWebserverEntfernenItemClick: the dialog opens only with host, user and
// password set; otherwise the error box says so and this returns false.
bool CanOpenRemovalDialog(const PublishingEnvironment& env);

// A stamp "yyyy-mm-dd hh:nn:ss" as a date and time; nothing when it is not one.
std::optional<XMLDateTime> ParseUploadStamp(std::string_view stamp);

}  // namespace pelmora
