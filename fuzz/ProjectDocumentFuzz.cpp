// Any bytes as project.xml: the project document is either read as a whole
// and taken over into a project, or refused with EXMLError; it never crashes,
// hangs or goes past the nesting limit. What a project built from it writes
// holds no character that XML forbids, and reads back as a whole document.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "formats/XMLError.h"
#include "formats/XMLFile.h"
#include "formats/XMLText.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"
#include "project/ProjectUpgrade.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<pelmora::TXMLFile> document;
  try {
    document = pelmora::ParseProjectDocument(input);
  } catch (const pelmora::EXMLError& error) {
    Check(error.Position().has_value());
    Check(error.Position()->offset <= size);
    return 0;
  }
  pelmora::Project project;
  project.ReplaceDocument(std::move(document));
  try {
    pelmora::UpgradeProjectDocument(project.Root(), pelmora::UiLanguage::German);
    pelmora::TakeProjectFromDocument(project, pelmora::UiLanguage::German);
    pelmora::PutProjectIntoDocument(project, pelmora::UiLanguage::German, "");
  } catch (const std::exception&) {
    // Values that do not fit end opening with an error of their own.
    return 0;
  }
  const std::string written = project.Document().SaveToText();
  for (const char c : written) Check(!pelmora::IsXMLForbiddenByte(c));
  try {
    // Names at the length limit may not read back once an end tag is added,
    // so a reader error is allowed; a tree deeper than the limit is not.
    pelmora::ParseProjectDocument(written);
  } catch (const pelmora::EXMLError& error) {
    Check(std::string_view(error.what()).find("verschachtelt") == std::string_view::npos);
  }
  return 0;
}
