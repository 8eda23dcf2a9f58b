/*
 * Runs the audit command end to end. SetUp writes the templates, stylesheet, pixel and a one-page
 * site into the fixture's temporary folder. The first test creates a project, adds keywords,
 * copies the site, generates pages and audits before and after integrate, checking exit codes, the
 * tab-separated findings, the HTML report and a broken link. The second test shows that the audit
 * thresholds are validated settings.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "CliTestFixture.h"
#include "cli/Command.h"

namespace pelmora::cli {
namespace {

namespace fs = std::filesystem;

class AuditCliTest : public fixtures::CliCommandTest {
 protected:
  // With quiet_ set, the fixture puts --quiet in front of every command line.
  AuditCliTest() { quiet_ = true; }
  void SetUp() override {
    Write(root_ / "data" / "sitemap.tpl",
          "<html><body>%link_begin%<a href=\"%doorway_url%\">%keywords%</a>%link_end%</body></html>");
    Write(root_ / "data" / "default_doorwaypage.tpl",
          "<html><head><title>%keyword%</title></head><body><p>%keyword%</p></body></html>");
    Write(root_ / "data" / "style.css", ".dwtext { display: none }");
    Write(root_ / "data" / "pixel.gif", "GIF89a");
    Write(root_ / "site" / "index.html", "<html><head><title>Laden</title></head><body>Willkommen</body></html>");
  }
};

TEST_F(AuditCliTest, PrintsFindingsWritesHtmlAndFailsOnBrokenLinks) {
  ASSERT_EQ(Run({"new", "shop", "options/website/@url=http://www.example.com"}), kExitOk) << err.str();
  ASSERT_EQ(Run({"keywords", "shop", "add", "Rote Schuhe", "Blau"}), kExitOk) << err.str();
  ASSERT_EQ(Run({"copy-site", "shop", (root_ / "site").string()}), kExitOk) << err.str();
  // A fixed seed keeps the generated pages the same on every run.
  ASSERT_EQ(Run({"generate", "shop", "--seed", "42"}), kExitOk) << err.str();
  // The site's index page lacks its hidden link until the insertion ran.
  EXPECT_EQ(Run({"audit", "shop"}), kExitFailed);
  // Each finding is one line of kind, page and detail separated by tabs.
  EXPECT_NE(out.str().find("missing_hidden_link\tindex.html\tno changed copy\n"), std::string::npos) << out.str();
  ASSERT_EQ(Run({"integrate", "shop"}), kExitOk) << err.str();

  const fs::path html = root_ / "report.html";
  EXPECT_EQ(Run({"audit", "shop", "--html", html.string()}), kExitOk) << err.str();
  // The keyword "Rote Schuhe" yields the page rote_schuhe.html.
  EXPECT_NE(out.str().find("page\trote_schuhe.html\tRote Schuhe\t"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("broken_link"), std::string::npos) << out.str();
  const std::string report = Read(html);
  EXPECT_TRUE(report.starts_with("<!DOCTYPE html>")) << report;
  EXPECT_NE(report.find("<svg"), std::string::npos);

  // A link to a page that is nowhere: exit code 1 and one line for it.
  const fs::path page = root_ / "data" / "shop" / "doorway" / "blau.html";
  std::string text = Read(page);
  // The link goes in before </body>, so it counts as a link in the page body.
  text.insert(text.find("</body>"), "<a href=\"fehlt.html\">weg</a>");
  Write(page, text);
  EXPECT_EQ(Run({"audit", "shop"}), kExitFailed);
  EXPECT_NE(out.str().find("broken_link\tblau.html\tfehlt.html\n"), std::string::npos) << out.str();

  // A missing project name is a usage error, while an unknown project and an unwritable report
  // path are failures.
  EXPECT_EQ(Run({"audit"}), kExitUsage);
  EXPECT_EQ(Run({"audit", "fehlt"}), kExitFailed);
  EXPECT_EQ(Run({"audit", "shop", "--html", (root_ / "no" / "such" / "folder" / "r.html").string()}), kExitFailed);
  EXPECT_NE(err.str().find("cannot write"), std::string::npos) << err.str();
}

TEST_F(AuditCliTest, ThresholdsAreSettings) {
  EXPECT_EQ(Run({"settings", "get", "audit/near_duplicate_percent"}), kExitOk) << err.str();
  EXPECT_EQ(out.str(), "90\n");
  EXPECT_EQ(Run({"settings", "set", "audit/near_duplicate_percent=40"}), kExitUsage);  // below 50
  // One set command may change several settings.
  EXPECT_EQ(Run({"settings", "set", "audit/near_duplicate_percent=95", "audit/page_size_max_kb=64"}), kExitOk);
  EXPECT_EQ(Run({"settings", "get", "audit/page_size_max_kb"}), kExitOk);
  EXPECT_EQ(out.str(), "64\n");
}

}  // namespace
}  // namespace pelmora::cli
