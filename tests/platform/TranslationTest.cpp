/*
 * Tests the translation lookup Tr and the catalogue parser. With no catalogue installed, Tr hands
 * back its argument. With one installed, Tr maps each German text to its "tr" line and leaves
 * unknown texts alone. Broken catalogues are refused with the line number in the error.
 * InstalledCatalogue installs a parsed catalogue for one test's scope and removes it again, so
 * each later test starts with no catalogue.
 */
#include "platform/Translation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pelmora {
namespace {

// Puts a catalogue in place for one test and takes it back after.
class InstalledCatalogue {
 public:
  explicit InstalledCatalogue(std::string_view text) {
    Result<TranslationCatalogue> catalogue = TranslationCatalogue::Parse(text);
    // A parse failure is recorded as a test failure carrying the parser's message, and nothing is
    // installed, so the test's own expectations then fail too.
    EXPECT_TRUE(catalogue) << (catalogue ? "" : catalogue.Error());
    if (catalogue) InstallTranslation(std::make_unique<const TranslationCatalogue>(std::move(catalogue).Value()));
  }
  // Installing nullptr removes the catalogue, so later tests see the untranslated fallback.
  ~InstalledCatalogue() { InstallTranslation(nullptr); }
  InstalledCatalogue(const InstalledCatalogue&) = delete;
  InstalledCatalogue& operator=(const InstalledCatalogue&) = delete;
};

TEST(Translation, WithoutCatalogueTheVeryGermanTextComesBack) {
  const char* german = "Programm wird beendet...";
  EXPECT_EQ(Tr(german), german);  // the same pointer: nothing copied
  // The argument's buffer is a temporary here, so only the text, not an address, can match.
  EXPECT_EQ(Tr(std::string("Programm wird beendet...")), german);
}

TEST(Translation, CatalogueTranslatesKnownTextsAndKeepsOthers) {
  const InstalledCatalogue english(
      "# test catalogue\r\n"
      "de Die Programmsprache wurde ge\xE4ndert. Pelmora muss neu gestartet werden.\r\n"
      "tr The program language has been changed. Pelmora must be restarted.\r\n"
      "\r\n"
      "de Fehlertyp: \n"
      "tr Error type: \n"
      "de Bitte beachten Sie:\\r\\n\\r\\n\n"
      "tr Please note:\\r\\n\\tC:\\\\\n");
  EXPECT_STREQ(Tr("Die Programmsprache wurde ge\xE4ndert. Pelmora muss neu gestartet werden."),
               "The program language has been changed. Pelmora must be restarted.");
  EXPECT_STREQ(Tr("Fehlertyp: "), "Error type: ");  // trailing blanks belong to the text
  EXPECT_STREQ(Tr("Bitte beachten Sie:\r\n\r\n"), "Please note:\r\n\tC:\\");
  const char* unknown = "Programm wird beendet...";
  EXPECT_EQ(Tr(unknown), unknown);
  EXPECT_EQ(Tr(std::string_view("Fehlertyp: ")), "Error type: ");
}

TEST(Translation, BrokenCataloguesAreRefusedWithTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (const Case& c : {
           Case{"tr English\n", "line 1: translation without German text"},
           Case{"de Eins\nde Zwei\ntr Two\n", "line 1: German text without translation"},
           Case{"de Eins\n", "line 1: German text without translation"},
           Case{"de Eins\ntr One\n\nde Eins\ntr Uno\n", "line 4: German text given twice"},
           Case{"xx Eins\n", "line 1: expected"},
           Case{"de Eins\\q\ntr One\n", "line 1: expected"},
           Case{"de\n", "line 1: expected"},
       }) {
    const Result<TranslationCatalogue> catalogue = TranslationCatalogue::Parse(c.text);
    ASSERT_FALSE(catalogue) << c.text;
    EXPECT_NE(catalogue.Error().find(c.error), std::string::npos) << c.text << " -> " << catalogue.Error();
  }
}

}  // namespace
}  // namespace pelmora
