// The document model: attribute lists, child lists with their cursor, dates.
#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <string>

#include "formats/XMLError.h"
#include "formats/XMLFile.h"

namespace pelmora {
namespace {

// Sets the library-wide option for one test and restores it afterwards.
class EmptyIsMissingScope {
 public:
  // The previous global value is saved at construction and restored on destruction, so nested
  // scopes and later tests see the old setting.
  explicit EmptyIsMissingScope(bool on) : old_(EmptyIsMissing()) { SetEmptyIsMissing(on); }
  ~EmptyIsMissingScope() { SetEmptyIsMissing(old_); }

 private:
  bool old_;
};

TEST(XMLAttrs, FirstMatchRulesAndDeletedEntriesStay) {
  TXMLElementAttrsClass attrs;
  // Add always appends, even for a duplicate name, and returns the new index.
  EXPECT_EQ(attrs.Add("a", "1"), 0);
  EXPECT_EQ(attrs.Add("a", "2"), 1);
  EXPECT_EQ(attrs.Get("a"), "1");
  EXPECT_EQ(attrs.IndexOf("A"), -1);  // letter case counts
  // Set changes the first entry with that name, or appends a new entry when there is none.
  attrs.Set("a", "x");
  attrs.Set("b", "y");
  attrs.SetInt("n", -42);
  EXPECT_EQ(attrs.Records(), (TXMLElementAttrs{{"a", "x"}, {"a", "2"}, {"b", "y"}, {"n", "-42"}}));
  // Delete blanks the name of the first match but keeps its slot, so Count stays 4 and the record
  // shows an empty name.
  attrs.Delete("a");
  EXPECT_EQ(attrs.Get("a", "d"), "2");  // the second entry is now the first match
  EXPECT_EQ(attrs.Count(), 4);
  // SetRecord behaves like Set: "b" is replaced in place and "c" is appended.
  attrs.SetRecord({"b", "z"});
  attrs.SetRecord({"c", "w"});
  EXPECT_EQ(attrs.Records(), (TXMLElementAttrs{{"", "x"}, {"a", "2"}, {"b", "z"}, {"n", "-42"}, {"c", "w"}}));
  EXPECT_EQ(attrs.Get("missing", "def"), "def");
}

TEST(XMLAttrs, EmptyValueReadsAsDefaultOnlyWhenEmptyIsMissing) {
  TXMLElementAttrsClass attrs;
  attrs.Add("e", "");
  {
    EmptyIsMissingScope off(false);
    EXPECT_EQ(attrs.Get("e", "def"), "");
  }
  {
    EmptyIsMissingScope on(true);
    EXPECT_EQ(attrs.Get("e", "def"), "def");
  }
}

TEST(XMLAttrs, DateAttributes) {
  using namespace std::chrono;
  const XMLDateTime when = local_days{2007y / 9 / 18} + 14h + 3min + 59s;
  EXPECT_EQ(TXMLElementAttrsClass::MakeDateAttr("create", when), (TXMLElementAttr{"create", "2007-09-18 14:03:59"}));
  EXPECT_EQ(FormatXMLDate(true, when), "2007-09-18");
  EXPECT_EQ(ParseXMLDate("2007-09-18 14:03:59"), when);
  // Bad dates throw: month 13, day 30 in February, hour 24, a cut-off or non-digit field. The time
  // part is optional but must be complete.
  EXPECT_EQ(ParseXMLDate("2007/09/18T14.03.59"), when);  // separators are not checked
  EXPECT_EQ(ParseXMLDate("2007-09-18"), local_days{2007y / 9 / 18});
  for (const char* bad : {"", "2007-09", "2007-13-01", "2007-02-30", "2007-09-18 1", "2007-09-18 24:00:00",
                          "20x7-09-18", "2007-09-18 14:03:5x"}) {
    try {
      ParseXMLDate(bad);
      ADD_FAILURE() << bad;
    } catch (const EXMLConvertError& e) {
      EXPECT_EQ(std::string(e.what()), std::string(bad) + " ist keine g\xFCltige Datums-/Zeitangabe.");
    }
  }
}

// r with children: e0 <k/>, text, e1 <k a="1"/>, comment, e2 <x/>, e3 <k a=""/>, e4 <k a="2"/>
TXMLSubItemsClass& Sample(TXMLFile& doc) {
  // Text and comment children take indexes, so the k elements sit at items 0, 2, 5 and 6.
  doc.LoadFromText("<r><k/>t<k a='1'/><!--c--><x/><k a=''/><k a='2'/></r>");
  return doc.Items().FindElement("r")->Items();
}

TEST(XMLSubItems, NameSearchesStepTheSharedCursor) {
  TXMLFile doc;
  auto& items = Sample(doc);
  EXPECT_EQ(items.Count(), 7);
  EXPECT_TRUE(items.HasElements());
  // FindElement searches from index 0. FindNextElement searches after the cursor, and each hit
  // moves the cursor to it.
  EXPECT_EQ(items.FindElement("k"), &items.Item(0));
  EXPECT_EQ(items.FindNextElement("k"), &items.Item(2));
  EXPECT_EQ(items.Current(), &items.Item(2));
  EXPECT_EQ(items.FindNextElement("k"), &items.Item(5));
  // A failed search leaves the cursor at Count(), so further FindNext calls find nothing until a
  // FindElement.
  EXPECT_EQ(items.FindNextElement("x"), nullptr);
  EXPECT_EQ(items.Cursor(), 7);  // past the end
  EXPECT_EQ(items.FindElement("K"), nullptr);
  EXPECT_EQ(items.FindElementWithAttr("k", "a", "2"), &items.Item(6));
  items.SetCursor(2);
  // The search starts after the cursor, so the a="1" element at index 2 itself is skipped.
  EXPECT_EQ(items.FindNextElementWithAttr("k", "a", "1"), nullptr);
}

TEST(XMLSubItems, AttributeSearchNeverMatchesAMissingAttribute) {
  TXMLFile doc;
  auto& items = Sample(doc);
  {
    EmptyIsMissingScope off(false);
    // With empty values not treated as missing, the wanted value "" matches a="" at index 5. With
    // the option on, that attribute counts as absent and matches nothing.
    EXPECT_EQ(items.FindElementWithAttr("k", "a", ""), &items.Item(5));
  }
  {
    EmptyIsMissingScope on(true);
    EXPECT_EQ(items.FindElementWithAttr("k", "a", ""), nullptr);
  }
  // With no match, a new k carrying only that attribute is appended. The second call finds it and
  // adds nothing.
  auto& added = items.FindOrAddElementWithAttr("k", "a", "3");
  EXPECT_EQ(&added, &items.Item(7));
  EXPECT_EQ(added.Attrs().Records(), (TXMLElementAttrs{{"a", "3"}}));
  EXPECT_EQ(&items.FindOrAddElementWithAttr("k", "a", "3"), &added);
}

TEST(XMLSubItems, FindOrAddElementResetsTheCursor) {
  TXMLFile doc;
  auto& items = Sample(doc);
  items.FindElement("x");
  // The search starts at index 0 whatever the cursor was, and the cursor moves to the hit, so
  // FindNextElement continues from there to index 2.
  EXPECT_EQ(&items.FindOrAddElement("k"), &items.Item(0));
  EXPECT_EQ(items.FindNextElement("k"), &items.Item(2));
  auto& y = items.FindOrAddElement("y");
  EXPECT_EQ(&y, &items.Item(7));
  EXPECT_EQ(y.Parent(), items.Owner());
}

TEST(XMLSubItems, RemovingAtTheCursorKeepsTheWalkGoing) {
  TXMLFile doc;
  doc.LoadFromText("<r><e n='0'/><e n='1'/><e n='2'/><e n='3'/><e n='4'/></r>");
  auto& items = doc.Items().FindElement("r")->Items();
  items.SetCursor(3);
  // RemoveAt detaches the element, so its parent is cleared, and hands it back. The element n=4
  // moves into slot 3, and the next search from the cursor finds it.
  auto removed = items.RemoveAt(3);
  EXPECT_EQ(removed->Parent(), nullptr);
  EXPECT_EQ(items.FindNextElement("e")->Attrs().Get("n"), "4");
  // the usual clean-up walk: drop some elements while visiting each one
  std::string visited;
  for (auto* e = items.FindElement("e"); e; e = items.FindNextElement("e")) {
    visited += e->Attrs().Get("n");
    // RemoveAndFree during the walk must leave the cursor so that the next FindNextElement reaches
    // the following element. Every remaining element is visited, and only n=2 is left.
    if (e->Attrs().Get("n") != "2") e->RemoveAndFree();
  }
  EXPECT_EQ(visited, "0124");
  EXPECT_EQ(items.Count(), 1);
}

TEST(XMLSubItems, TextChildren) {
  TXMLFile doc;
  doc.LoadFromText("<r><a>x<!--c--><b/>y</a><e></e><z><![CDATA[]]></z></r>");
  auto& r = doc.Items().FindElement("r")->Items();
  auto& a = r.FindElement("a")->Items();
  // GetText returns the first run of text. NextText continues after it, and a comment or element
  // between runs separates them. Both return the default when no run is left.
  EXPECT_EQ(a.GetText("d"), "x");
  EXPECT_EQ(a.NextText("d"), "y");
  EXPECT_EQ(a.NextText("d"), "d");
  EXPECT_EQ(r.FindElement("e")->Items().GetText("d"), "d");
  auto& added = r.FindElement("e")->Items();
  // An empty character-data child reads as "" or as the default, depending on EmptyIsMissing.
  added.AddCharData("", false);
  {
    EmptyIsMissingScope off(false);
    EXPECT_EQ(added.GetText("d"), "");
  }
  {
    EmptyIsMissingScope on(true);
    EXPECT_EQ(added.GetText("d"), "d");
  }
}

TEST(XMLSubItems, AdjacentTextAndCDataReadAsOneText) {
  TXMLFile doc;
  doc.LoadFromText("<r><a>x <![CDATA[ y]]><![CDATA[]]]]><![CDATA[>]]>z<!--c-->w<b/></a></r>");
  auto& a = doc.Items().FindElement("r")->Items().FindElement("a")->Items();
  // Text and CDATA next to each other join into one text. A "]]>" split over two CDATA sections
  // comes back whole.
  EXPECT_EQ(a.GetText("d"), "x  y]]>z");
  EXPECT_EQ(a.NextText("d"), "w") << "a comment ends the run";
  EXPECT_EQ(a.NextText("d"), "d");
}

TEST(XMLSubItems, BadIndexRaisesWithTheIndex) {
  TXMLSubItemsClass items;
  items.AddElement("a");
  for (int bad : {-1, 1}) {
    try {
      // Both -1 and Count() are outside the valid range, and the message carries the bad index.
      items.Item(bad);
      ADD_FAILURE() << bad;
    } catch (const EXMLError& e) {
      EXPECT_EQ(std::string(e.what()), "Der angegebene Index " + std::to_string(bad) + " ist ung\xFCltig.");
    }
  }
}

TEST(XMLDocument, MillionNestedElementsAreBuiltAndFreedWithoutRecursion) {
  constexpr int kDepth = 1'000'000;
  std::string input;
  for (int i = 0; i < kDepth; ++i) input += "<a>";
  input += "x";
  TXMLFile doc;
  doc.MaxDepth = kDepth;    // far past the default limit, to show the stack holds
  doc.LoadFromText(input);  // ends inside the elements: no error
  int depth = 0;
  TXMLSubItemsClass* items = &doc.Items();
  while (auto* a = items->FindElement("a")) {
    ++depth;
    items = &a->Items();
  }
  EXPECT_EQ(depth, kDepth);
  EXPECT_EQ(items->GetText(), "x");
  // Clear must free a million-deep chain. Destroying it by recursion would need a million stack
  // frames.
  doc.Clear();
  EXPECT_EQ(doc.Items().Count(), 0);
}

// Runs body on a thread with a small stack, where a recursive walk over a few
// thousand levels would overflow.
void OnSmallStack(void (*body)()) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // A 128 KiB stack is far too small for recursion over thousands of levels.
  pthread_attr_setstacksize(&attr, 128 * 1024);
  pthread_t thread;
  // A lambda without captures converts to the plain function pointer pthread_create needs, and
  // body travels through the void* argument.
  ASSERT_EQ(pthread_create(&thread, &attr, [](void* f) -> void* { reinterpret_cast<void (*)()>(f)(); return nullptr; },
                           reinterpret_cast<void*>(body)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

TEST(XMLDocument, DeepTreeIsWrittenWithoutRecursion) {
  // Indentation makes the output grow with the square of the depth, so the
  // depth here is moderate; the small stack shows that no recursion is used.
  static std::string written;
  OnSmallStack([] {
    TXMLFile doc;
    TXMLSubItemsClass* items = &doc.Items();
    for (int i = 0; i < 5000; ++i) items = &items->AppendElement("a").Items();
    items->AddCharData("x", false);
    written = doc.SaveToText();
  });
  // The innermost start tag follows CRLF and one blank per level above it. Its text stays on the
  // same line, and the 5000 end tags follow back to back.
  std::string tail = "\r\n" + std::string(4999, ' ') + "<a>x";
  for (int i = 0; i < 5000; ++i) tail += "</a>";  // every end tag matches the last start tag's name
  EXPECT_TRUE(written.ends_with(tail));
  TXMLFile back;
  back.MaxDepth = 5000;
  // Reading back needs a limit of 5000, above the default. Saving again must give the same bytes.
  back.LoadFromText(written);
  EXPECT_EQ(back.SaveToText(), written);
}

}  // namespace
}  // namespace pelmora
