/*
 * Maps dialog numbers to their dsa.ini section keys and builds the flag store on TKvIniFile, which
 * is opened anew for every read or write. A read falls back to the given default whenever the
 * folder is unset, the file is absent or unreadable, or a value fails to parse. A write first
 * makes sure the folder and the file exist. ShowSwitchableMessage ties both together: it looks the
 * dialog up and returns the stored answer when the dialog is switched off. Otherwise it shows the
 * dialog and stores the answer when the box is ticked.
 */
#include "log/DialogFlags.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "formats/KvIniFile.h"
#include "formats/PathHelpers.h"
#include "platform/FileContent.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

// The array size must equal the entry count; with fewer entries the rest would be zero-filled with
// null keys.
constexpr std::array<RegisteredDialog, 16> kDialogs{{
    {kDsaFramesetInfo, "dsa_frameset_info"},
    {kDsaLongKeyword, "dsa_long_keyword"},
    {kDsaDwPagesCreated, "dsa_dw_pages_created"},
    {kDsaHiddenLink, "dsa_hidden_link"},
    {kDsaWebsiteDownloaded, "dsa_website_downloaded"},
    {kDsaWebsiteDownloadE, "dsa_website_download_e"},
    {kDsaCopyFinished, "dsa_copy_finished"},
    {kDsaIndexFwd, "dsa_index_fwd"},
    {kDsaWebsiteCopied, "dsa_website_copied"},
    {kDsaNoIndex, "dsa_no_index"},
    {kDsaTplOftenUsed, "dsa_tpl_often_used"},
    {kDsaKeywordsLoadFromFile, "dsa_keywords_load_from_file"},
    {kDsaSitemapWarning, "dsa_sitemap_warning"},
    {kDsaGroupsMax62, "dsa_groups_max62"},
    {kDsaDefpageNotCust, "dsa_defpage_not_cust"},
    {kDsaPlacehImport, "dsa_placeh_import"},
}};

// These are the value names inside each dialog's section.
constexpr const char* kStateName = "DSA_State";
constexpr const char* kLastResultName = "LastResult";

}  // namespace

std::span<const RegisteredDialog> RegisteredDialogs() { return kDialogs; }

// A linear search over the sixteen entries.
const RegisteredDialog* FindRegisteredDialog(int number) {
  for (const auto& dialog : kDialogs)
    if (dialog.number == number) return &dialog;
  return nullptr;
}

// Reads go through here: a missing file is never created, and a file that
// cannot be read counts as "nothing switched off".
std::string TDSAQuarnelStorage::ReadString(std::string_view key, std::string_view name,
                                           std::string_view defaultValue) const {
  if (folder_.empty()) return std::string(defaultValue);
  std::error_code ec;
  // The error_code form keeps a failed status query from throwing, and such a file reads as
  // absent.
  if (!std::filesystem::is_regular_file(FilePath(), ec)) return std::string(defaultValue);
  try {
    TKvIniFile ini(FilePath());
    return ini.ReadString(key, name, defaultValue);
  } catch (const std::exception&) {
    return std::string(defaultValue);
  }
}

bool TDSAQuarnelStorage::ReadBool(std::string_view key, std::string_view name, bool defaultValue) const {
  if (folder_.empty()) return defaultValue;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FilePath(), ec)) return defaultValue;
  try {
    TKvIniFile ini(FilePath());
    return ini.ReadBool(key, name, defaultValue);
  } catch (const std::exception&) {
    return defaultValue;
  }
}

std::int64_t TDSAQuarnelStorage::ReadInt64(std::string_view key, std::string_view name,
                                           std::int64_t defaultValue) const {
  const std::string text = ReadString(key, name, "");
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: an empty text, "12x", " 12" and "+12" all give the default,
  // while "-5" gives -5.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return defaultValue;
  return value;
}

int TDSAQuarnelStorage::ReadInteger(std::string_view key, std::string_view name, int defaultValue) const {
  // The default also passes through ReadInt64, so a missing value comes back as that default; a
  // stored value outside the 32-bit range also gives the default.
  const std::int64_t value = ReadInt64(key, name, defaultValue);
  if (value < INT32_MIN || value > INT32_MAX) return defaultValue;
  return static_cast<int>(value);
}

