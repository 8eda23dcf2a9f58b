#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CliTestFixture.h"
#include "cli/Command.h"
#include "pages/SitemapCode.h"
#include "base/Clock.h"
#include "platform/SecretStore.h"

namespace pelmora::cli {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t Occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

class DemoCliTest : public fixtures::CliCommandTest {
 protected:
  DemoCliTest() {
    quiet_ = true;
    // The sample site and data-skel are found from the program folder upwards.
    programFolder_ = fs::path(PELMORA_SOURCE_DIR) / "tests" / "cli";
  }
};

TEST_F(DemoCliTest, BuildsTheSampleProjectAndCopiesABrowsableResult) {
  const fs::path output = root_ / "out";
  ASSERT_EQ(Run({"demo", output.string()}), kExitOk) << err.str();
  const std::string report = out.str();
  const fs::path site = fs::path(PELMORA_SOURCE_DIR) / "examples" / "site";

  // The best-page search picks the page about each product.
  EXPECT_NE(report.find("Roggenbrot\tbrot/roggenbrot.html"), std::string::npos) << report;
  EXPECT_NE(report.find("Schwarzw\xC3\xA4lder Kirschtorte\tkuchen/schwarzwaelder-kirschtorte.html"), std::string::npos)
      << report;

  // A doorway page carries its keyword's text group, an external link and
  // its typo variants (a doubled letter and a pair the demo adds).
  const std::string page = ReadBytes(output / "brot" / "roggenbrot_2.html");
  EXPECT_NE(page.find("<title>Roggenbrot</title>"), std::string::npos) << page;
  EXPECT_NE(page.find("Natursauerteig und Mehl von der"), std::string::npos);
  EXPECT_NE(page.find("href=\"http://www.neckarmuehle.example/\""), std::string::npos);
  EXPECT_NE(page.find("Rogenbrot"), std::string::npos);
  EXPECT_NE(page.find("Roggenbrod"), std::string::npos);

  // The site is there as a whole, its static pages with one hidden link each,
  // the dynamic ones untouched.
  EXPECT_NE(ReadBytes(output / "seiten_andere.html"), "<missing>");
  EXPECT_EQ(ReadBytes(output / "images" / "logo.png"), ReadBytes(site / "images" / "logo.png"));
  for (const char* name : {"index.html", "brot/index.html", "kuchen/zwetschgenkuchen.htm"}) {
    const std::string text = ReadBytes(output / name);
    EXPECT_EQ(Occurrences(text, kSitemapCodeBegin), 1u) << name;
    EXPECT_EQ(Occurrences(text, kSitemapCodeEnd), 1u) << name;
  }
  EXPECT_EQ(ReadBytes(output / "service" / "bestellung.php"), ReadBytes(site / "service" / "bestellung.php"));
}

TEST_F(DemoCliTest, RunningAgainRecreatesTheProjectAndAddsTypoPairsOnce) {
  ASSERT_EQ(Run({"demo", (root_ / "first").string()}), kExitOk) << err.str();
  EXPECT_NE(out.str().find("2 typo pairs added"), std::string::npos) << out.str();
  const std::string typoList = ReadBytes(root_ / "data" / "mistakes.xml");

  // A stray file in the project folder is gone after the second run.
  std::ofstream(root_ / "data" / "Beispiel" / "stray.txt") << "x";
  ASSERT_EQ(Run({"demo", (root_ / "second").string()}), kExitOk) << err.str();
  EXPECT_NE(out.str().find("0 typo pairs added"), std::string::npos) << out.str();
  EXPECT_EQ(ReadBytes(root_ / "data" / "mistakes.xml"), typoList);
  EXPECT_FALSE(fs::exists(root_ / "data" / "Beispiel" / "stray.txt"));
  // The same seed makes the same pages.
  EXPECT_EQ(ReadBytes(root_ / "second" / "kuchen" / "apfelkuchen_2.html"),
            ReadBytes(root_ / "first" / "kuchen" / "apfelkuchen_2.html"));
}

TEST_F(DemoCliTest, RefusesASecondOutputFolder) { EXPECT_EQ(Run({"demo", "a", "b"}), kExitUsage); }

}  // namespace
}  // namespace pelmora::cli
