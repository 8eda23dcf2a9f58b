#pragma once
// A label that looks and behaves like a link: it opens its address (or, with
// URLopen off, only reports the click), with one look before the first click,
// one while the mouse is over it and one after it was clicked.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <functional>

#include "app/Hyperlink.h"

namespace pelmora {

struct LinkFont {
  QFont font;
  QColor color;
};

class TKvHyperlink : public QLabel {
  Q_OBJECT
 public:
  // Tries one way of opening an address; true when it worked.
  using Opener = std::function<bool(LinkOpener, const QString& address)>;
  // Says that nothing could open the address.
  using Notice = std::function<void(QWidget* parent, const QString& text)>;

  explicit TKvHyperlink(const QString& caption = {}, QWidget* parent = nullptr);

  QString URL() const { return url_; }
  void SetURL(const QString& url) { url_ = url; }
  TKvURLType URLType() const { return urlType_; }
  void SetURLType(TKvURLType type) { urlType_ = type; }
  bool URLopen() const { return urlOpen_; }
  void SetURLopen(bool open) { urlOpen_ = open; }

  void SetFontDefault(const LinkFont& font);
  void SetFontMouseOver(const LinkFont& font);
  void SetFontClicked(const LinkFont& font);
  const LinkFont& FontDefault() const { return fontDefault_; }
  const LinkFont& FontMouseOver() const { return fontMouseOver_; }
  const LinkFont& FontClicked() const { return fontClicked_; }

  bool Hovered() const { return hovered_; }
  bool WasClicked() const { return clicked_; }
  // The look in use now.
  const LinkFont& CurrentFont() const;

  // The address a click opens.
  QString Address() const;
  // A click: marks the link clicked, opens the address when URLopen is on,
  // then signals clicked().
  void Click();

  void SetOpener(Opener opener) { opener_ = std::move(opener); }
  void SetNotice(Notice notice) { notice_ = std::move(notice); }

  // The desktop's ways of opening an address.
  static bool OpenWithDesktop(LinkOpener how, const QString& address);

 signals:
  void clicked();
  void mouseEntered();
  void mouseLeft();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OpenAddress();
  void ApplyCurrentFont();

  QString url_;
  TKvURLType urlType_ = TKvURLType::urlHTTP;
  bool urlOpen_ = true;
  LinkFont fontDefault_;
  LinkFont fontMouseOver_;
  LinkFont fontClicked_;
  bool hovered_ = false;
  bool clicked_ = false;
  Opener opener_;
  Notice notice_;
};

}  // namespace pelmora
