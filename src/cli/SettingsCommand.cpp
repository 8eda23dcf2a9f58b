/*
 * Implements settings get, set and list over the global settings table, addressing each setting as
 * SECTION/KEY. Values are printed as UTF-8 and read in as Windows-1252, and passwords are masked
 * on output. set validates and normalises every argument before writing any, then sets and saves
 * the settings one at a time.
 */
#include "cli/SettingsCommand.h"

#include <ostream>

#include "app/Application.h"
#include "app/GlobalSettings.h"
#include "formats/Cp1252.h"
#include "platform/SecretStore.h"

namespace pelmora::cli {
namespace {

// The mask has a fixed width, so the output does not reveal a password's length.
constexpr const char* kHiddenPassword = "********";

const GlobalSettingDef* ParsePath(std::string_view path) {
  // The path is split at the first slash only, so "proxy/a/b" looks up section proxy with key
  // "a/b"; a path without a slash matches no setting.
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) return nullptr;
  return FindGlobalSetting(path.substr(0, slash), path.substr(slash + 1));
}

// A password is never printed; only whether one is set.
std::string Shown(const GlobalSettingDef& spec, const std::string& value) {
  // An empty password prints as an empty value, which tells the user that none is set.
  if (spec.type == SettingType::Password) return value.empty() ? std::string() : kHiddenPassword;
  return Cp1252ToUtf8(value);
}

}  // namespace

std::string_view SettingsCommand::Details() const {
  return "Keys are written SECTION/KEY, e.g. global/log_preserve_days or proxy/use_http_proxy.\n"
         "Booleans are stored as 1/0 (yes/no and true/false are accepted).\n"
         "\"list\" prints every key with the value in effect; a password shows as ********.\n"
         "The FTP proxy password (proxy/ftp_proxy_pwd) is kept in the keyring, never in options.ini;\n"
         "without a reachable keyring it cannot be saved (give it per run in PELMORA_FTP_PROXY_PASSWORD).\n"
         "The FTP proxy (proxy/use_ftp_proxy and the ftp_proxy keys) applies to plain FTP and FTPS only;\n"
         "a project with options/ftp/@protocol=sftp connects directly.";
}

int SettingsCommand::Execute(CommandContext& context, const std::vector<std::string>& args) {
  if (args.empty()) return UsageError(context, "missing action (get, set or list)");
  // The action word is dropped, so each handler sees only its own arguments.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args.front() == "get") return Get(context, rest);
  if (args.front() == "set") return Set(context, rest);
  if (args.front() == "list") {
    if (!rest.empty()) return UsageError(context, "list takes no arguments");
    return List(context);
  }
  return UsageError(context, "unknown action \"" + args.front() + "\"");
}

int SettingsCommand::Get(CommandContext& context, const std::vector<std::string>& args) {
  // Exactly one key is allowed; extra arguments are a usage error rather than being ignored.
  if (args.size() != 1) return UsageError(context, "get takes one SECTION/KEY");
  const GlobalSettingDef* spec = ParsePath(args.front());
  if (spec == nullptr) return UsageError(context, "unknown setting \"" + args.front() + "\"");
  Application& app = context.App();
  context.Out() << Shown(*spec, app.Settings().Text(spec->id)) << '\n';
  return kExitOk;
}

int SettingsCommand::Set(CommandContext& context, const std::vector<std::string>& args) {
  if (args.empty()) return UsageError(context, "set needs SECTION/KEY=VALUE");
  // Check every argument before anything is written.
  std::vector<std::pair<const GlobalSettingDef*, std::string>> changes;
  for (const auto& arg : args) {
    // The split is at the first '=', so a value may contain '='; "a/b=x=y" gives the value "x=y".
    const std::size_t equals = arg.find('=');
    if (equals == std::string::npos) return UsageError(context, "\"" + arg + "\" is not SECTION/KEY=VALUE");
    const GlobalSettingDef* spec = ParsePath(std::string_view(arg).substr(0, equals));
    if (spec == nullptr) return UsageError(context, "unknown setting \"" + arg.substr(0, equals) + "\"");
    // Normalising checks the value against the setting's type and turns accepted forms such as yes
    // or true into the stored 1.
    auto value = NormaliseSettingValue(*spec, Utf8ToCp1252(arg.substr(equals + 1)));
    if (!value) return UsageError(context, Cp1252ToUtf8(value.Error()));
    changes.emplace_back(spec, std::move(*value));
  }
  Application& app = context.App();
  // Each setting is saved right after it is set. If a password cannot be stored, the settings
  // before it in the list are already saved and the rest are not set.
  for (const auto& [spec, value] : changes) {
    app.Settings().SetText(spec->id, value);
    try {
      app.Settings().SaveOne(app.OptionsFile(), app.Secrets(), spec->id);
    } catch (const SecretStoreError& error) {
      context.PrintError(std::string("Das Passwort wurde nicht gespeichert, auch nicht im Klartext: ") +
                         Utf8ToCp1252(error.what()));
      return kExitFailed;
    }
  }
  return kExitOk;
}

int SettingsCommand::List(CommandContext& context) {
  Application& app = context.App();
  // Walks the whole table, so every known key is printed, including those never set.
  for (const auto& spec : GlobalSettingsTable())
    context.Out() << spec.section << '/' << spec.key << '=' << Shown(spec, app.Settings().Text(spec.id)) << '\n';
  return kExitOk;
}

}  // namespace pelmora::cli