double TDSAQuarnelStorage::ReadFloat(std::string_view key, std::string_view name, double defaultValue) const {
  const std::string text = ReadString(key, name, "");
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return defaultValue;
  return value;
}

void TDSAQuarnelStorage::EnsureFileExists() {
  const std::filesystem::path file = FilePath();
  std::error_code ec;
  // An existing file is kept as it is; only a missing one leads to creation.
  if (!folder_.empty() && std::filesystem::exists(file, ec)) return;
  bool created = false;
  if (!folder_.empty()) {
    // Errors while creating the folders are not checked; only the result of the empty append
    // decides success.
    std::filesystem::create_directories(folder_, ec);
    created = AppendToFile(file, "").Ok();
  }
  // An unset folder always ends in this error.
  if (!created)
    throw EDsaStorageError(Tr("Datei \"") + TextFromNativePath(file) + Tr("\" konnte nicht erstellt werden."));
}

void TDSAQuarnelStorage::WriteString(std::string_view key, std::string_view name, std::string_view value) {
  EnsureFileExists();
  // A fresh TKvIniFile is opened for this one value.
  TKvIniFile ini(FilePath());
  ini.WriteString(key, name, value);
}

void TDSAQuarnelStorage::WriteBool(std::string_view key, std::string_view name, bool value) {
  // Booleans are stored as "1" and "0"; a DSA_State of "1" marks a dialog as switched off.
  WriteString(key, name, value ? "1" : "0");
}

void TDSAQuarnelStorage::WriteInteger(std::string_view key, std::string_view name, int value) {
  WriteString(key, name, std::to_string(value));
}

void TDSAQuarnelStorage::WriteInt64(std::string_view key, std::string_view name, std::int64_t value) {
  WriteString(key, name, std::to_string(value));
}

void TDSAQuarnelStorage::WriteFloat(std::string_view key, std::string_view name, double value) {
  char buffer[64];
  // to_chars gives the shortest text that reads back to the same double, well within 64
  // characters.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  WriteString(key, name, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

bool TDSAQuarnelStorage::ReactivateDialogs() {
  if (folder_.empty()) return true;
  std::error_code ec;
  // Removing a missing file sets no error, so an absent dsa.ini also returns true.
  std::filesystem::remove(FilePath(), ec);
  return !ec;
}

ButtonResult ShowSwitchableMessage(Frontend& frontend, TDSAQuarnelStorage& storage, int dialogNumber,
                                   const std::string& text, MessageKind kind, MessageButtons buttons) {
  MessageRequest request;
  request.kind = kind;
  request.text = text;
  request.buttons = buttons;
  return ShowSwitchableMessage(frontend, storage, dialogNumber, std::move(request));
}

ButtonResult ShowSwitchableMessage(Frontend& frontend, TDSAQuarnelStorage& storage, int dialogNumber,
                                   MessageRequest request) {
  const RegisteredDialog* dialog = FindRegisteredDialog(dialogNumber);
  // An unknown number throws before anything is read.
  if (dialog == nullptr) throw std::invalid_argument("dialog " + std::to_string(dialogNumber) + " is not registered");
  // A switched-off dialog returns its stored answer; when no answer is stored,
  // SafeAnswerOf(request) is returned.
  if (storage.ReadBool(dialog->key, kStateName, false))
    return static_cast<ButtonResult>(
        storage.ReadInteger(dialog->key, kLastResultName, static_cast<int>(SafeAnswerOf(request))));

  request.dontShowAgainBox = true;
  const MessageAnswer answer = frontend.ShowMessage(request);
  // Both values are written only when the box was ticked, the state first; each write can throw
  // EDsaStorageError after the user has answered.
  if (answer.dontShowAgain) {
    storage.WriteBool(dialog->key, kStateName, true);
    storage.WriteInteger(dialog->key, kLastResultName, static_cast<int>(answer.button));
  }
  return answer.button;
}

}  // namespace pelmora
