#pragma once
// The settings of the open project as the windows hold them: every value is
// the one in effect (a default where the document had none). Values are kept
// as text in the form of their kind: booleans "yes"/"no", integers decimal.
//
// One change listener hears every value that changes, whoever changes it:
// the user's edits, opening a project, and the operations that correct a
// setting by themselves (a "/" appended to an address, another index file
// after a redirect, "\" written as "/"), so that controls bound to a setting
// reload. It runs on the thread that changed the value, after the change.
// A copy of the settings takes the values, never the listener.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "project/ProjectSettingsTable.h"

namespace pelmora {

class ProjectSettings {
 public:
  explicit ProjectSettings(UiLanguage language = UiLanguage::German) { ResetToDefaults(language); }
  ProjectSettings(const ProjectSettings& other) : values_(other.values_) {}
  // Keeps this object's listener and announces every value that differs.
  ProjectSettings& operator=(const ProjectSettings& other);

  using ChangeListener = std::function<void(Setting)>;
  // Replaces the listener; an empty one ends the announcements.
  void SetChangeListener(ChangeListener listener) { listener_ = std::move(listener); }

  void ResetToDefaults(UiLanguage language);

  const std::string& Text(Setting id) const { return values_[Index(id)]; }
  bool Bool(Setting id) const;
  int Int(Setting id) const;

  // Plain setters for code that edits a setting; texts are cut to the
  // setting's length limit.
  void SetText(Setting id, std::string_view value);
  void SetBool(Setting id, bool value) { Assign(id, value ? "yes" : "no"); }
  void SetInt(Setting id, int value) { Assign(id, std::to_string(value)); }

  // A value typed by the user (command line). Booleans take yes/no, true/false,
  // y/n, 1/0; integers must lie in the setting's range. Returns why the value
  // was refused (German), or nothing when it was taken.
  std::optional<std::string> SetFromUser(Setting id, std::string_view value);

  // A value as the document stores it: missing or empty gives the default of
  // the language, and the reading rules of each setting apply.
  void SetFromDocument(Setting id, std::optional<std::string_view> stored, UiLanguage language);
  // The text the document stores: empty for settings stored empty while they
  // equal the language default.
  std::string DocumentForm(Setting id, UiLanguage language) const;

 private:
  static std::size_t Index(Setting id) { return static_cast<std::size_t>(id); }
  // Every write goes here, so no change escapes the listener.
  void Assign(Setting id, std::string value);

  std::array<std::string, kSettingCount> values_;
  ChangeListener listener_;
};

}  // namespace pelmora
