/*
 * Prepares the removal dialog from the project's upload stamps and decides whether it may open.
 * MakeRemovalDialogState looks for the newest readable stamp among the doorway files, which sets
 * the displayed date and the day limit for old pages and enables the old-page removal. Full
 * removal is also enabled when any page of the changed website carries a stamp.
 */
#include "publishing/RemovalDialog.h"

#include <chrono>
#include <cstdio>

#include "base/Frontend.h"
#include "formats/XMLError.h"
#include "formats/XMLNode.h"
#include "project/ProjectStore.h"
#include "publishing/PublishingEnvironment.h"
#include "publishing/PublishingTexts.h"

namespace pelmora {
namespace {

std::string GermanDateTime(XMLDateTime when) {
  // The day is rounded down to midnight and the time is what is left over, so a stamp at 14:05:09
  // prints as "dd.mm.yyyy 14:05:09".
  const auto day = std::chrono::floor<std::chrono::days>(when);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{when - day};
  char text[40];
  std::snprintf(text, sizeof text, "%02u.%02u.%04d %02d:%02d:%02d", static_cast<unsigned>(date.day()),
                static_cast<unsigned>(date.month()), static_cast<int>(date.year()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

// Any non-empty stamp counts here, even one that ParseUploadStamp would reject.
bool HasStamp(TXMLElementClass& record) { return !record.Attrs().Get("upload").empty(); }

}  // namespace

std::optional<XMLDateTime> ParseUploadStamp(std::string_view stamp) {
  if (stamp.empty()) return std::nullopt;
  try {
    return ParseXMLDate(stamp);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

RemovalDialogState MakeRemovalDialogState(Project& project) {
  // Both elements are created before their records are read, and this changes the project when
  // they were missing.
  project.Root().Items().FindOrAddElement("doorway_files");
  project.Root().Items().FindOrAddElement("doorway_website");
  RemovalDialogState state;
  for (TXMLElementClass* record : project.DoorwayFiles().Records()) {
    const auto stamp = ParseUploadStamp(record->Attrs().Get("upload"));
    // The comparison is strict, so the first of several equal newest stamps is kept.
    if (stamp && (!state.newestUpload || *stamp > *state.newestUpload)) state.newestUpload = stamp;
  }
  if (state.newestUpload) {
    state.lastUpload = GermanDateTime(*state.newestUpload);
    // OldRemovalLists removes only stamps strictly before this midnight, so every file stamped on
    // the newest upload's day stays.
    state.nurVorDatum = std::chrono::floor<std::chrono::days>(*state.newestUpload);
    state.alteDwEntfernenEnabled = true;
  } else {
    state.lastUpload = Tr(texts::kNoUploadYet);
  }
  state.allesEntfernenEnabled = state.alteDwEntfernenEnabled;
  if (!state.allesEntfernenEnabled) {
    for (TXMLElementClass* record : project.DoorwayWebsite().Records()) {
      if (HasStamp(*record)) {
        state.allesEntfernenEnabled = true;
        break;
      }
    }
  }
  return state;
}

bool CanOpenRemovalDialog(const PublishingEnvironment& env) {
  const ProjectSettings& settings = env.store.Current().settings;
  // Checks the same password the session would use, so a password given for the run lets the
  // dialog open without a stored one.
  const std::string& password = env.password ? *env.password : settings.Text(Setting::FtpPassword);
  if (!settings.Text(Setting::FtpHost).empty() && !settings.Text(Setting::FtpUser).empty() &&
      !password.empty())
    return true;
  ShowOkBox(env.ui, MessageKind::Error, Tr(texts::kFtpDataMissing));
  return false;
}

}  // namespace pelmora
