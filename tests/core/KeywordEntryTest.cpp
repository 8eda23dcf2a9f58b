/*
 * Tests that keyword placeholders are matched by name regardless of letter case, that setting an
 * existing name replaces its value but keeps the first spelling, and that an empty value removes
 * the placeholder.
 */
#include <gtest/gtest.h>

#include "project/Project.h"

namespace pelmora {
namespace {

TEST(KeywordEntry, PlaceholderNamesIgnoreCaseAndEmptyValuesRemove) {
  KeywordEntry entry;
  entry.SetPlaceholder("Ort", "Berlin");
  entry.SetPlaceholder("ORT", "T\xFC" "bingen");
  ASSERT_EQ(entry.placeholders.size(), 1u);
  EXPECT_EQ(entry.placeholders[0].name, "Ort");
  ASSERT_NE(entry.FindPlaceholder("ort"), nullptr);
  EXPECT_EQ(entry.FindPlaceholder("ort")->value, "T\xFC" "bingen");

  entry.SetPlaceholder("preis", "3");
  entry.SetPlaceholder("oRt", "");
  ASSERT_EQ(entry.placeholders.size(), 1u);
  EXPECT_EQ(entry.placeholders[0].name, "preis");
  EXPECT_EQ(entry.FindPlaceholder("Ort"), nullptr);
}

}  // namespace
}  // namespace pelmora
