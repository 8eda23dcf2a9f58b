#pragma once
// Trusting one server for a project after an upload or a removal refused it:
// its TLS certificate did not verify, or its SSH host key is not known yet.
// The user may trust exactly the fingerprint that run reported; only that
// one is stored (options/ftp/@trusted_fingerprint), so a server that later
// shows another certificate or key is refused again. There is no way to
// accept every certificate.

#include <optional>
#include <string>
#include <string_view>

#include "publishing/PublishingEnvironment.h"

namespace pelmora {

class ProjectSettings;

// What to put to the user after a run whose outcome named a refused
// fingerprint (UploadOutcome/RemovalOutcome::untrustedCertificate): the
// server as entered on the Upload page, and the fingerprint. Nothing when the
// run refused none.
struct TrustQuestion {
  std::string server;
  std::string fingerprint;
};
std::optional<TrustQuestion> TrustQuestionFor(const ProjectSettings& settings, std::string_view untrustedCertificate);

// The user said yes: stores exactly this fingerprint for the open project,
// logs it and saves the project, so that the next connection accepts this
// server. False when the fingerprint is malformed (an error box says why,
// nothing is stored) or the project could not be saved (the store reported
// why; the fingerprint stays set in memory).
bool TrustServerFingerprint(const PublishingEnvironment& env, std::string_view fingerprint);

// What TrustServerFingerprint does without its error box and log line, for
// a front end that tells the user in its own words (the command line).
struct StoredTrust {
  bool saved = false;   // stored and the project saved
  std::string refusal;  // why a malformed fingerprint was not stored; empty otherwise
};
StoredTrust StoreTrustedFingerprint(ProjectStore& store, std::string_view fingerprint);

}  // namespace pelmora
