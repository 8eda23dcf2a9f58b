#pragma once
// "Info über Pelmora": version, the maker's addresses and the components
// used. Created for each opening and shown modally.

#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace pelmora {

class TKvHyperlink;

class TInfoForm : public QDialog {
  Q_OBJECT
 public:
  // open: how the version check opens its address (the front end's OpenUrl).
  TInfoForm(QWidget* mainWindow, std::function<void(const std::string&)> open);

  QLabel* Version() const { return version_; }
  TKvHyperlink* WebsiteLink() const { return website_; }
  TKvHyperlink* ForumLink() const { return forum_; }
  TKvHyperlink* EmailLink() const { return email_; }
  QPushButton* OKBtn() const { return okBtn_; }
  QPushButton* VersioncheckBtn() const { return versioncheckBtn_; }

 private:
  QLabel* version_;
  TKvHyperlink* website_;
  TKvHyperlink* forum_;
  TKvHyperlink* email_;
  QPushButton* okBtn_;
  QPushButton* versioncheckBtn_;
};

}  // namespace pelmora
