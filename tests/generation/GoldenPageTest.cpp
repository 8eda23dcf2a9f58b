// A whole doorway page and its sitemap page, compared byte for byte with
// fixtures checked by hand: template in tests/data/generation/golden/.

#include <gtest/gtest.h>

#include "GenerationWorld.h"

namespace pelmora {
namespace {

const std::filesystem::path kGolden = std::filesystem::path(PELMORA_TEST_DATA_DIR) / "generation" / "golden";

TEST(GoldenPage, WholePageAndSitemapAsChecked) {
  testing::GenerationWorld world;
  world.AddPage("schuhe.html", "schuhe.html", testing::ReadFile(kGolden / "schuhe.html"));
  world.project().keywords = {KeywordEntry{"Rote Schuhe", "schuhe.html", "", {{"preis", "49 \x80 f\xFCr %keyword%"}}},
                              KeywordEntry{"(Schlagwort)", "", "", {}},
                              KeywordEntry{"Blaue H\xFCte & M\xFCtzen", "schuhe.html", "", {}}};
  const GenerationReport report = world.Generate(11);
  ASSERT_FALSE(report.endedByError);
  ASSERT_EQ(report.pagesWritten, 2);
  EXPECT_EQ(world.Doorway("rote_schuhe.html"), testing::ReadFile(kGolden / "rote_schuhe.html"));
  EXPECT_EQ(world.Doorway("seiten_andere.html"), testing::ReadFile(kGolden / "seiten_andere.html"));
}

}  // namespace
}  // namespace pelmora
