#pragma once
// Bringing project documents of older layouts up to date, in memory only: the
// file changes when the project is next written.

#include "project/ProjectSettingsTable.h"

namespace pelmora {

class TXMLElementClass;

// Reads the root's version (missing or unreadable: 1.0.1) and runs the steps
// to 1.0.1 and 1.1.3 that the version needs.
void UpgradeProjectDocument(TXMLElementClass& root, UiLanguage language);

}  // namespace pelmora
