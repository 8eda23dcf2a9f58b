/*
 * Builds the program's self-description once and formats the title, the version line and the
 * maker's page addresses from it. The address macros get defaults here unless the build defines
 * them.
 */
#include "app/ProgramInfo.h"
#include "platform/Translation.h"

#ifndef PELMORA_MAKER_WEBSITE
#define PELMORA_MAKER_WEBSITE "https://www.pelmora.example/"
#endif
#ifndef PELMORA_MAKER_FORUM
#define PELMORA_MAKER_FORUM "https://forum.pelmora.example/"
#endif
#ifndef PELMORA_MAKER_EMAIL
#define PELMORA_MAKER_EMAIL "info@pelmora.example"
#endif

namespace pelmora {

// This is a function-local static. It is built on the first call and shared by every later caller,
// including the default arguments of the formatting functions.
const ProgramInfo& BuildProgramInfo() {
  static const ProgramInfo info{"1.3.2", "18.09.2007", PELMORA_MAKER_WEBSITE, PELMORA_MAKER_FORUM,
                                PELMORA_MAKER_EMAIL};
  return info;
}

std::string ProgramTitle(const ProgramInfo& info) { return std::string(kProgramName) + " " + info.version; }

std::string VersionLine(const ProgramInfo& info) { return "Version " + info.version + Tr(" vom ") + info.versionDate; }

std::string MakerPageUrl(MakerPage page, const ProgramInfo& info) {
  // A build setting given without the final "/" still yields one path.
  auto root = [](std::string url) {
    // A root without a final "/" gets one, so the page names below always follow a slash; an empty
    // setting becomes "/".
    if (url.empty() || url.back() != '/') url += '/';
    return url;
  };
  switch (page) {
    case MakerPage::Website: return root(info.websiteUrl);
    case MakerPage::Newsletter: return root(info.websiteUrl) + "newsletter.php";
    case MakerPage::Forum: return root(info.forumUrl);
    // The version is appended as the query value, so version "1.3.2" makes the address end in
    // "inst_ver=1.3.2".
    case MakerPage::VersionCheck: return root(info.websiteUrl) + "versioncheck.php?inst_ver=" + info.version;
  }
  // This line is reached only for a value outside the enum, such as one cast from an integer, and
  // falls back to the website.
  return root(info.websiteUrl);
}

}  // namespace pelmora
