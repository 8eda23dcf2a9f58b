#pragma once
// What the program says about itself: name, version, version date and the
// maker's addresses. The addresses are settings of the build
// (PELMORA_MAKER_WEBSITE, PELMORA_MAKER_FORUM, PELMORA_MAKER_EMAIL in CMake),
// so a distributor can point them elsewhere without touching the code.

#include <string>

namespace pelmora {

inline constexpr const char* kProgramName = "Pelmora";

struct ProgramInfo {
  std::string version;      // "1.3.2"
  std::string versionDate;  // "18.09.2007"
  std::string websiteUrl;   // the maker's website, root path with "/"
  std::string forumUrl;     // the maker's forum, root path with "/"
  std::string contactEmail; // without "mailto:"
};

const ProgramInfo& BuildProgramInfo();

// "Pelmora 1.3.2": the main window's title.
std::string ProgramTitle(const ProgramInfo& info = BuildProgramInfo());
// "Version 1.3.2 vom 18.09.2007": the information window's version line.
std::string VersionLine(const ProgramInfo& info = BuildProgramInfo());

// The maker's pages opened by the help menu and the information window.
enum class MakerPage { Website, Newsletter, Forum, VersionCheck };
std::string MakerPageUrl(MakerPage page, const ProgramInfo& info = BuildProgramInfo());

}  // namespace pelmora
