/*
 * Builds the running program's core in the constructor: the clock and secret store (injected or
 * its own), the language from the registry and the system default, the folders, the log and the
 * global settings. Warnings that arise before the log exists are kept and logged after the start
 * lines. The other methods work on those settings and on the registry file: choosing the start
 * project, the splash rule, changing the language, the one-time notice, confirming a close, and a
 * Shutdown that runs only once.
 */
#include "app/Application.h"

#include <algorithm>

#include "base/Frontend.h"
#include "app/InstanceLock.h"
#include "app/Language.h"
#include "app/LogCleanup.h"
#include "formats/Cp1252.h"
#include "formats/PathHelpers.h"
#include "formats/Registry.h"
#include "base/Clock.h"
#include "platform/SecretStore.h"
#include "platform/Translation.h"

namespace pelmora {
namespace {

// FinishStartup compares the time since startTime_ against this.
constexpr auto kSplashThreshold = std::chrono::milliseconds(750);

}  // namespace

Application::Application(Frontend& frontend, ApplicationOptions options)
    : frontend_(frontend), options_(std::move(options)) {
  // The instance lock is created first, before any file is read.
  instanceLock_ = std::make_unique<InstanceLock>();
  startTime_ = options_.startTime.value_or(std::chrono::steady_clock::now());

  // An injected clock or secret store wins. The object's own instance is created only when none is
  // passed, and clock_ and secrets_ point to whichever is used.
  if (options_.clock == nullptr) ownClock_ = std::make_unique<SystemClock>();
  clock_ = options_.clock != nullptr ? options_.clock : ownClock_.get();
  if (options_.secretStore == nullptr) ownSecrets_ = MakeLibsecretStore();
  secrets_ = options_.secretStore != nullptr ? options_.secretStore : ownSecrets_.get();

  if (options_.programFolder.empty()) options_.programFolder = ExecutableFolder();
  const std::filesystem::path registry = options_.registryFile.value_or(DefaultRegistryFile());
  // The default 0 is used when the registry holds no language value.
  const int registryLanguage =
      ReadRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "language", 0, registry);
  const LanguageChoice choice =
      ChooseLanguage(registryLanguage, SystemDefaultLanguage(), options_.programFolder / "pelmora");
  // A module that cannot be read leaves the program German; the reason is logged once the log exists.
  const Result<void> languageLoaded = InstallLanguageModule(choice);
  // A failed module load falls back to German, and its error text is kept for the log below.
  language_ = languageLoaded ? choice.language : kLanguageGerman;

  const std::filesystem::path appData =
      options_.appDataFolder.value_or(DefaultAppDataFolder(options_.programFolder));
  folders_ = DetermineProgramFolders(options_.programFolder, appData, options_.dataFolder);
  // The log reads LogsFolder through this lambda on each use, so the folder set here, fixed or by
  // rule, applies to every write.
  folders_.fixedLogsFolder = options_.logsFolder;
  log_ = std::make_unique<ActivityLog>(frontend_, *clock_, [this] { return folders_.LogsFolder(); });

  std::string warning;
  // A throwing load does not stop the start. Its message is logged like the warning Load can
  // report.
  try {
    settings_.Load(OptionsFile(), *secrets_, &warning);
  } catch (const std::exception& error) {
    warning = error.what();
  }
  // File writing is set before the first LogLine, so the start line reaches the file when that
  // option is on.
  log_->SetWriteFile(settings_.Bool(GlobalSetting::LogWriteFile));

  log_->LogLine(Tr("Programm wird gestartet..."), {.NewParagraph = true, .FileOnly = true, .BlankAfter = true});
  log_->LogLine(Tr("Projektverzeichnis:\r\n") + TextFromNativePath(folders_.dataFolder),
                {.NewParagraph = true, .BlankAfter = true});
  // Warnings arrive as UTF-8 and are converted to CP1252 to match the log's own strings.
  if (!warning.empty()) log_->LogLine(Tr("Warnung: ") + Utf8ToCp1252(warning));
  if (!languageLoaded) log_->LogLine(Tr("Warnung: ") + Utf8ToCp1252(languageLoaded.Error()));
}

Application::~Application() = default;

void Application::SaveSettings() { settings_.Save(OptionsFile(), *secrets_); }

// Example: list {"A","B"}, command line "C", last project "B" gives "B". An empty name never
// counts as listed.
std::string Application::ChooseStartProject(const std::vector<std::string>& projectList) const {
  auto inList = [&](const std::string& name) {
    return !name.empty() && std::find(projectList.begin(), projectList.end(), name) != projectList.end();
  };
  if (inList(options_.commandLineProject)) return options_.commandLineProject;
  const std::string& last = settings_.Text(GlobalSetting::LastProject);
  if (inList(last)) return last;
  return projectList.empty() ? std::string() : projectList.front();
}

