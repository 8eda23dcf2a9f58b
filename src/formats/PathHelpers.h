#pragma once
// Path text helpers. Project documents keep relative paths with '\' between
// the parts and in Windows-1252; ResolveUnderRoot is the one way to turn such
// a path into a native path, and it refuses anything that would leave its root.

#include <filesystem>
#include <string>
#include <string_view>

namespace pelmora {

// Adds '\' unless the path already ends with one; "" stays "".
std::string WithTrailingBackslash(std::string_view path);
// Removes one final '\'.
std::string WithoutTrailingBackslash(std::string_view path);

// Extension without its dot: the text after the last '.' of the last part of
// the path ("a.b\c" has none, ".htaccess" gives "htaccess"); "" when none.
std::string FileExtNoDot(std::string_view fileName);
// Replaces (or adds) the extension; a '.' is put in front of extension when it
// has none. An empty extension removes the old one.
std::string ChangeFileExtension(std::string_view fileName, std::string_view extension);

// Windows-1252 path text <-> native path (file names on disk are UTF-8).
std::filesystem::path NativePathFromText(std::string_view text);
std::string TextFromNativePath(const std::filesystem::path& path);

// A relative native path as project documents write it: Windows-1252, '\'
// between the parts.
std::string DocumentPathFromNative(const std::filesystem::path& relativePath);

struct ResolvedPath {
  std::filesystem::path path;  // root joined with the parts; empty on error
  std::string error;           // short English reason; empty on success
  explicit operator bool() const { return error.empty(); }
};

// Joins root and a relative path written with '\' (or '/') in Windows-1252.
// Empty parts and "." are skipped, ".." goes up one part. Refused: absolute
// paths ("/etc", "\x", "C:\x", "C:x", "\\server\share"), any ".." that would
// climb above root (also on the way, as in "a\..\..\x"), and NUL bytes.
// An empty relative path gives root itself. Purely textual: symbolic links
// below root are not followed.
ResolvedPath ResolveUnderRoot(const std::filesystem::path& root, std::string_view relPath);

}  // namespace pelmora
