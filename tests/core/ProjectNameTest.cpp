/*
 * Tests how a typed project name is cleaned and turned into a folder below the data folder.
 * Forbidden path characters are removed, names made only of dots or holding path steps are
 * refused, and the empty name maps to "default".
 */
#include <gtest/gtest.h>

#include "project/ProjectName.h"
#include "project/ProjectStore.h"

namespace pelmora {
namespace {

TEST(ProjectName, ForbiddenCharactersAreDropped) {
  EXPECT_EQ(RemoveForbiddenNameChars("a/b?c"), "abc");
  EXPECT_EQ(RemoveForbiddenNameChars("\"*/:<>?\\|"), "");
  // The explicit length keeps the embedded NUL in the input; it is dropped like the other
  // forbidden characters.
  EXPECT_EQ(RemoveForbiddenNameChars(std::string("x\0y", 3)), "xy");
  EXPECT_EQ(RemoveForbiddenNameChars("M\xFCller & S\xF6hne"), "M\xFCller & S\xF6hne");
}

TEST(ProjectName, NamesThatWouldLeaveTheDataFolderAreRefused) {
  for (const char* name : {".", "..", "...", "a/..", "../x", "a\\b"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ProjectNameProblem(name));
    EXPECT_THROW(ProjectFolder("/data", name), EProjectNameError);
  }
  for (const char* name : {"", "a.b", ".hidden", "..x", "Projekt 1"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ProjectNameProblem(name));
  }
}

TEST(ProjectName, FolderOfANameAndOfTheEmptyName) {
  EXPECT_EQ(ProjectFolder("/data", "Shop"), std::filesystem::path("/data/Shop/"));
  EXPECT_EQ(ProjectFolder("/data", ""), std::filesystem::path("/data/default/"));
}

}  // namespace
}  // namespace pelmora