void Application::FinishStartup() {
  // The rule only ever turns the splash on. For example, 900 ms after the start with the splash
  // off sets it on, and at 600 ms nothing changes.
  if (!settings_.Bool(GlobalSetting::SplashScreen) &&
      std::chrono::steady_clock::now() - startTime_ > kSplashThreshold)
    settings_.SetBool(GlobalSetting::SplashScreen, true);
}

std::filesystem::path Application::RegistryFile() const {
  return options_.registryFile.value_or(DefaultRegistryFile());
}

void Application::SetLanguage(int language) {
  // The choice is written even when it equals the language in use. language_ itself stays
  // unchanged until the restart, so the message compares against the language loaded at start.
  WriteRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "language", language, RegistryFile());
  if (language == language_) return;
  MessageRequest request;
  request.text = Tr("Die Programmsprache wurde ge\xE4ndert. Pelmora muss neu gestartet werden.");
  frontend_.ShowMessage(request);
}

void Application::ShowOneTimeNotice() {
  // The value is compared as text "1" and written as the integer 1 only after the message was
  // shown.
  if (ReadRegistryText(RegistryBranch::CurrentUser, kRegistryKey, "warning", "", RegistryFile()) == "1") return;
  MessageRequest request;
  request.kind = MessageKind::Warning;
  request.text =
      Tr("Bitte beachten Sie:\r\n\r\n"
      "Pelmora soll nicht f\xFCr Suchmaschinenspamming benutzt werden: Bitte benutzen Sie nur solche "
      "Schlagw\xF6rter, zu denen Sie auch echte Informationen auf Ihrer Website anbieten.\r\n\r\n"
      "F\xFCr Sch\xE4" "den jeglicher Art kann keine Haftung \xFC" "bernommen werden.\r\n\r\n"
      "Weiterhin kann der Programmautor nicht garantieren, dass Suchmaschinen die Doorway-Seiten nicht als solche "
      "erkennen. Der Programmautor ist bem\xFCht, die erstellten Seiten so benutzerfreundlich und "
      "suchmaschinenoptimiert zu "
      "erstellen wie m\xF6glich, sodass auch Abmahnungen verhindert werden. Bitte aktualisieren Sie Pelmora "
      "regelm\xE4\xDFig, da die Doorway-Seiten mit neuen Versionen verbessert werden. Empfehlenswert ist hierzu "
      "der E-Mail-Newsletter.");
  frontend_.ShowMessage(request);
  WriteRegistryInteger(RegistryBranch::CurrentUser, kRegistryKey, "warning", 1, RegistryFile());
}

bool Application::ConfirmClose(bool projectModified, const std::function<bool()>& saveProject) {
  // The running operation is cancelled before the question, so it stays cancelled even when the
  // user then picks Cancel.
  flags_.Cancel();
  if (!projectModified) return true;
  MessageRequest request;
  request.kind = MessageKind::Confirmation;
  request.buttons = MessageButtons::YesNoCancel;
  request.text =
      Tr("Die vorgenommenen \xC4nderungen im noch ge\xF6" "ffneten Projekt wurden noch nicht gespeichert. "
      "Jetzt speichern?");
  switch (frontend_.ShowMessage(request).button) {
    // Yes with no saveProject given simply allows closing.
    case ButtonResult::Yes: return saveProject ? saveProject() : true;
    case ButtonResult::No: return true;
    default: return false;
  }
}

void Application::Shutdown(EndSteps steps) {
  // The flag is set before any work, so a second call returns at once even if the first one threw.
  if (shutDown_) return;
  shutDown_ = true;
  log_->LogLine(Tr("Programm wird beendet..."), {.NewParagraph = true, .FileOnly = true, .BlankAfter = true});
  try {
    // Deleting old logs has its own catch, so a failure there does not skip the settings writes
    // below.
    DeleteOldLogFiles(folders_.LogsFolder(), settings_.Int(GlobalSetting::LogPreserveDays), clock_->Now(), *log_);
  } catch (...) {
  }
  try {
    // WithoutWindows skips splash_screen, but [last] project is still written.
    if (steps == EndSteps::All) settings_.SaveOne(OptionsFile(), *secrets_, GlobalSetting::SplashScreen);
    if (!selectedProject_.empty()) {
      settings_.SetText(GlobalSetting::LastProject, selectedProject_);
      settings_.SaveOne(OptionsFile(), *secrets_, GlobalSetting::LastProject);
    }
  } catch (...) {
    // The end of the program does not report failures of its clean-up.
  }
}

}  // namespace pelmora
