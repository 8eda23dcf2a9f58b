/*
 * Keeps the main window's setting controls and a ProjectSettings object in step through one fixed
 * table of object names and settings. The constructor resolves each name to a control and wires
 * its user-edit signal to Store. Store writes the control's value into the settings and then runs
 * the edit callback. LoadAll and Load go the other way through Show, which sets each control from
 * the settings while loading_ is raised, so signals from those programmatic changes are not taken
 * for user edits. A control that is none of line edit, check box, spin box or drop-down list is
 * bound but never stored or shown.
 */
#include "ui/SettingBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>
#include <array>
#include <stdexcept>

#include "project/SettingChoices.h"
#include "ui/QtText.h"

namespace pelmora {
namespace {

// Each setting appears in one row only, so Load puts a value into at most one control per id.
constexpr std::array<ControlBinding, 21> kBindings = {{
    {"WebsiteURL", Setting::WebsiteUrl},
    {"WebsiteFilter", Setting::FilterFileExtensions},
    {"WebsiteIndexdatei", Setting::WebsiteIndexFile},
    {"WebsiteMitParameter", Setting::FilterAllowParameters},
    {"LokaleIndexdatei", Setting::LocalIndexFile},
    {"LokaleDateiendung", Setting::LocalFileExtension},
    {"SitemapTitel", Setting::SitemapTitle},
    {"DoorwayDateiendung", Setting::DoorwayFileExtension},
    {"DoorwayUseDefaultPage", Setting::DoorwayUseDefaultPage},
    {"SitemapDateiname", Setting::SitemapFileName},
    {"PixelgrafikDateiname", Setting::PixelGraphicFileName},
    {"StylesheetDateiname", Setting::StylesheetFileName},
    {"EinbindenNurIndexdatei", Setting::HiddenLinkOnlyInIndex},
    {"FTPHost", Setting::FtpHost},
    {"FTPPath", Setting::FtpPath},
    {"FTPUser", Setting::FtpUser},
    {"FTPPassword", Setting::FtpPassword},
    {"FTPPasswordSave", Setting::FtpPasswordSave},
    {"FTPPassive", Setting::FtpPassiveMode},
    {"FTPProtocol", Setting::FtpProtocol},
    {"FTPConnections", Setting::FtpConnections},
}};
}  // namespace

std::span<const ControlBinding> MainWindowBindings() { return kBindings; }

// The binder takes root as its parent, so it lives as long as the window. A table name with no
// matching child throws std::logic_error before any signal is connected.
SettingBinder::SettingBinder(QWidget& root, ProjectSettings& settings, std::function<void()> onUserEdit)
    : QObject(&root), settings_(settings), onUserEdit_(std::move(onUserEdit)) {
  for (const ControlBinding& row : MainWindowBindings()) {
    auto* control = root.findChild<QWidget*>(QString::fromLatin1(row.objectName));
    if (!control) throw std::logic_error(std::string("bound control missing: ") + row.objectName);
    bound_.push_back({control, row.setting});
  }
  for (const Bound& bound : bound_) {
    // The lambda holds its own copy of bound. Signals fired while Show runs are dropped through
    // loading_.
    auto edited = [this, bound] {
      if (loading_) return;
      Store(bound);
      if (onUserEdit_) onUserEdit_();
    };
    // textEdited and activated fire only for user actions, but toggled and valueChanged also fire
    // on setChecked and setValue, which the loading_ check filters out.
    if (auto* edit = qobject_cast<QLineEdit*>(bound.control)) {
      connect(edit, &QLineEdit::textEdited, this, edited);
    } else if (auto* box = qobject_cast<QCheckBox*>(bound.control)) {
      connect(box, &QCheckBox::toggled, this, edited);
    } else if (auto* spin = qobject_cast<QSpinBox*>(bound.control)) {
      connect(spin, &QSpinBox::valueChanged, this, edited);
    } else if (auto* list = qobject_cast<QComboBox*>(bound.control)) {
      connect(list, &QComboBox::activated, this, edited);
    }
  }
}

void SettingBinder::LoadAll() {
  for (const Bound& bound : bound_) Show(bound);
}

void SettingBinder::Load(Setting id) {
  for (const Bound& bound : bound_) {
    if (bound.setting == id) Show(bound);
  }
}

void SettingBinder::Store(const Bound& bound) {
  if (auto* edit = qobject_cast<QLineEdit*>(bound.control)) {
    settings_.SetText(bound.setting, FromQt(edit->text()));
  } else if (auto* box = qobject_cast<QCheckBox*>(bound.control)) {
    settings_.SetBool(bound.setting, box->isChecked());
  } else if (auto* spin = qobject_cast<QSpinBox*>(bound.control)) {
    settings_.SetInt(bound.setting, spin->value());
  } else if (auto* list = qobject_cast<QComboBox*>(bound.control)) {
    // A position that maps to no value gives an empty view and leaves the setting untouched; the
    // result of SetFromUser is not used.
    const std::string_view value = ChoiceValue(bound.setting, list->currentIndex());
    if (!value.empty()) (void)settings_.SetFromUser(bound.setting, value);
  }
}

void SettingBinder::Show(const Bound& bound) {
  // Raised for the whole update, so the toggled and valueChanged signals fired below reach the
  // edit lambda with loading_ set and are ignored.
  loading_ = true;
  if (auto* edit = qobject_cast<QLineEdit*>(bound.control)) {
    const QString value = ToQt(settings_.Text(bound.setting));
    // Writing back the text being typed would move the cursor to the end.
    if (edit->text() != value) edit->setText(value);
  } else if (auto* box = qobject_cast<QCheckBox*>(bound.control)) {
    box->setChecked(settings_.Bool(bound.setting));
  } else if (auto* spin = qobject_cast<QSpinBox*>(bound.control)) {
    spin->setValue(settings_.Int(bound.setting));
  } else if (auto* list = qobject_cast<QComboBox*>(bound.control)) {
    // A stored text that matches no choice gives no index, and -1 leaves the list with no current
    // item.
    list->setCurrentIndex(ChoiceIndex(bound.setting, settings_.Text(bound.setting)).value_or(-1));
  }
  loading_ = false;
}

}  // namespace pelmora
