/*
 * Tests that KeywordList announces each change to its listeners in an order a view's table model
 * can follow, and that sorting by a column orders entries as expected. MirrorModel keeps its own
 * copy of the rows and changes it only as the notification arguments say. It reads the list just
 * for the contents of inserted or changed rows and to check old rows before they go. ExpectInStep
 * then compares that copy and the selection with the list. Each "about to" must be closed by its
 * second call before another starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "KeywordTestWorld.h"
#include "keywords/AddKeywords.h"
#include "keywords/KeywordExchange.h"
#include "keywords/KeywordListListener.h"
#include "keywords/MetaKeywordHarvest.h"

namespace pelmora {
namespace {

using testing::KeywordWorld;
using Row = std::pair<std::string, std::string>;  // the two columns

// Follows the list only through its notifications, as a table model of a
// view would, and checks at every "about to" that the old rows are still in
// place. At any time its rows must equal the list's.
class MirrorModel : public KeywordListListener {
 public:
  // It registers first and then copies rows and selection, so no later change is missed. The list
  // must outlive the model, which unregisters in its destructor.
  explicit MirrorModel(KeywordList& list) : list_(list) {
    list_.AddListener(*this);
    rows_ = Current();
    selection_ = list_.Selection();
  }
  ~MirrorModel() override { list_.RemoveListener(*this); }

  // The list's rows as the two columns. They are used at construction, after a reset and as the
  // reference in ExpectInStep.
  std::vector<Row> Current() const {
    std::vector<Row> rows;
    for (const KeywordEntry& entry : list_.Entries()) rows.emplace_back(entry.keyword, entry.relUrl);
    return rows;
  }
  void ExpectInStep() const {
    EXPECT_EQ(rows_, Current());
    EXPECT_EQ(selection_, list_.Selection());
    EXPECT_FALSE(pending_) << "an about-to without its second call";
  }

  // Inserts are expected one row at a time; first may equal the row count, meaning an append.
  void RowsAboutToBeInserted(std::size_t first, std::size_t last) override {
    Before();
    EXPECT_EQ(first, last);
    EXPECT_LE(first, rows_.size());
  }
  void RowsInserted(std::size_t first, std::size_t last) override {
    After();
    // This runs after the list has changed, so At(i) already returns the new entry, which goes to
    // index i of the mirror. Increasing order keeps later indices right.
    for (std::size_t i = first; i <= last; ++i)
      rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(i), Row{list_.At(i).keyword, list_.At(i).relUrl});
    ++inserts;
  }
  void RowsAboutToBeRemoved(std::size_t first, std::size_t last) override {
    Before();
    ASSERT_LE(first, last);
    ASSERT_LT(last, rows_.size());
    // Before a removal the list must still hold the mirror's keywords at first..last, so a list
    // that removed first and announced afterwards fails here.
    for (std::size_t i = first; i <= last; ++i) EXPECT_EQ(list_.At(i).keyword, rows_[i].first);
  }
  void RowsRemoved(std::size_t first, std::size_t last) override {
    After();
    // The range is inclusive, hence last + 1 as the end.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(first), rows_.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    ++removals;
  }
  // Changes have no about-to call, so pending_ is not touched.
  void RowsChanged(std::size_t first, std::size_t last) override {
    for (std::size_t i = first; i <= last; ++i) rows_.at(i) = Row{list_.At(i).keyword, list_.At(i).relUrl};
    ++changes;
  }
  // to is where the row ends up, so it must lie inside the current rows. RowMoved then takes the
  // row out at from and puts it in at to.
  void RowAboutToBeMoved(std::size_t from, std::size_t to) override {
    Before();
    EXPECT_EQ(list_.At(from).keyword, rows_.at(from).first);
    EXPECT_LT(to, rows_.size());
  }
  void RowMoved(std::size_t from, std::size_t to) override {
    After();
    Row row = rows_[from];
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(from));
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(to), row);
    ++moves;
  }
  void AboutToReset() override { Before(); }
  // A reset carries no ranges, so the mirror copies the whole list again.
  void Reset() override {
    After();
    rows_ = Current();
    ++resets;
  }
  // The selection is copied and counted; the third test expects one call per changing command and
  // none when the selection stays the same.
  void SelectionChanged() override {
    selection_ = list_.Selection();
    ++selectionChanges;
  }

  int inserts = 0, removals = 0, changes = 0, moves = 0, resets = 0, selectionChanges = 0;

 private:
  // Before and After pair each about-to with its notification. A nested or missing half fails
  // here, or leaves pending_ true for ExpectInStep.
  void Before() {
    EXPECT_FALSE(pending_);
    pending_ = true;
  }
  void After() {
    EXPECT_TRUE(pending_);
    pending_ = false;
  }

  KeywordList& list_;
  std::vector<Row> rows_;
  std::vector<std::size_t> selection_;
  bool pending_ = false;
};

TEST(KeywordListNotifications, EveryCommandKeepsAViewInStep) {
  KeywordWorld world;
  MirrorModel view(world.list);

  // Six appends give one insert notification each.
  for (const char* k : {"d", "b", "a", "c", "e", "f"}) world.list.AddOrUpdateKeyword(k);
  view.ExpectInStep();
  EXPECT_EQ(view.inserts, 6);

  // "B" matches "b" without regard to case, so the row is updated in place and selected: a change,
  // no insert.
  world.list.AddOrUpdateKeyword("B", "b.html", true);  // update in place, selected
  view.ExpectInStep();
  EXPECT_EQ(view.inserts, 6);
  EXPECT_GE(view.changes, 1);

  // With "B" selected at index 1, one move down and two up all succeed, giving three moves.
  world.list.MoveSelectedDown();
  view.ExpectInStep();
  world.list.MoveSelectedUp();
  world.list.MoveSelectedUp();
  view.ExpectInStep();
  EXPECT_EQ(view.moves, 3);

  world.list.SelectOnly(2);
  world.list.Select(4);
  world.list.Select(5);
  const int removalsBefore = view.removals;
  // Removal goes in runs of adjacent rows, the higher run first, so row 2 still has its index when
  // its own run is removed.
  EXPECT_EQ(world.list.RemoveSelected(), 3u);  // two runs: rows 4-5, then row 2
  view.ExpectInStep();
  EXPECT_EQ(view.removals - removalsBefore, 2);

  // NewKeyword adds an entry in editing, and FinishEditing renames it.
  const std::size_t added = world.list.NewKeyword();
  world.list.FinishEditing(added, "neu");
  view.ExpectInStep();
  world.list.SelectOnly(0);
  world.list.FinishEditing(0, "");  // editing to empty removes
  view.ExpectInStep();

  // At least three resets are expected: from this sort, Reload and RemoveAll.
  world.list.SortByColumn(0, false);
  view.ExpectInStep();
  world.list.SetPage(0, "x.html");
  view.ExpectInStep();

  // The entry is pushed into the project behind the list's back. Reload shows it through a reset,
  // after which the mirror re-reads all rows.
  world.project.keywords.push_back({"hinter dem R\xFC" "cken", "", "", {}});  // opening another project
  world.list.Reload();
  view.ExpectInStep();
  world.list.RemoveAll();
  view.ExpectInStep();
  EXPECT_GE(view.resets, 3);
}

TEST(KeywordListNotifications, DialogsImportHarvestAndPageChoiceTheListInView) {
  KeywordWorld world;
  MirrorModel view(world.list);

  AddKeywordsModel dialog(world.list);
  // Three keywords entered in one text are inserted one by one, and the new rows end up selected.
  dialog.Enter("a, b, c");
  dialog.Insert();
  view.ExpectInStep();
  EXPECT_EQ(view.inserts, 3);
  EXPECT_EQ(world.list.Selection(), (std::vector<std::size_t>{0, 1, 2}));

  const std::filesystem::path csv = world.root / "k.csv";
  testing::WriteWholeFile(csv, "template;groups;keyword\r\nt.html;1;b\r\nu.html;;neu\r\n");
  // The mirror must stay in step through both Add and Replace imports, whatever notifications each
  // uses.
  ImportKeywords(world.list, csv, ImportMode::Add);
  view.ExpectInStep();
  ImportKeywords(world.list, csv, ImportMode::Replace);
  view.ExpectInStep();

  world.AddPage("seite.html", "<meta name=keywords content=\"eins, zwei\">");
  // The page's meta keywords add two entries to the b and neu that Replace left, giving 4.
  HarvestMetaKeywords(world.list, world.Env());
  view.ExpectInStep();
  EXPECT_EQ(world.list.Count(), 4u);

  const int changesBefore = view.changes;
  world.list.SelectOnly(0);
  world.list.SetPage(0, "seite.html");  // the tree's choice
  view.ExpectInStep();
  EXPECT_EQ(view.changes, changesBefore + 1);
  // Setting the same page again sends no change.
  world.list.SetPage(0, "seite.html");  // no change, nothing to tell
  EXPECT_EQ(view.changes, changesBefore + 1);
}

TEST(KeywordListNotifications, SelectionChangesAreAnnouncedOncePerCallAndOnlyWhenTheyHappen) {
  KeywordWorld world;
  for (const char* k : {"a", "b", "c"}) world.list.AddOrUpdateKeyword(k);
  // The mirror is created after the three adds, so all its counters start at zero.
  MirrorModel view(world.list);
  world.list.SelectOnly(1);
  EXPECT_EQ(view.selectionChanges, 1);
  world.list.SelectOnly(1);  // the same again
  EXPECT_EQ(view.selectionChanges, 1);
  // Select on an already selected row changes nothing and announces nothing.
  world.list.Select(1);
  EXPECT_EQ(view.selectionChanges, 1);
  world.list.ClearSelection();
  EXPECT_EQ(view.selectionChanges, 2);
  world.list.AddOrUpdateKeyword("d");  // neither selected nor edited
  EXPECT_EQ(view.selectionChanges, 2);
  view.ExpectInStep();

  // Many separate rows go in one pass and one reset.
  KeywordWorld big;
  for (int i = 0; i < 100; ++i) big.list.AddOrUpdateKeyword("k" + std::to_string(i));
  MirrorModel bigView(big.list);
  // Every even index of 100 is selected, which makes 50 separate runs. The list sends a single
  // reset instead of 50 removal notifications.
  for (std::size_t i = 0; i < 100; i += 2) big.list.Select(i);
  big.list.RemoveSelected();
  bigView.ExpectInStep();
  EXPECT_EQ(big.list.Count(), 50u);
  EXPECT_EQ(bigView.resets, 1);
}

TEST(KeywordListSort, ByEitherColumnInEitherDirection) {
  KeywordWorld world;
  world.list.AddOrUpdateKeyword("b", "10.html");
  world.list.AddOrUpdateKeyword("a2", "9.html");
  world.list.AddOrUpdateKeyword("A", "1,5.html");
  world.list.AddOrUpdateKeyword("c", "9.html");
  world.list.SelectOnly(0);  // "b"
  world.project.modified = false;

  world.list.SortByColumn(1, true);  // pages read as numbers; equal pages keep their order
  // "1,5.html" reads as 1.5, before 9 and 10. "a2" and "c" share 9.html and keep their insertion
  // order.
  EXPECT_EQ(world.Keywords(), (std::vector<std::string>{"A", "a2", "c", "b"}));
  EXPECT_TRUE(world.project.modified);
  // The selected "b" moves to index 3, and the selection follows it.
  EXPECT_EQ(world.list.Selection(), std::vector<std::size_t>{3});

  world.list.SortByColumn(1, false);
  // Descending, the equal pages still keep their insertion order (a2 before c) rather than being
  // reversed.
  EXPECT_EQ(world.Keywords(), (std::vector<std::string>{"b", "a2", "c", "A"}));
  world.list.SortByColumn(0, false);
  // Descending by keyword without regard to case, "A" comes last because it is a prefix of "a2".
  EXPECT_EQ(world.Keywords(), (std::vector<std::string>{"c", "b", "a2", "A"}));
  // Unlike SortAlphabetically, a column sort writes no log line.
  EXPECT_FALSE(world.Logged("Die Schlagwort-Liste wurde alphabetisch sortiert."));
}

TEST(KeywordListSort, HeaderClicksReverseTheCurrentColumnAndKeepTheDirectionForAnother) {
  KeywordWorld world;
  world.list.AddOrUpdateKeyword("b", "x.html");
  world.list.AddOrUpdateKeyword("a", "y.html");
  world.list.AddOrUpdateKeyword("c", "w.html");
  struct Click {
    int column;
    int sortColumn;
    bool ascending;
    std::vector<std::string> keywords;
  };
  // Column 0 is the sort column at first, ascending: its first click reverses.
  const std::vector<Click> clicks = {
      {1, 1, true, {"c", "b", "a"}},   // another column: direction kept
      {1, 1, false, {"a", "b", "c"}},  // the same column: reversed
      {0, 0, false, {"c", "b", "a"}},  // another column: still descending
      {0, 0, true, {"a", "b", "c"}},
  };
  // Each click acts on the sort column and direction the previous click left.
  for (const Click& click : clicks) {
    world.list.ClickColumnHeader(click.column);
    EXPECT_EQ(world.list.SortColumn(), click.sortColumn);
    EXPECT_EQ(world.list.SortAscending(), click.ascending);
    EXPECT_EQ(world.Keywords(), click.keywords) << "click on column " << click.column;
  }
}

}  // namespace
}  // namespace pelmora
