#pragma once
// The question after an upload or a removal that refused the server: its
// certificate did not verify, or its SSH host key is not known yet. The user
// sees the server and the fingerprint and may trust exactly that fingerprint
// for the project; the safe answer (Enter, Escape) is No.

#include <string>

#include "publishing/PublishingEnvironment.h"

class QWidget;

namespace pelmora {

// Asks when untrustedCertificate is set. Yes stores and saves the fingerprint
// (TrustServerFingerprint); the caller then runs its operation once more.
// True only when the fingerprint is now trusted and saved.
bool AskToTrustServer(QWidget* parent, const PublishingEnvironment& env, const std::string& untrustedCertificate);

}  // namespace pelmora
