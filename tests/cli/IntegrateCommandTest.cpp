// The step-4 and local-file commands: integrate, copy-out, clean.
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

// Fixture with the data folder's templates and a small site of three files, of which only the two
// with html extensions count as static pages.
class IntegrateCliTest : public fixtures::CliCommandTest {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "data");
    // Sitemap template with a single link block between the begin and end markers, filled from the
    // doorway address and keyword placeholders.
    Write(root_ / "data" / "sitemap.tpl",
          "<html><body>%link_begin%<a href=\"%doorway_url%\">%keywords%</a>%link_end%</body></html>");
    Write(root_ / "data" / "style.css", "css");
    // The helper files come back in the doorway folder under a dw_ prefix with the same content:
    // pixel.gif holds "gif" and later turns up as img/dw_pixel.gif.
    Write(root_ / "data" / "pixel.gif", "gif");
    Write(root_ / "site" / "index.html",
          "<html><head><title>Start</title></head><body><p>x</p></body></html>");
    Write(root_ / "site" / "kontakt.htm", "<html><body>Kontakt</body></html>");
    // A php page, which integrate neither counts nor copies into the doorway folder.
    Write(root_ / "site" / "shop.php", "<html><body>php</body></html>");
  }

  // A project with a copied site, one keyword, its generated pages and the
  // hidden link in the static pages.
  void MakeIntegratedProject() {
    // Each step needs the previous one: the project URL feeds the hidden link, the copied site
    // gives the static pages, and the keyword yields the generated pages.
    ASSERT_EQ(Run({"new", "shop", "options/website/@url=http://www.example.com"}), kExitOk) << err.str();
    ASSERT_EQ(Run({"copy-site", "shop", (root_ / "site").string()}), kExitOk) << err.str();
    ASSERT_EQ(Run({"keywords", "shop", "add", "Hut"}), kExitOk) << err.str();
    ASSERT_EQ(Run({"generate", "shop", "--seed", "1"}), kExitOk) << err.str();
    ASSERT_EQ(Run({"integrate", "shop"}), kExitOk) << err.str();
  }

  fs::path Doorway() const { return root_ / "data" / "shop" / "doorway"; }
};

// Integrate reports its count on stdout and its log on stderr. The project URL plus
// seiten_andere.html ends up in index.html inside the marked sitemap block.
TEST_F(IntegrateCliTest, IntegrateChangesTheStaticPagesOnly) {
  MakeIntegratedProject();
  EXPECT_EQ(out.str(), "Der versteckte Link wurde in 2 Seite(n) eingebunden.\n");
  EXPECT_NE(err.str().find("2 statische Html-Dateien wurden gefunden."), std::string::npos) << err.str();
  const std::string page = Read(Doorway() / "index.html");
  EXPECT_NE(page.find("<!--sitemap_code_begin-->"), std::string::npos) << page;
  EXPECT_NE(page.find("http://www.example.com/seiten_andere.html"), std::string::npos) << page;
  EXPECT_FALSE(fs::exists(Doorway() / "shop.php"));

  EXPECT_EQ(Run({"files", "shop"}), kExitOk);
  // The record of a changed site page carries the doorway_website category, the same name twice
  // and the upload stamp column from the fixture's clock.
  EXPECT_NE(out.str().find("doorway_website\tkontakt.htm\tkontakt.htm\t2007-09-18 14:03:59\t\n"),
            std::string::npos)
      << out.str();
}

// A download address on the project blocks the automatic integration, and nothing is printed on
// stdout.
TEST_F(IntegrateCliTest, IntegrateRefusesWithADownloadAddressAndChecksItsArguments) {
  MakeIntegratedProject();
  ASSERT_EQ(Run({"set", "shop", "options/website/@url_download=http://mirror.example.com/"}), kExitOk);
  EXPECT_EQ(Run({"integrate", "shop"}), kExitFailed);
  EXPECT_NE(err.str().find("Der versteckte Link kann deshalb nicht automatisch eingebunden werden."),
            std::string::npos)
      << err.str();
  EXPECT_TRUE(out.str().empty());
  // Too few or too many arguments count as usage errors, while an unknown project is a failure.
  EXPECT_EQ(Run({"integrate"}), kExitUsage);
  EXPECT_EQ(Run({"integrate", "a", "b"}), kExitUsage);
  EXPECT_EQ(Run({"integrate", "nosuchproject"}), kExitFailed);
}

