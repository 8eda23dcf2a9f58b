#pragma once
// Copying the open project between the document tree and what the windows
// hold: taking the settings and lists out when a project is opened, and the
// commit step that puts them back, creating missing elements.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "project/Project.h"

namespace pelmora {

class TXMLElementClass;
class TXMLFile;

// Reads a project document as a whole or not at all: besides the reader's
// own errors, a file cut off inside its elements, one without any element
// and nesting deeper than the reader's limit raise EXMLError with the
// position. A project must never go on with part of its document, because
// the next save would make the loss final. A file that cannot be read raises
// std::filesystem::filesystem_error.
std::unique_ptr<TXMLFile> ReadProjectDocument(const std::filesystem::path& path);
// The same from the file's bytes.
std::unique_ptr<TXMLFile> ParseProjectDocument(std::string_view bytes);

// The copy of the previous project.xml that every save keeps beside it.
std::filesystem::path ProjectDocumentBackupPath(const std::filesystem::path& documentPath);

// The element at path (names separated by "/") below root, or nullptr.
TXMLElementClass* FindElementPath(TXMLElementClass& root, std::string_view path);
// The element at path, creating missing elements at the end of their parents.
TXMLElementClass& FindOrAddElementPath(TXMLElementClass& root, std::string_view path);

// The stored text of a setting: the attribute's value, or the element's first
// text child; nothing when the element or attribute is missing.
std::optional<std::string> ReadStoredSetting(TXMLElementClass& root, const SettingDef& def);

// Takes every setting out of the document (defaults for missing or empty
// values), then the groups with their counter, the keyword list and the
// external links. The FTP password is left as the document stores it (a
// keyring reference or old clear text); ProjectStore resolves it.
void TakeProjectFromDocument(Project& project, UiLanguage language);

// Writes every setting into the document, then groups, keywords and external
// links (their elements emptied first). passwordValue is what options/ftp/
// @password gets: a keyring reference or empty, never the password.
void PutProjectIntoDocument(Project& project, UiLanguage language, std::string_view passwordValue);

}  // namespace pelmora
