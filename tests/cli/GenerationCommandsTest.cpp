/*
 * Checks the generate, files and linkcode commands on a project named "shop", plus their usage and
 * failure exits. Before each test the fixture writes two template files into the data folder: a
 * sitemap with a `%link_begin%`…`%link_end%` block and a minimal doorway page. The generated pages
 * are then read back from the project's doorway folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CliTestFixture.h"
#include "cli/Command.h"
#include "base/Clock.h"
#include "platform/SecretStore.h"

namespace pelmora::cli {
namespace {

namespace fs = std::filesystem;

class GenerationCliTest : public fixtures::CliCommandTest {
 protected:
  GenerationCliTest() { quiet_ = true; }
  // Both templates are written fresh before every test, so generation always starts from this
  // minimal markup rather than from any template found elsewhere.
  void SetUp() override {
    fs::create_directories(root_ / "data");
    std::ofstream(root_ / "data" / "sitemap.tpl", std::ios::binary)
        << "<html><body>%link_begin%<a href=\"%doorway_url%\">%keywords%</a>%link_end%</body></html>";
    std::ofstream(root_ / "data" / "default_doorwaypage.tpl", std::ios::binary)
        << "<html><head><title>%keyword%</title></head><body><p>%keyword%</p></body></html>";
  }

  // Reads a generated page as raw bytes, so the CR LF after the `<!--dwp-->` marker survives the
  // comparison. A page that does not exist yields an empty string.
  std::string Page(const std::string& name) {
    std::ifstream in(root_ / "data" / "shop" / "doorway" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(GenerationCliTest, GenerateListAndLinkCode) {
  ASSERT_EQ(Run({"new", "shop", "options/website/@url=http://www.example.com",
                 "options/doorway_options/sitemap/html_link=<a href=\"%url%\">%no%</a>"}),
            kExitOk)
      << err.str();
  // Keywords without doubled letters: no typo variants, so no typo sitemap.
  ASSERT_EQ(Run({"keywords", "shop", "add", "Rote Schuhe", "Blau"}), kExitOk) << err.str();

  EXPECT_EQ(Run({"generate", "shop", "--seed", "42"}), kExitOk) << err.str();
  EXPECT_EQ(out.str(), "Es wurden 2 Doorway-Seiten erstellt.\n");
  const std::string first = Page("rote_schuhe.html");
  EXPECT_TRUE(first.starts_with("<!--dwp-->\r\n<html>")) << first;
  // The same seed repeats the run byte for byte.
  EXPECT_EQ(Run({"generate", "shop", "--seed", "42"}), kExitOk);
  EXPECT_EQ(Page("rote_schuhe.html"), first);

  EXPECT_EQ(Run({"files", "shop"}), kExitOk);
  // One record for each keyword page plus the sitemap. The identical timestamps show that the
  // fixture's clock does not move between records.
  EXPECT_EQ(out.str(),
            "doorway_files\trote_schuhe.html\trote_schuhe.html\t2007-09-18 14:03:59\t\n"
            "doorway_files\tblau.html\tblau.html\t2007-09-18 14:03:59\t\n"
            "doorway_files\tseiten_andere.html\tseiten_andere.html\t2007-09-18 14:03:59\t\n");

  EXPECT_EQ(Run({"linkcode", "shop"}), kExitOk);
  // `%url%` becomes the website address joined with the sitemap file name, and `%no%` becomes 1,
  // the number of the only sitemap page.
  EXPECT_EQ(out.str(), "<a href=\"http://www.example.com/seiten_andere.html\">1</a>\n");
}

TEST_F(GenerationCliTest, ErrorsAndUsage) {
  EXPECT_EQ(Run({"generate"}), kExitUsage);
  EXPECT_EQ(Run({"generate", "shop", "--seed", "x"}), kExitUsage);
  EXPECT_EQ(Run({"generate", "nothing"}), kExitFailed);
  EXPECT_EQ(Run({"files", "nothing"}), kExitFailed);
  ASSERT_EQ(Run({"new", "bare"}), kExitOk);
  EXPECT_EQ(Run({"generate", "bare"}), kExitFailed);  // no website address
  // A failed generate prints nothing on the standard output.
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace pelmora::cli
