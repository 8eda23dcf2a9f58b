/*
 * The label keeps three looks and two flags, hovered and clicked, and every change to a flag or a
 * look ends in ApplyCurrentFont, which writes the chosen look's font and window-text colour onto
 * the label. A click can come from a left-button release inside the label or from Space, Return or
 * Enter. It sets the clicked flag, opens the address when URLopen is on, and then emits clicked().
 * Opening tries each way that HyperlinkOpenOrder gives for the URL type, through the replaceable
 * opener, and stops at the first success. When no way succeeds, the replaceable notice reports it.
 */
#include "ui/KvHyperlink.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QProcess>
#include <QUrl>

#include "ui/QtText.h"

namespace pelmora {
namespace {

// Works on a copy, so the label's own font stays as it is. Underlining is the one trait all three
// default looks share.
LinkFont Underlined(const QFont& base, const QColor& color) {
  QFont font = base;
  font.setUnderline(true);
  return {font, color};
}

}  // namespace

TKvHyperlink::TKvHyperlink(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  // All three looks take the label's font as it is at construction. A font set on the label later
  // is overwritten by the next ApplyCurrentFont.
  fontDefault_ = Underlined(font(), QColor(0, 0, 128));  // navy
  fontMouseOver_ = Underlined(font(), Qt::red);
  fontClicked_ = Underlined(font(), QColor(0, 0, 128));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setTextFormat(Qt::PlainText);
  // Both defaults can be replaced with SetOpener and SetNotice, so the attempts can be watched
  // without starting any desktop program.
  opener_ = &TKvHyperlink::OpenWithDesktop;
  notice_ = [](QWidget* parent, const QString& text) { QMessageBox::warning(parent, QStringLiteral("Pelmora"), text); };
  ApplyCurrentFont();
}

void TKvHyperlink::SetFontDefault(const LinkFont& font) {
  fontDefault_ = font;
  ApplyCurrentFont();
}

void TKvHyperlink::SetFontMouseOver(const LinkFont& font) {
  fontMouseOver_ = font;
  ApplyCurrentFont();
}

void TKvHyperlink::SetFontClicked(const LinkFont& font) {
  fontClicked_ = font;
  ApplyCurrentFont();
}

// Hovering wins over clicked. A clicked link under the mouse shows the mouse-over look and goes
// back to the clicked look when the mouse leaves.
const LinkFont& TKvHyperlink::CurrentFont() const {
  if (hovered_) return fontMouseOver_;
  return clicked_ ? fontClicked_ : fontDefault_;
}

void TKvHyperlink::ApplyCurrentFont() {
  const LinkFont& current = CurrentFont();
  setFont(current.font);
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, current.color);
  setPalette(colours);
}

// The address is worked out again at each call from the URL, the caption text and the type. A
// change to any of the three therefore affects the next click.
QString TKvHyperlink::Address() const { return ToQt(HyperlinkAddress(FromQt(url_), FromQt(text()), urlType_)); }

bool TKvHyperlink::OpenWithDesktop(LinkOpener how, const QString& address) {
  switch (how) {
    case LinkOpener::DesktopHandler: return QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
    // The address is one argument of the program, never read by a shell.
    case LinkOpener::OpenerProgram: return QProcess::startDetached(QString::fromLatin1(kOpenerProgram), {address});
  }
  // Reached only for a LinkOpener value outside the two cases above.
  return false;
}

void TKvHyperlink::OpenAddress() {
  const QString address = Address();
  // Each way is tried in turn, and the first one that returns true ends the method without a
  // notice.
  for (LinkOpener how : HyperlinkOpenOrder(urlType_))
    if (opener_(how, address)) return;
  notice_(window(), ToQt(kNoViewerFoundText));
}

void TKvHyperlink::Click() {
  // Set before the address is opened, so the link keeps the clicked look even when opening fails
  // or URLopen is off.
  clicked_ = true;
  if (urlOpen_) OpenAddress();
  ApplyCurrentFont();
  emit clicked();
}

void TKvHyperlink::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  hovered_ = true;
  ApplyCurrentFont();
  emit mouseEntered();
}

void TKvHyperlink::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  hovered_ = false;
  ApplyCurrentFont();
  emit mouseLeft();
}

void TKvHyperlink::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A press on the link that is dragged off the link before release is not a click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Click();
}

void TKvHyperlink::keyPressEvent(QKeyEvent* event) {
  // Reached by Tab, a link is pressed like a button.
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Click();
    return;
  }
  QLabel::keyPressEvent(event);
}

}  // namespace pelmora
