#pragma once
// The page of one keyword while a run builds it: the keyword, its template
// and file name, the page text and the markers the template carries. A fresh
// value for every keyword, so nothing of one page can leak into the next.

#include <filesystem>
#include <string>
#include <vector>

namespace pelmora {

struct KeywordPage {
  std::string Keyword;
  std::string KeywordHtml;
  std::string AssignedRelUrl;
  std::string KeywordGroups;
  std::string TemplateRelFn;
  std::filesystem::path TemplateFile;  // empty when the template path would leave its folder
  std::string TemplateRelUrl;
  std::string DoorwayRelPath;  // below doorway\, "\"-separated
  std::string DoorwayRelUrl;
  std::string TemplateUrl;
  bool UsesDefaultTemplate = false;
  std::filesystem::path DoorwayFilePath;
  std::string DoorwayUrl;
  std::string FileName;
  std::string FileNameNoExt;
  std::string TemplateTitle;
  std::string TemplateDescription;
  std::string Description;
  std::vector<std::string> Variants;
  std::string PageText;
  bool NoTextBodystart = false;
  bool NoTextBodyend = false;
  bool HiddenTextProhibited = false;
  bool NoCssText = false;
  bool NoGroupText = false;
};

}  // namespace pelmora
