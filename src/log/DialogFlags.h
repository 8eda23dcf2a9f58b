#pragma once
// Notices the user can switch off with "Diese Meldung nicht mehr anzeigen".
// The flags belong to a project and live in its dsa.ini: one section per
// dialog key, DSA_State "1" when switched off and LastResult the answer given
// then, which later calls return without showing anything.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/Frontend.h"
#include "platform/ErrorName.h"

namespace pelmora {

struct RegisteredDialog {
  int number;
  const char* key;  // also the section in dsa.ini
};

// The numbers callers pass to ShowSwitchableMessage.
enum DialogNumber : int {
  kDsaFramesetInfo = 100,
  kDsaLongKeyword = 102,
  kDsaDwPagesCreated = 103,
  kDsaHiddenLink = 104,
  kDsaWebsiteDownloaded = 105,
  kDsaWebsiteDownloadE = 106,
  kDsaCopyFinished = 107,
  kDsaIndexFwd = 108,
  kDsaWebsiteCopied = 109,
  kDsaNoIndex = 110,
  kDsaTplOftenUsed = 111,
  kDsaKeywordsLoadFromFile = 112,
  kDsaSitemapWarning = 113,
  kDsaGroupsMax62 = 114,
  kDsaDefpageNotCust = 115,
  kDsaPlacehImport = 116,
};

std::span<const RegisteredDialog> RegisteredDialogs();
// nullptr for a number that is not registered.
const RegisteredDialog* FindRegisteredDialog(int number);

// Raised when dsa.ini cannot be created for a write.
class EDsaStorageError : public std::runtime_error, public NamedError {
 public:
  std::string_view TypeName() const noexcept override { return "EDsaStorageError"; }
  using std::runtime_error::runtime_error;
};

// The flag store on <folder>/dsa.ini. Every call works on the file as it is on
// disk. Reading never creates the file; a missing or unreadable file reads as
// the defaults. Writing creates the folder (with parents) and the file first,
// or raises EDsaStorageError with "Datei "%s" konnte nicht erstellt werden.".
class TDSAQuarnelStorage {
 public:
  static constexpr const char* kFileName = "dsa.ini";

  // The folder of dsa.ini: the open project's folder. Empty at creation.
  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path FilePath() const { return folder_ / kFileName; }

  bool ReadBool(std::string_view key, std::string_view name, bool defaultValue) const;
  int ReadInteger(std::string_view key, std::string_view name, int defaultValue) const;
  std::int64_t ReadInt64(std::string_view key, std::string_view name, std::int64_t defaultValue) const;
  double ReadFloat(std::string_view key, std::string_view name, double defaultValue) const;
  std::string ReadString(std::string_view key, std::string_view name, std::string_view defaultValue) const;

  void WriteBool(std::string_view key, std::string_view name, bool value);
  void WriteInteger(std::string_view key, std::string_view name, int value);
  void WriteInt64(std::string_view key, std::string_view name, std::int64_t value);
  void WriteFloat(std::string_view key, std::string_view name, double value);
  void WriteString(std::string_view key, std::string_view name, std::string_view value);

  // "Dialogfenster reaktivieren": deletes dsa.ini, so every dialog shows again.
  // False when a file was there and could not be deleted.
  bool ReactivateDialogs();

 private:
  void EnsureFileExists();
  std::filesystem::path folder_;
};

// Shows a registered dialog with the check box, unless it is switched off;
// then its stored last answer comes back without anything shown. Ticking the
// box stores the answer. An unregistered number is a programming error
// (std::invalid_argument). Write errors of the store propagate
// (EDsaStorageError); the dialog has been answered by then.
ButtonResult ShowSwitchableMessage(Frontend& frontend, TDSAQuarnelStorage& storage, int dialogNumber,
                                   const std::string& text, MessageKind kind = MessageKind::Information,
                                   MessageButtons buttons = MessageButtons::Ok);
// The same for a full request (custom captions); dontShowAgainBox is forced on.
ButtonResult ShowSwitchableMessage(Frontend& frontend, TDSAQuarnelStorage& storage, int dialogNumber,
                                   MessageRequest request);

}  // namespace pelmora
