/*
 * Builds the engine's shared parts once and hands out references to them; the typo list, the
 * keyword list and the upload are made lazily on first request and then kept for the session's
 * life.
 */
#include "session/EngineSession.h"

#include "generation/TextGroupAssign.h"
#include "generation/TypoList.h"
#include "keywords/KeywordList.h"
#include "keywords/ResearchServices.h"
#include "publishing/FtpUpload.h"

namespace pelmora {
namespace {

// The brace order must follow the member order of EngineServices.
EngineServices ServicesOf(Application& app, ProgressWindow& progress, HttpClient& http) {
  return {app.Ui(),       app.Log(),         app.DialogFlagStore(),
          app.Flags(),    app.ClockSource(), app.Secrets(),
          app.Settings(), progress,          http};
}

}  // namespace

// Members are constructed in declaration order, so http_ already exists when services_ takes it
// and services_ exists before the store and the operation bundles copy or reference it.
EngineSession::EngineSession(Frontend& frontend, ApplicationOptions options)
    : app_(frontend, std::move(options)),
      progress_(app_.Ui(), app_.Flags()),
      services_(ServicesOf(app_, progress_, http_)),
      store_(ProjectEnvironment{services_, app_.Folders().dataFolder, UiLanguageFromId(app_.Language())}),
      acquisition_{services_, store_, {}},
      bestPage_{services_},
      research_{services_} {}

EngineSession::~EngineSession() = default;

TypoList& EngineSession::Typos() {
  if (!typos_) typos_ = std::make_unique<TypoList>(LoadTypoList(DataFolder(), app_.Log()));
  return *typos_;
}

KeywordList& EngineSession::Keywords() {
  // Bound to whichever project is current at first use; later project changes need the list's own
  // Reload.
  if (!keywords_) keywords_ = std::make_unique<KeywordList>(store_.Current(), app_.Log());
  return *keywords_;
}

KeywordBrowseEnvironment EngineSession::KeywordBrowse() {
  return {app_.Ui(), app_.Flags(), progress_, ResearchEndpointsFrom(app_.Settings()).searchUrl,
          store_.Current().settings.Text(Setting::LanguageCode)};
}

void EngineSession::ReloadTypos(bool windowVisible) {
  // Loaded into a temporary first, so the assignment only replaces the kept list once loading has
  // returned; if no list exists yet, Typos() loads one before it is overwritten.
  TypoList loaded = LoadTypoList(DataFolder(), app_.Log(), windowVisible);
  Typos() = std::move(loaded);
}

void EngineSession::SaveTypos() { SaveTypoList(Typos(), DataFolder(), app_.Log()); }

GroupAssignServices EngineSession::GroupAssign(RunRandom& random) { return {services_, random}; }

PublishingEnvironment EngineSession::Publishing() { return {services_, store_, ftpPassword_}; }

FtpUpload& EngineSession::Upload() {
  // Built from the environment at first use, including the password set for the run by then.
  if (!upload_) upload_ = std::make_unique<FtpUpload>(Publishing());
  return *upload_;
}

bool EngineSession::LogFileContents() { return app_.Settings().Bool(GlobalSetting::LogFileContents); }

}  // namespace pelmora
