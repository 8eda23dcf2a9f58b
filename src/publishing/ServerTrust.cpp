/*
 * Turns a fingerprint that a run refused into a question for the user and, when the user agrees,
 * stores it in the project and saves the project. StoreTrustedFingerprint checks and stores the
 * value; TrustServerFingerprint adds the error box and the log line around it.
 */
#include "publishing/ServerTrust.h"

#include "log/ActivityLog.h"
#include "platform/Translation.h"
#include "project/ProjectStore.h"
#include "publishing/UploadPlan.h"

namespace pelmora {
namespace {

constexpr const char* kServerTrusted =
    TrLater("Dem Server \"%s\" wird in diesem Projekt vertraut (SHA-256-Fingerabdruck: %s).");

}  // namespace

std::optional<TrustQuestion> TrustQuestionFor(const ProjectSettings& settings, std::string_view untrustedCertificate) {
  // An empty string means the run refused no fingerprint.
  if (untrustedCertificate.empty()) return std::nullopt;
  return TrustQuestion{settings.Text(Setting::FtpHost), std::string(untrustedCertificate)};
}

StoredTrust StoreTrustedFingerprint(ProjectStore& store, std::string_view fingerprint) {
  ProjectSettings& settings = store.Current().settings;
  // SetFromUser returns a refusal text for a malformed value; in that case nothing is marked
  // modified and nothing is saved.
  if (auto refused = settings.SetFromUser(Setting::FtpTrustedFingerprint, fingerprint))
    return {.saved = false, .refusal = std::move(*refused)};
  // The project is flagged as modified so that SaveProject writes the new fingerprint.
  store.Current().modified = true;
  return {.saved = store.SaveProject(), .refusal = {}};
}

bool TrustServerFingerprint(const PublishingEnvironment& env, std::string_view fingerprint) {
  const StoredTrust stored = StoreTrustedFingerprint(env.store, fingerprint);
  if (!stored.refusal.empty()) {
    ShowOkBox(env.ui, MessageKind::Error, stored.refusal);
    return false;
  }
  // Logged also when saving failed: the fingerprint holds for this session.
  const ProjectSettings& settings = env.store.Current().settings;
  // The log shows the fingerprint as the settings hold it after storing, not the argument as the
  // user passed it.
  env.log.LogLine(FormatMessage(Tr(kServerTrusted),
                                {settings.Text(Setting::FtpHost), settings.Text(Setting::FtpTrustedFingerprint)}),
                  {.NewParagraph = true});
  // True only when the project was also saved; otherwise the fingerprint stays set in memory.
  return stored.saved;
}

}  // namespace pelmora
