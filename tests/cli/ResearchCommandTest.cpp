/*
 * Tests the keyword research command against a local HTTP server that stands in for the keyword
 * service and the search engine. SetUp writes a routes file into the temporary root, starts the
 * server on the research test data, and points both research URLs in the settings at it, before
 * project "P" is created. Research prints one tab-separated line per variation: keyword, rating
 * and two numbers. It can also insert the variations into a project, and it fails cleanly when the
 * service answers with an error.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CliTestFixture.h"
#include "cli/Command.h"
#include "base/Clock.h"
#include "platform/HttpTestServer.h"
#include "platform/SecretStore.h"

namespace pelmora::cli {
namespace {

namespace fs = std::filesystem;

// A project "P" and a local server that answers like the second keyword
// database and the search engine; the settings point at it.
class ResearchCliTest : public fixtures::CliCommandTest {
 protected:
  void SetUp() override {
    // The service route is served from a test data file. The search route answers one exact query
    // with the count that shows up in the output, and the broken route returns status 500.
    std::ofstream(root_ / "routes.json")
        << R"({"/keywordsuche.php": {"body_file": "service1.html"},
               "/search?num=1&hl=en&ie=UTF-8&oe=UTF-8&q=hotel+berlin+g%FCnstig":
                 {"body": "<p>Results <b>1</b> - <b>1</b> of about <b>112,500</b> for</p>"},
               "/broken/keywordsuche.php": {"status": 500, "body": "kaputt"}})";
    test::HttpTestServer::Options options;
    options.folder = fs::path(PELMORA_TEST_DATA_DIR) / "research";
    options.routes = root_ / "routes.json";
    server_ = std::make_unique<test::HttpTestServer>(options);
    ASSERT_TRUE(server_->Start()) << server_->Error();
    ASSERT_EQ(Run({"settings", "set", "research/service1_url=" + server_->Url(""),
                   "research/search_url=" + server_->Url("/")}),
              kExitOk)
        << err.str();
    ASSERT_EQ(Run({"new", "P"}), kExitOk) << err.str();
  }
  // The server is shut down before the root folder with its routes file is removed.
  void TearDown() override {
    server_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  std::unique_ptr<test::HttpTestServer> server_;
};

// Variations with a bad rating are left out unless --keep-bad is given.
TEST_F(ResearchCliTest, PrintsTheRatedVariations) {
  ASSERT_EQ(Run({"research", "hotel berlin", "--service", "1"}), kExitOk) << err.str();
  EXPECT_EQ(out.str(),
            "hotel berlin\tsehr gut\t1234\t120\n"
            "hotel berlin g\xC3\xBCnstig\tmittel\t112,500\t900\n");
  EXPECT_NE(err.str().find("Rufe Daten aus dem Internet ab..."), std::string::npos);

  ASSERT_EQ(Run({"research", "hotel berlin", "--service", "1", "--keep-bad"}), kExitOk) << err.str();
  EXPECT_NE(out.str().find("hotel berlin mitte\tsehr schlecht\t2500000\t5\n"), std::string::npos);
}

TEST_F(ResearchCliTest, InsertsTheVariationsIntoTheProject) {
  // --insert adds the rated variations to the project in output order, each assigned to the page
  // named by --page.
  ASSERT_EQ(Run({"research", "hotel berlin", "--service", "1", "--insert", "P", "--page", "zimmer.html"}), kExitOk)
      << err.str();
  ASSERT_EQ(Run({"keywords", "P", "list"}), kExitOk) << err.str();
  EXPECT_EQ(out.str(), "hotel berlin\tzimmer.html\t\nhotel berlin g\xC3\xBCnstig\tzimmer.html\t\n");
}

TEST_F(ResearchCliTest, UsageAndFailures) {
  // These are usage errors: no keyword, a service number out of range, --limit, --page without
  // --insert, a second keyword and an unknown option.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"research"}, {"research", "a", "--service", "4"}, {"research", "a", "--limit", "5"},
        {"research", "a", "--page", "x.html"}, {"research", "a", "b"}, {"research", "a", "--bogus"}}) {
    EXPECT_EQ(Run(args), kExitUsage) << args.back();
  }
  EXPECT_EQ(Run({"research", "a", "--service", "1", "--insert", "Fehlt"}), kExitFailed);
  ASSERT_EQ(Run({"settings", "set", "research/service1_url=" + server_->Url("/broken")}), kExitOk);
  // Once the service URL points at the broken route, the command fails with an error on stderr and
  // nothing on stdout.
  EXPECT_EQ(Run({"research", "hotel", "--service", "1"}), kExitFailed);
  EXPECT_NE(err.str().find("Beim Abrufen der Daten trat ein Fehler auf."), std::string::npos);
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace pelmora::cli
