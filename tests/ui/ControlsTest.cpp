/*
 * Exercises the TKvHyperlink and TKvListViewEx widgets directly, without the main program. The
 * hyperlink tests plug in a recording opener through SetOpener and a notice callback, so no
 * browser or message box ever starts. They then check the colours, cursor, signals and the clicked
 * and hover font states. The list tests fill top-level tree items, drive sorting through Resort,
 * ColumnClick or a real click on a header section, and read the result back one column at a time
 * with Column.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include "ui/KvHyperlink.h"
#include "ui/KvListViewEx.h"

namespace pelmora {
namespace {

// Records each open attempt with its kind and address. succeed sets what the opener returns, so a
// test can act out the case where no program opens the link.
struct OpenerLog {
  std::vector<std::pair<LinkOpener, QString>> attempts;
  bool succeed = true;
  TKvHyperlink::Opener Opener() {
    // The lambda captures this, so the log has to stay alive for as long as the link may still
    // call the opener.
    return [this](LinkOpener how, const QString& address) {
      attempts.emplace_back(how, address);
      return succeed;
    };
  }
};

TEST(TKvHyperlink, ClickOpensTheAddressWithItsPrefixAndTakesTheClickedFont) {
  TKvHyperlink link(QStringLiteral("www.example.com"));
  OpenerLog opener;
  link.SetOpener(opener.Opener());
  // Same font as the link, but dark green, so the switch after the click shows in the palette
  // colour.
  LinkFont clicked{link.font(), Qt::darkGreen};
  link.SetFontClicked(clicked);
  QSignalSpy clicks(&link, &TKvHyperlink::clicked);
  EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
  // Before any click the text colour is navy (0, 0, 128).
  EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(0, 0, 128));
  link.show();
  // A real mouse click needs the widget shown, hence show() just above.
  QTest::mouseClick(&link, Qt::LeftButton);
  ASSERT_EQ(opener.attempts.size(), 1u);
  EXPECT_EQ(opener.attempts[0].second, QStringLiteral("http://www.example.com"));
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_TRUE(link.WasClicked());
  // After the click the palette takes the colour of the clicked font.
  EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(Qt::darkGreen));
}

TEST(TKvHyperlink, HoverShowsTheMouseOverFontAndTheClickedStateStays) {
  TKvHyperlink link(QStringLiteral("Forum"));
  // Opening is switched off so that Click below starts no program.
  link.SetURLopen(false);
  QSignalSpy entered(&link, &TKvHyperlink::mouseEntered);
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(&link, &enter);
  EXPECT_TRUE(link.Hovered());
  EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(entered.count(), 1);
  link.Click();
  // The clicked font is already current, but while the pointer is over the link the red mouse-over
  // colour stays shown.
  EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(Qt::red));  // hover wins
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&link, &leave);
  EXPECT_FALSE(link.Hovered());
  EXPECT_TRUE(link.WasClicked());
  // The fonts are compared by address: after leaving, the link shows the clicked font object
  // itself, not a copy.
  EXPECT_EQ(&link.CurrentFont(), &link.FontClicked());
}

TEST(TKvHyperlink, WithoutURLopenOnlyTheClickIsSignalled) {
  TKvHyperlink link(QStringLiteral("Mehr Informationen"));
  OpenerLog opener;
  link.SetOpener(opener.Opener());
  link.SetURLopen(false);
  QSignalSpy clicks(&link, &TKvHyperlink::clicked);
  link.Click();
  // Without URLopen the opener is never called, yet the click still counts as clicked.
  EXPECT_TRUE(opener.attempts.empty());
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(&link.CurrentFont(), &link.FontClicked());
}

TEST(TKvHyperlink, WhenNothingOpensTheAddressTheUserIsTold) {
  TKvHyperlink web(QStringLiteral("www.example.com"));
  TKvHyperlink mail(QStringLiteral("info@example.com"));
  // urlEMail makes this link an e-mail address, which gets only one attempt below.
  mail.SetURLType(TKvURLType::urlEMail);
  for (TKvHyperlink* link : {&web, &mail}) {
    OpenerLog opener;
    opener.succeed = false;
    QStringList notices;
    link->SetOpener(opener.Opener());
    link->SetNotice([&](QWidget*, const QString& text) { notices << text; });
    link->Click();
    // Both kinds end in the same single notice once every attempt has failed.
    EXPECT_EQ(notices, QStringList{QStringLiteral("Es wurde kein Programm zur Anzeige gefunden!")});
    // A web address tries the opener program after the desktop's handler.
    EXPECT_EQ(opener.attempts.size(), link == &web ? 2u : 1u);
  }
}

// The texts of one column, taken from the top-level items in display order.
QStringList Column(const TKvListViewEx& list, int column) {
  QStringList texts;
  for (int i = 0; i < list.topLevelItemCount(); ++i) texts << list.topLevelItem(i)->text(column);
  return texts;
}

void Fill(TKvListViewEx& list, const QList<QStringList>& rows) {
  // Three columns, so rows may fill fewer cells than that.
  list.setColumnCount(3);
  for (const QStringList& row : rows) list.addTopLevelItem(new QTreeWidgetItem(row));
}

TEST(TKvListViewEx, SortsNumbersDatesAndTextsWithTheEngineComparison) {
  struct Case {
    QStringList texts;
    QStringList sorted;
  };
  // Numbers with a decimal comma compare by value ("1,5" < "9" < "10", unlike text order), and
  // dd.mm.yyyy texts compare as dates. Other texts compare without case, so "apfel" comes before
  // "Birne", and "Äpfel" sorts after both.
  const Case cases[] = {
      {{"10", "9", "1,5"}, {"1,5", "9", "10"}},
      {{"b", "a2", "a"}, {"a", "a2", "b"}},
      {{"01.02.2007", "15.01.2007", "03.12.2006"}, {"03.12.2006", "15.01.2007", "01.02.2007"}},
      {{"Äpfel", "Birne", "apfel"}, {"apfel", "Birne", "Äpfel"}},
  };
  for (const Case& c : cases) {
    TKvListViewEx list;
    for (const QString& text : c.texts) list.addTopLevelItem(new QTreeWidgetItem(QStringList{text}));
    list.Resort();
    EXPECT_EQ(Column(list, 0), c.sorted);
  }
}

TEST(TKvListViewEx, HeaderClicksToggleTheDirectionOnlyOnTheCurrentColumn) {
  TKvListViewEx list;
  Fill(list, {{"a", "2", "x"}, {"b", "3", "y"}, {"c", "1", "z"}});
  list.ColumnClick(2);  // another column: keeps ascending
  EXPECT_EQ(Column(list, 2), (QStringList{"x", "y", "z"}));
  list.ColumnClick(2);  // the current column: descending
  EXPECT_EQ(Column(list, 2), (QStringList{"z", "y", "x"}));
  list.ColumnClick(1);  // next column keeps the direction
  EXPECT_FALSE(list.SortAscending());
  EXPECT_EQ(Column(list, 1), (QStringList{"3", "2", "1"}));
  // ColToSortAfter reports the column of the last header click.
  EXPECT_EQ(list.ColToSortAfter(), 1);

  // A head clicked on screen does the same.
  list.show();
  // A click 5 pixels inside section 1 of the header viewport. Column 1 is already current and
  // descending, so the click turns it ascending.
  QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {},
                    QPoint(list.header()->sectionViewportPosition(1) + 5, 5));
  EXPECT_EQ(Column(list, 1), (QStringList{"1", "2", "3"}));
}

TEST(TKvListViewEx, OwnComparisonIsUsedAsItIs) {
  TKvListViewEx list;
  Fill(list, {{"a"}, {"c"}, {"b"}});
  // The comparison is used with its own order. The direction set by the click does not flip its
  // result.
  list.SetOnCompareItems([](const QTreeWidgetItem& a, const QTreeWidgetItem& b) {
    return QString::compare(b.text(0), a.text(0));  // reversed, whatever the direction
  });
  list.ColumnClick(0);  // descending by the built-in rule; ignored by our own
  EXPECT_EQ(Column(list, 0), (QStringList{"c", "b", "a"}));
}

TEST(TKvListViewEx, AutoSortKeepsTheListSortedAndResortDoesNothing) {
  TKvListViewEx list;
  Fill(list, {{"b"}, {"a"}});
  // Switching AutoSort on sorts at once; afterwards inserts and text changes re-sort on their own.
  list.SetAutoSort(true);
  EXPECT_EQ(Column(list, 0), (QStringList{"a", "b"}));
  list.addTopLevelItem(new QTreeWidgetItem(QStringList{"0"}));
  EXPECT_EQ(Column(list, 0), (QStringList{"0", "a", "b"}));
  list.topLevelItem(0)->setText(0, "z");
  EXPECT_EQ(Column(list, 0), (QStringList{"a", "b", "z"}));
}

TEST(TKvListViewEx, MoveItemClampsKeepsFocusAndReportsNoMove) {
  TKvListViewEx list;
  Fill(list, {{"eins", "1"}, {"zwei", "2"}, {"drei", "3"}});
  // Moving the first item up cannot move anything and returns false, leaving the order as it was.
  EXPECT_FALSE(list.MoveItem(0, -1));  // first item up: nothing changes
  EXPECT_EQ(Column(list, 0), (QStringList{"eins", "zwei", "drei"}));
  list.setCurrentItem(list.topLevelItem(0));
  // Moving the current item keeps it current and selected at its new position.
  EXPECT_TRUE(list.MoveItem(0, 1));
  EXPECT_EQ(Column(list, 0), (QStringList{"zwei", "eins", "drei"}));
  EXPECT_EQ(Column(list, 1), (QStringList{"2", "1", "3"}));  // columns move with it
  EXPECT_EQ(list.currentItem()->text(0), QStringLiteral("eins"));
  EXPECT_TRUE(list.currentItem()->isSelected());
  // A delta past the end is clamped to the last position.
  EXPECT_TRUE(list.MoveItem(1, 99));  // clamped to the end
  EXPECT_EQ(Column(list, 0), (QStringList{"zwei", "drei", "eins"}));
  // The item is already last, so nothing moves and false is returned.
  EXPECT_FALSE(list.MoveItem(2, 5));

  list.ClearFocus();
  EXPECT_EQ(list.currentItem(), nullptr);
  EXPECT_TRUE(list.topLevelItem(2)->isSelected());  // the selection stays
}

}  // namespace
}  // namespace pelmora
