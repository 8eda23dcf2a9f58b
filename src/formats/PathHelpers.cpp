/*
 * Converts between project-document path text (Windows-1252, '\' between the parts) and native
 * UTF-8 paths, and edits extensions and trailing backslashes. ResolveUnderRoot splits a relative
 * path on either separator and folds "." and "..". It refuses text that would leave the root, then
 * joins the remaining parts one by one through NativePathFromText. Cp1252ToUtf8 and Utf8ToCp1252
 * are the only character conversions used.
 */
#include "formats/PathHelpers.h"

#include <vector>

#include "formats/Cp1252.h"

namespace pelmora {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Offset of the dot that starts the extension of the last path part, or npos.
std::size_t ExtensionDot(std::string_view fileName) {
  // A dot counts only when no separator follows it: "a.b\c" finds the '\' and has no extension,
  // while ".htaccess" finds the dot at 0.
  const std::size_t dot = fileName.find_last_of(".\\/");
  if (dot == std::string_view::npos || fileName[dot] != '.') return std::string_view::npos;
  return dot;
}

ResolvedPath Refuse(std::string_view relPath, const char* reason) {
  // The reason carries the path as UTF-8, and the path field stays empty.
  return {{}, "refused path \"" + Cp1252ToUtf8(relPath) + "\": " + reason};
}

}  // namespace

std::string WithTrailingBackslash(std::string_view path) {
  std::string result(path);
  if (!result.empty() && result.back() != '\\') result += '\\';
  return result;
}

std::string WithoutTrailingBackslash(std::string_view path) {
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return std::string(path);
}

std::string FileExtNoDot(std::string_view fileName) {
  const std::size_t dot = ExtensionDot(fileName);
  return dot == std::string_view::npos ? std::string() : std::string(fileName.substr(dot + 1));
}

std::string ChangeFileExtension(std::string_view fileName, std::string_view extension) {
  // Without an extension, substr(0, npos) keeps the whole name. For example, ("page.htm", "html")
  // gives "page.html", and ("page.htm", "") gives "page".
  std::string result(fileName.substr(0, ExtensionDot(fileName)));
  if (!extension.empty() && extension.front() != '.') result += '.';
  result += extension;
  return result;
}

std::filesystem::path NativePathFromText(std::string_view text) { return std::filesystem::path(Cp1252ToUtf8(text)); }

std::string TextFromNativePath(const std::filesystem::path& path) { return Utf8ToCp1252(path.native()); }

std::string DocumentPathFromNative(const std::filesystem::path& relativePath) {
  std::string result;
  // Iterating a path yields its elements, and each one is converted separately.
  for (const auto& part : relativePath) {
    if (!result.empty()) result += '\\';
    result += Utf8ToCp1252(part.native());
  }
  return result;
}

ResolvedPath ResolveUnderRoot(const std::filesystem::path& root, std::string_view relPath) {
  if (relPath.find('\0') != std::string_view::npos) return Refuse(relPath, "contains a NUL character");
  // Covers "/etc", "\x" and "\\server\share".
  if (!relPath.empty() && IsSeparator(relPath.front())) return Refuse(relPath, "absolute path");
  // A letter followed by ':' is refused with or without a separator after it.
  if (relPath.size() >= 2 && relPath[1] == ':' &&
      ((relPath[0] >= 'A' && relPath[0] <= 'Z') || (relPath[0] >= 'a' && relPath[0] <= 'z'))) {
    return Refuse(relPath, "drive letter");
  }
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The condition is <= so that the part after the last separator is also handled. An empty
  // relPath yields one empty part, which is skipped, so root is returned.
  while (start <= relPath.size()) {
    std::size_t end = start;
    while (end < relPath.size() && !IsSeparator(relPath[end])) ++end;
    const std::string_view part = relPath.substr(start, end - start);
    if (part == "..") {
      // Checked at every step, not only at the end: in "a\..\..\x" the second ".." finds no part
      // left and the path is refused.
      if (parts.empty()) return Refuse(relPath, "leaves its root folder");
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::filesystem::path result = root;
  for (std::string_view part : parts) result /= NativePathFromText(part);
  return {std::move(result), {}};
}

}  // namespace pelmora