// Copy-out copies the chosen file group into a target folder, and the option may stand before or
// after the target.
TEST_F(IntegrateCliTest, CopyOutByChoice) {
  MakeIntegratedProject();
  const fs::path target = root_ / "ziel";
  // A file already in the target is overwritten, since its content afterwards matches the doorway
  // copy.
  Write(target / "hut.html", "old");
  EXPECT_EQ(Run({"copy-out", "shop", target.string(), "--doorway"}), kExitOk) << err.str();
  EXPECT_EQ(out.str(), "Es wurden 2 von 2 Dateien in das Zielverzeichnis kopiert.\n");
  EXPECT_EQ(Read(target / "hut.html"), Read(Doorway() / "hut.html"));
  EXPECT_FALSE(fs::exists(target / "dw_style.css"));
  EXPECT_FALSE(fs::exists(target / "index.html"));

  // The two site pages only, 2 of 2.
  EXPECT_EQ(Run({"copy-out", "shop", "--website", target.string()}), kExitOk) << err.str();
  EXPECT_EQ(out.str(), "Es wurden 2 von 2 Dateien in das Zielverzeichnis kopiert.\n");
  EXPECT_TRUE(fs::exists(target / "kontakt.htm"));

  // 6 = the two doorway pages, the two site pages, dw_style.css and img/dw_pixel.gif.
  EXPECT_EQ(Run({"copy-out", "shop", target.string(), "--all"}), kExitOk) << err.str();
  EXPECT_EQ(out.str(), "Es wurden 6 von 6 Dateien in das Zielverzeichnis kopiert.\n");
  EXPECT_EQ(Read(target / "img" / "dw_pixel.gif"), "gif");

  // A missing choice, two choices at once, a missing target and an unknown option all end in a
  // usage error.
  struct Usage {
    std::vector<std::string> args;
  };
  for (const Usage& usage :
       {Usage{{"copy-out", "shop", target.string()}},
        Usage{{"copy-out", "shop", target.string(), "--all", "--doorway"}},
        Usage{{"copy-out", "shop", "--all"}}, Usage{{"copy-out", "shop", "x", "--every"}}}) {
    EXPECT_EQ(Run(usage.args), kExitUsage) << usage.args.back();
  }
}

// Clean deletes the files but keeps the doorway folder itself.
TEST_F(IntegrateCliTest, CleanEmptiesTheDoorwayFolderAndCopyFindsNothingAfterwards) {
  MakeIntegratedProject();
  EXPECT_EQ(Run({"clean", "shop"}), kExitOk) << err.str();
  EXPECT_EQ(out.str(), "Erfolgreich.\n");
  EXPECT_TRUE(fs::is_directory(Doorway()));
  EXPECT_TRUE(fs::is_empty(Doorway()));
  // The records stay for a later removal from the server.
  EXPECT_EQ(Run({"files", "shop"}), kExitOk);
  EXPECT_NE(out.str().find("doorway_website\tindex.html"), std::string::npos);

  // With no files left, copy-out fails with its message on stdout and does not create the target
  // folder.
  EXPECT_EQ(Run({"copy-out", "shop", (root_ / "ziel").string(), "--all"}), kExitFailed);
  EXPECT_EQ(out.str(), "F\xC3\xBCr Ihre Auswahl existieren keine Dateien.\n");
  EXPECT_FALSE(fs::exists(root_ / "ziel"));
  EXPECT_EQ(Run({"clean"}), kExitUsage);
  EXPECT_EQ(Run({"clean", "nosuchproject"}), kExitFailed);
}

}  // namespace
}  // namespace pelmora::cli
