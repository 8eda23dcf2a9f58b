#pragma once
// The services every operation of the engine shares: the front end, the log,
// the dialog flags, the program flags, the clock, the keyring, the global
// settings, the one progress window and the main HTTP client. The engine
// session builds this once; each operation's bundle is these plus its own
// options. Only references: the application and the session own the objects,
// which lie in folders above this one (hence the declarations only).

namespace pelmora {

class ActivityLog;
class Clock;
class Frontend;
class GlobalSettings;
class HttpClient;
class ProgramFlags;
class ProgressWindow;
class SecretStore;
class TDSAQuarnelStorage;

struct EngineServices {
  Frontend& ui;
  ActivityLog& log;
  TDSAQuarnelStorage& dialogFlags;
  ProgramFlags& flags;
  const Clock& clock;
  SecretStore& secrets;
  const GlobalSettings& settings;
  ProgressWindow& progress;  // the program's one progress window
  HttpClient& http;          // the main client; its cookies last as long as the session

  // The same services fetching with another client (a crawl's own).
  EngineServices WithHttp(HttpClient& client) const {
    return {ui, log, dialogFlags, flags, clock, secrets, settings, progress, client};
  }
};

}  // namespace pelmora
