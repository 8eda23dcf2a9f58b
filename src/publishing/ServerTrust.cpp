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
  if (untrustedCertificate.empty()) return std::nullopt;
  return TrustQuestion{settings.Text(Setting::FtpHost), std::string(untrustedCertificate)};
}

bool TrustServerFingerprint(const PublishingEnvironment& env, std::string_view fingerprint) {
  ProjectSettings& settings = env.store.Current().settings;
  if (const auto refused = settings.SetFromUser(Setting::FtpTrustedFingerprint, fingerprint)) {
    ShowOkBox(env.ui, MessageKind::Error, *refused);
    return false;
  }
  env.store.Current().modified = true;
  env.log.LogLine(FormatMessage(Tr(kServerTrusted),
                                {settings.Text(Setting::FtpHost), settings.Text(Setting::FtpTrustedFingerprint)}),
                  {.NewParagraph = true});
  return env.store.SaveProject();
}

}  // namespace pelmora
