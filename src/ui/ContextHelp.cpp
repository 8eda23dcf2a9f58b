/*
 * Shows context help for every window through one application-wide event filter. It answers What's
 * This queries and clicks and Shift+F1 with a plain-text popup label. The popup's text comes from
 * HelpFiles, for the context found by walking up from the control with HelpContextOf. ShowTopic
 * opens pages in a help window. Both the popup and the help window are made on first use with the
 * main window as parent.
 */
#include "ui/ContextHelp.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QWhatsThis>
#include <algorithm>

#include "app/HelpContexts.h"
#include "ui/HelpForm.h"
#include "ui/QtText.h"

namespace pelmora {
namespace {

constexpr int kPopupMaxWidth = 400;

}  // namespace

int HelpContextOf(const QWidget* control) {
  // Walks up the parents until a name has a non-zero context. It stops at the control's window, so
  // a dialog's controls never take a context from the window behind it.
  for (const QWidget* widget = control; widget; widget = widget->parentWidget()) {
    if (const int context = HelpContextOfControl(widget->objectName().toStdString())) return context;
    if (widget->isWindow()) break;
  }
  return 0;
}

TContextHelp::TContextHelp(HelpFiles files, QWidget* mainWindow)
    : QObject(mainWindow), files_(std::move(files)), mainWindow_(mainWindow) {
  // Installed on the application, so events of every window pass through eventFilter. The
  // destructor removes it only if the application still exists.
  qApp->installEventFilter(this);
}

TContextHelp::~TContextHelp() {
  if (qApp) qApp->removeEventFilter(this);
}

void TContextHelp::ShowTopic(int context) {
  const auto page = files_.TopicPage(context);
  // A context without a page does nothing, and the help window is not made.
  if (!page) return;
  if (!helpForm_) helpForm_ = new THelpForm(files_.StartPage(), mainWindow_);
  helpForm_->ShowPage(*page);
}

void TContextHelp::ShowPopup(QWidget* control, QPoint globalPos) {
  const std::string text = files_.PopupText(HelpContextOf(control));
  if (text.empty()) return;  // popups are never worth an error
  if (!popup_) {
    popup_ = new QLabel(mainWindow_, Qt::Popup | Qt::FramelessWindowHint);
    popup_->setObjectName(QStringLiteral("HelpPopup"));
    popup_->setTextFormat(Qt::PlainText);
    popup_->setWordWrap(true);
    popup_->setFrameStyle(QFrame::Box | QFrame::Plain);
    popup_->setMargin(8);
    popup_->setBackgroundRole(QPalette::ToolTipBase);
    popup_->setForegroundRole(QPalette::ToolTipText);
    popup_->setAutoFillBackground(true);
  }
  // CRLF pairs become single line breaks, so the label shows no extra characters.
  const QString shown = ToQt(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  popup_->setText(shown);
  // As wide as the text needs up to a readable line length; wrapped below that.
  const int frame = 2 * (popup_->margin() + popup_->frameWidth()) + 2;
  popup_->setFixedWidth(
      std::min(kPopupMaxWidth,
               popup_->fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), 0, shown).width() + frame));
  // The height is taken from the text wrapped at the width just fixed.
  popup_->setFixedHeight(popup_->heightForWidth(popup_->width()));
  // The screen under the point is used, else the primary one. PlaceHelpPopup chooses the final
  // spot from the point and that screen's rectangle.
  const QScreen* screen = QGuiApplication::screenAt(globalPos);
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen->geometry();
  const ScreenPoint placed =
      PlaceHelpPopup({globalPos.x(), globalPos.y()}, {area.left(), area.top(), area.width(), area.height()});
  popup_->move(placed.x, placed.y);
  popup_->show();
}

void TContextHelp::EnterContextHelpMode() { QWhatsThis::enterWhatsThisMode(); }

bool TContextHelp::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  // Events for objects that are not widgets pass through untouched.
  if (!widget) return false;
  switch (event->type()) {
    case QEvent::QueryWhatsThis:
      // Every control answers in context help mode: with its own text or the general one.
      event->accept();
      return true;
    case QEvent::WhatsThis: {
      // One click, one answer: the mode ends as it does for Qt's own texts.
      if (QWhatsThis::inWhatsThisMode()) QWhatsThis::leaveWhatsThisMode();
      ShowPopup(widget, static_cast<QHelpEvent*>(event)->globalPos());
      event->accept();
      return true;
    }
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Only Shift alone with F1 counts, so Ctrl+Shift+F1 goes on to the widget.
      if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::ShiftModifier) return false;
      const QPoint pointer = QCursor::pos();
      // The widget under the pointer gets the popup. When there is none, the widget that received
      // the key gets it instead.
      QWidget* under = QApplication::widgetAt(pointer);
      ShowPopup(under ? under : widget, pointer);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace pelmora
