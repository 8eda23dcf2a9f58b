/*
 * Tests RecordList, which treats the child elements of one named list element below a root as
 * records keyed by their rel_url attribute. Lookups go through an index that has to stay in step
 * with Append, FindOrAdd, Remove, RemoveIf and Clear. The list element is created only when a
 * record is first added. A key form option makes site-path keys match whether they were written
 * with "/" or "\".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/XMLFile.h"
#include "formats/XMLNode.h"
#include "project/RecordList.h"

namespace pelmora {
namespace {

// Collects the rel_url of each record in the order Records() yields them, so tests can compare it
// with document order.
std::vector<std::string> Keys(RecordList& list) {
  std::vector<std::string> keys;
  for (TXMLElementClass* record : list.Records()) keys.push_back(record->Attrs().Get("rel_url"));
  return keys;
}

TEST(RecordList, FindsTheFirstRecordByKeyAndNeverOneWithoutKey) {
  TXMLFile document;
  document.LoadFromText(
      "<qnl><doorway_files>"
      "<file rel_fn=\"nokey\" /><file rel_url=\"\" rel_fn=\"empty\" />"
      "<file rel_url=\"a.html\" rel_fn=\"first\" /><note rel_url=\"a.html\" />"
      "<file rel_url=\"a.html\" rel_fn=\"second\" />"
      "</doorway_files></qnl>");
  TXMLElementClass& root = document.Items().FindOrAddElement("qnl");
  RecordList files(root, "doorway_files", "file");
  // The list holds four file records and the note element is left out of Count because its element
  // name differs. The records without rel_url and with an empty one are counted but are never
  // returned by Find.
  ASSERT_NE(files.Find("a.html"), nullptr);
  EXPECT_EQ(files.Find("a.html")->Attrs().Get("rel_fn"), "first");
  EXPECT_EQ(files.Find(""), nullptr);
  // Keys are compared with case, so "A.html" does not find "a.html".
  EXPECT_EQ(files.Find("A.html"), nullptr);
  EXPECT_EQ(files.Count(), 4u);

  TXMLElementClass& added = files.FindOrAdd("b.html");
  EXPECT_EQ(&files.FindOrAdd("b.html"), &added);
  // Removing the first "a.html" record makes Find fall through to the second record with that key,
  // so the index must not still point at the removed element.
  files.Remove(*files.Find("a.html"));
  EXPECT_EQ(files.Find("a.html")->Attrs().Get("rel_fn"), "second");
}

TEST(RecordList, ListElementIsCreatedOnFirstUseAtTheEnd) {
  TXMLFile document;
  TXMLElementClass& root = document.Items().FindOrAddElement("qnl");
  root.Items().AppendElement("keywords");
  RecordList pages(root, "downloaded_pages", "page");
  EXPECT_EQ(pages.Find("x"), nullptr);
  EXPECT_EQ(root.Items().Count(), 1) << "looking up creates nothing";
  // Append does not check for duplicates: two calls with "x" give two records. The first call
  // creates downloaded_pages after keywords.
  pages.Append("x");
  pages.Append("x");
  EXPECT_EQ(root.Items().Count(), 2);
  EXPECT_EQ(pages.Count(), 2u);
}

TEST(RecordList, RemoveIfKeepsDocumentOrderAndAFreshIndex) {
  TXMLFile document;
  TXMLElementClass& root = document.Items().FindOrAddElement("qnl");
  RecordList files(root, "doorway_files", "file");
  for (int i = 0; i < 10; ++i) {
    TXMLElementClass& file = files.FindOrAdd("p" + std::to_string(i) + ".html");
    if (i % 3 == 0) file.Attrs().Set("upload", "2007-09-18 14:03:59");
  }
  // Keeps i = 0, 3, 6 and 9, the records that were given an upload time, and drops the six without
  // one.
  files.RemoveIf([](TXMLElementClass& file) { return file.Attrs().Get("upload").empty(); });
  EXPECT_EQ(Keys(files), (std::vector<std::string>{"p0.html", "p3.html", "p6.html", "p9.html"}));
  EXPECT_EQ(files.Find("p1.html"), nullptr);
  ASSERT_NE(files.Find("p6.html"), nullptr);
  // A record added after RemoveIf goes to the end, after p9.html.
  files.FindOrAdd("p1.html");
  EXPECT_EQ(Keys(files).back(), "p1.html");
  files.Clear();
  EXPECT_EQ(files.Count(), 0u);
  EXPECT_EQ(files.Find("p0.html"), nullptr);
}

// File records are keyed by their path on the site with "/"; keys written
// with "\" (sitemap pages in a sub-folder, as stored before) are found by
// either form and read back in the normal one. Downloaded page addresses
// stay exact.
TEST(RecordList, FileRecordKeysHaveOneFormWhicheverWayTheyWereWritten) {
  TXMLFile document;
  document.LoadFromText(
      "<qnl><doorway_files><file rel_url=\"maps\\sm.html\" rel_fn=\"maps\\sm.html\" /></doorway_files>"
      "<downloaded_pages><page rel_url=\"a\\b.html\" /></downloaded_pages></qnl>");
  TXMLElementClass& root = document.Items().FindOrAddElement("qnl");
  // With SitePath, "\" in a key is treated as "/" for lookups and for new keys. By the time Keys
  // reads it, the old record's stored attribute holds the slash form.
  RecordList files(root, "doorway_files", "file", RecordKeyForm::SitePath);
  TXMLElementClass* old = files.Find("maps/sm.html");
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(files.Find("maps\\sm.html"), old);
  EXPECT_EQ(&files.FindOrAdd("maps/sm.html"), old);
  EXPECT_EQ(Keys(files), std::vector<std::string>{"maps/sm.html"});
  EXPECT_EQ(files.Append("x\\y.html").Attrs().Get("rel_url"), "x/y.html");
  EXPECT_EQ(files.Find("x/y.html"), files.Find("x\\y.html"));

  // Without a key form argument, keys are compared exactly, so a backslash key matches only
  // itself.
  RecordList pages(root, "downloaded_pages", "page");
  EXPECT_EQ(pages.Find("a/b.html"), nullptr);
  EXPECT_NE(pages.Find("a\\b.html"), nullptr);
  EXPECT_EQ(Keys(pages), std::vector<std::string>{"a\\b.html"});
}

}  // namespace
}  // namespace pelmora
