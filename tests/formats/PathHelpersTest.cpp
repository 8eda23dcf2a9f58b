/*
 * Tests the path helpers for backslash-separated document paths, extensions, resolving below a
 * root folder, and converting names to and from native paths.
 */
#include "formats/PathHelpers.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// An empty path stays empty instead of becoming a lone backslash.
TEST(PathHelpers, Backslashes) {
  EXPECT_EQ(WithTrailingBackslash(""), "");
  EXPECT_EQ(WithTrailingBackslash("a"), "a\\");
  EXPECT_EQ(WithTrailingBackslash("a\\"), "a\\");
  EXPECT_EQ(WithoutTrailingBackslash("a\\"), "a");
  EXPECT_EQ(WithoutTrailingBackslash("a"), "a");
}

// The extension follows the last dot of the last part, where either slash separates parts. A name
// that starts with a dot counts as all extension. A new extension may be given with or without its
// dot, and an empty one removes the old one.
TEST(PathHelpers, Extensions) {
  struct Case {
    const char *name, *ext, *changedToTxt;
  } cases[] = {
      {"page.html", "html", "page.txt"},
      {"a.b\\c", "", "a.b\\c.txt"},
      {"x/y.tar.gz", "gz", "x/y.tar.txt"},
      {"noext", "", "noext.txt"},
      {"dir\\.htaccess", "htaccess", "dir\\.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileExtNoDot(c.name), c.ext) << c.name;
    EXPECT_EQ(ChangeFileExtension(c.name, "txt"), c.changedToTxt) << c.name;
  }
  EXPECT_EQ(ChangeFileExtension("a.htm", ".php"), "a.php");
  EXPECT_EQ(ChangeFileExtension("a.htm", ""), "a");
}

// Either slash separates parts. Empty and "." parts are skipped, and ".." is resolved while it
// stays below the root.
TEST(PathHelpers, ResolveUnderRootJoinsDocumentPaths) {
  const std::filesystem::path root = "/data/project";
  struct Case {
    const char *rel, *expected;
  } cases[] = {
      {"www\\index.html", "/data/project/www/index.html"},
      {"www/a\\b.html", "/data/project/www/a/b.html"},
      {"a\\\\b\\", "/data/project/a/b"},  // empty parts skipped
      {".\\a\\..\\b", "/data/project/b"},
      {"", "/data/project"},
      {"...\\x", "/data/project/.../x"},  // an ordinary name here
  };
  for (const auto& c : cases) {
    const ResolvedPath r = ResolveUnderRoot(root, c.rel);
    ASSERT_TRUE(r) << c.rel << ": " << r.error;
    EXPECT_EQ(r.path, std::filesystem::path(c.expected)) << c.rel;
  }
  // Windows-1252 names become UTF-8 on disk.
  EXPECT_EQ(ResolveUnderRoot(root, "\xDC" "ber.html").path, root / "\xC3\x9C" "ber.html");
}

// Refused: climbing above the root, absolute or drive paths, UNC shares and embedded NUL bytes.
// Each refusal carries error text and an empty path.
TEST(PathHelpers, ResolveUnderRootRefusesEscapes) {
  const std::string refused[] = {"..", "..\\x", "a\\..\\..\\x", "a/../../x", "/etc", "\\etc\\passwd", "C:\\x",
                                "c:x", "\\\\server\\share", std::string("a\0b", 3)};
  for (const std::string& rel : refused) {
    const ResolvedPath r = ResolveUnderRoot("/data/project", rel);
    EXPECT_FALSE(r) << rel;
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(r.path.empty());
  }
}

// Native parts turn back into a backslash-joined document path, and converting text to a native
// path and back returns the same text.
TEST(PathHelpers, DocumentPathRoundTrip) {
  EXPECT_EQ(DocumentPathFromNative(std::filesystem::path("www") / "\xC3\xA4" / "b.html"), "www\\\xE4\\b.html");
  EXPECT_EQ(TextFromNativePath(NativePathFromText("/tmp/\xE4\xF6")), "/tmp/\xE4\xF6");
}

}  // namespace
}  // namespace pelmora
