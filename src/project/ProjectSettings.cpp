/*
 * Holds every setting as text in values_, indexed by Setting, and handles three sources: user
 * input, stored document values and defaults. Assign is the one place that writes a value; it
 * calls listener_ only when the text actually changes. User input is validated per kind and may be
 * refused with a message. Document values fall back to the language's default when they are
 * missing or unreadable. DocumentForm gives the text to write back.
 */
#include "project/ProjectSettings.h"

#include <charconv>

#include "formats/Cp1252.h"
#include "formats/Numbers.h"
#include "formats/TextHelpers.h"
#include "formats/UrlHelpers.h"
#include "platform/FtpTls.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

std::optional<int> ParseDecimal(std::string_view text) { return ParseInteger<int>(text); }

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    // Only ASCII letters change; Windows-1252 letters above 127 stay as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool IsKnownFtpProtocol(std::string_view protocol) {
  return protocol == "ftp" || protocol == "ftps" || protocol == "sftp";
}

std::string CutToLimit(const SettingDef& def, std::string_view value) {
  // A maxLength of 0 means no limit; the cut counts bytes.
  if (def.maxLength != 0 && value.size() > def.maxLength) value = value.substr(0, def.maxLength);
  return std::string(value);
}

}  // namespace

ProjectSettings& ProjectSettings::operator=(const ProjectSettings& other) {
  if (this != &other) {
    // The copy goes through Assign, so this object's listener fires once for each changed setting;
    // the other object's listener is not copied.
    for (const SettingDef& def : SettingsTable()) Assign(def.id, other.values_[Index(def.id)]);
  }
  return *this;
}

void ProjectSettings::Assign(Setting id, std::string value) {
  std::string& slot = values_[Index(id)];
  // An unchanged value returns before the listener, so setting the same text twice notifies once.
  if (slot == value) return;
  slot = std::move(value);
  if (listener_) listener_(id);
}

void ProjectSettings::ResetToDefaults(UiLanguage language) {
  for (const SettingDef& def : SettingsTable()) Assign(def.id, std::string(DefaultValue(def, language)));
}

// Only the exact text "yes" counts as true.
bool ProjectSettings::Bool(Setting id) const { return Text(id) == "yes"; }

int ProjectSettings::Int(Setting id) const {
  const auto value = ParseDecimal(Text(id));
  if (value) return *value;
  // Unreadable text falls back to the parsed German default whatever the language, then to 0.
  // Example: "abc" with default "100" gives 100.
  const auto fallback = ParseDecimal(SettingDefOf(id).germanDefault);
  return fallback.value_or(0);
}

void ProjectSettings::SetText(Setting id, std::string_view value) {
  Assign(id, CutToLimit(SettingDefOf(id), value));
}

std::optional<std::string> ProjectSettings::SetFromUser(Setting id, std::string_view value) {
  const SettingDef& def = SettingDefOf(id);
  if (id == Setting::FtpProtocol) {
    // An empty protocol becomes "ftp", and "SFTP" is accepted as "sftp".
    const std::string protocol = value.empty() ? std::string("ftp") : LowerAscii(value);
    if (!IsKnownFtpProtocol(protocol)) {
      return Tr("Ung\xFCltiger Wert \"") + std::string(value) + Tr("\" f\xFCr ") + std::string(def.path) +
             Tr(": erwartet wird ftp, ftps oder sftp.");
    }
    SetText(id, protocol);
    return std::nullopt;
  }
  // An empty fingerprint skips normalisation and is handled by the kind switch below.
  if (id == Setting::FtpTrustedFingerprint && !value.empty()) {
    const auto fingerprint = NormalizeCertificateFingerprint(value);
    if (!fingerprint) {
      return Tr("Ung\xFCltiger Wert \"") + std::string(value) + Tr("\" f\xFCr ") + std::string(def.path) +
             Tr(": erwartet wird ein SHA-256-Fingerabdruck (SHA256:...).");
    }
    SetText(id, *fingerprint);
    return std::nullopt;
  }
  switch (def.kind) {
    case SettingKind::Boolean: {
      static constexpr std::string_view kNo[] = {"no", "false", "n", "0"};
      if (IsYesValue(value, false)) {
        SetBool(id, true);
        return std::nullopt;
      }
      for (std::string_view no : kNo) {
        // The "no" words are compared without regard to case. Any other text is refused with a
        // message, and the setting keeps its value.
        if (SameTextNoCase(value, no)) {
          SetBool(id, false);
          return std::nullopt;
        }
      }
      return Tr("Ung\xFCltiger Wert \"") + std::string(value) + Tr("\" f\xFCr ") + std::string(def.path) +
             Tr(": erwartet wird yes oder no.");
    }
    case SettingKind::Integer: {
      const auto number = ParseDecimal(value);
      // Both bounds are inclusive. Text that does not parse is refused, and the setting stays
      // unchanged.
      if (!number || *number < def.minValue || *number > def.maxValue) {
        return Tr("Ung\xFCltiger Wert \"") + std::string(value) + Tr("\" f\xFCr ") + std::string(def.path) +
               Tr(": erwartet wird eine Zahl von ") + std::to_string(def.minValue) + Tr(" bis ") +
               std::to_string(def.maxValue) + ".";
      }
      SetInt(id, *number);
      return std::nullopt;
    }
    case SettingKind::Text:
    case SettingKind::CDataText:
      // The download address is a folder address: it ends with "/" when set.
      SetText(id, id == Setting::WebsiteDownloadUrl ? EnsureTrailingSlash(value, false) : std::string(value));
      return std::nullopt;
  }
  return std::nullopt;
}

void ProjectSettings::SetFromDocument(Setting id, std::optional<std::string_view> stored,
                                      UiLanguage language) {
  const SettingDef& def = SettingDefOf(id);
  const std::string_view fallback = DefaultValue(def, language);
  // Missing and empty values both take the default of the given language.
  if (!stored || stored->empty()) {
    Assign(id, std::string(fallback));
    return;
  }
  switch (def.kind) {
    case SettingKind::Boolean:
      // Any stored text that is not a yes value becomes false.
      SetBool(id, IsYesValue(*stored, false));
      return;
    case SettingKind::Integer: {
      const auto number = ParseDecimal(*stored);
      // Fewer than 10 links per sitemap page counts as the default of 100.
      if (!number || (id == Setting::SitemapMaxLinks && *number < 10)) {
        Assign(id, std::string(fallback));
      } else {
        SetInt(id, *number);
      }
      return;
    }
    case SettingKind::Text:
    case SettingKind::CDataText:
      // The stored protocol is lowercased but not checked against the known protocols here.
      SetText(id, id == Setting::FtpProtocol ? LowerAscii(*stored) : std::string(*stored));
      return;
  }
}

std::string ProjectSettings::DocumentForm(Setting id, UiLanguage language) const {
  const SettingDef& def = SettingDefOf(id);
  const std::string& value = Text(id);
  // A default value is written as "", which PutProjectIntoDocument again treats as the default.
  if (def.emptyWhenDefault && value == DefaultValue(def, language)) return {};
  return value;
}

}  // namespace pelmora
