#include "platform/SecretStore.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace pelmora {
namespace {

TEST(SecretReference, FreshReferencesAreRecognisedAndDistinct) {
  const std::string a = NewSecretReference();
  const std::string b = NewSecretReference();
  EXPECT_TRUE(IsSecretReference(a));
  EXPECT_NE(a, b);
  for (const char* bad : {"", "pelmora:", "geheim", "pelmora:0123456789abcdef0123456789ABCDEF",
                          "pelmora:0123456789abcdef0123456789abcde"})
    EXPECT_FALSE(IsSecretReference(bad)) << bad;
}

TEST(MemorySecretStore, StoresReplacesRemovesAndFailsWhenUnavailable) {
  MemorySecretStore store;
  store.Store("r1", "label", "one");
  store.Store("r1", "label", "two");
  EXPECT_EQ(store.Lookup("r1"), "two");
  EXPECT_EQ(store.Count(), 1u);
  store.Remove("r1");
  store.Remove("r1");
  EXPECT_EQ(store.Lookup("r1"), std::nullopt);
  store.SetAvailable(false);
  EXPECT_THROW(store.Store("r2", "label", "x"), SecretStoreError);
  EXPECT_THROW(store.Lookup("r2"), SecretStoreError);
}

// A private D-Bus session with an unlocked gnome-keyring, in temporary home
// folders, so the test never touches the user's real keyring.
class KeyringSession {
 public:
  KeyringSession() {
    char pattern[] = "/tmp/pelmora-keyring-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    root_ = pattern;
    for (const char* sub : {"home", "data", "config", "runtime"}) std::filesystem::create_directories(root_ / sub);
    std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all);
    SaveAndSet("HOME", root_ / "home");
    SaveAndSet("XDG_DATA_HOME", root_ / "data");
    SaveAndSet("XDG_CONFIG_HOME", root_ / "config");
    SaveAndSet("XDG_RUNTIME_DIR", root_ / "runtime");
    StartBus();
    if (address_.empty()) return;
    SaveAndSet("DBUS_SESSION_BUS_ADDRESS", address_);
    StartKeyring();
  }

  ~KeyringSession() {
    for (pid_t pid : {keyringPid_, busPid_}) {
      if (pid <= 0) continue;
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }

  // Empty when the session is up, else why not.
  std::string Problem() const { return problem_; }

 private:
  void SaveAndSet(const std::string& name, const std::filesystem::path& value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }

  pid_t Spawn(std::vector<std::string> args, int stdinFd, int stdoutFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  void StartBus() {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
      problem_ = "no pipe";
      return;
    }
    busPid_ = Spawn({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, -1, out[1]);
    close(out[1]);
    if (busPid_ <= 0) {
      close(out[0]);
      problem_ = "dbus-daemon cannot be started (install the package dbus)";
      return;
    }
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    if (line.empty()) problem_ = "dbus-daemon printed no address";
    address_ = line;
  }

  void StartKeyring() {
    int in[2];
    if (pipe2(in, O_CLOEXEC) != 0) {
      problem_ = "no pipe";
      return;
    }
    keyringPid_ = Spawn({"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"}, in[0], -1);
    close(in[0]);
    const std::string password = "pelmora-test";
    [[maybe_unused]] const auto written = write(in[1], password.data(), password.size());
    close(in[1]);
    if (keyringPid_ <= 0) {
      problem_ = "gnome-keyring-daemon cannot be started (install the package gnome-keyring)";
      return;
    }
    // No keyring call before our daemon has made its login keyring: an early
    // call would let the bus start a second, locked daemon of its own.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const std::filesystem::path loginKeyring = root_ / "data" / "keyrings" / "login.keyring";
    while (!std::filesystem::exists(loginKeyring) && std::chrono::steady_clock::now() < deadline) {
      if (waitpid(keyringPid_, nullptr, WNOHANG) == keyringPid_) {
        keyringPid_ = -1;
        problem_ = "gnome-keyring-daemon ended at once";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    auto store = MakeLibsecretStore();
    std::string last;
    while (std::chrono::steady_clock::now() < deadline) {
      try {
        store->Store("pelmora:probe", "probe", "probe");
        store->Remove("pelmora:probe");
        return;
      } catch (const SecretStoreError& error) {
        last = error.what();
      }
      if (waitpid(keyringPid_, nullptr, WNOHANG) == keyringPid_) {
        keyringPid_ = -1;
        problem_ = "gnome-keyring-daemon ended at once";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    problem_ = "the keyring did not answer: " + last;
  }

  std::filesystem::path root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  std::string address_;
  std::string problem_;
  pid_t busPid_ = -1;
  pid_t keyringPid_ = -1;
};

TEST(LibsecretStore, StoresReadsReplacesAndRemovesInARealKeyring) {
  KeyringSession session;
  if (!session.Problem().empty()) GTEST_SKIP() << "no private keyring session: " << session.Problem();
  auto store = MakeLibsecretStore();
  const std::string reference = NewSecretReference();
  const std::string other = NewSecretReference();
  store->Store(reference, "Pelmora test", "p\xC3\xA4sswort");  // UTF-8 "pässwort"
  store->Store(other, "Pelmora test", "other");
  EXPECT_EQ(store->Lookup(reference), "p\xC3\xA4sswort");
  store->Store(reference, "Pelmora test", "neu");
  EXPECT_EQ(store->Lookup(reference), "neu");
  store->Remove(reference);
  EXPECT_EQ(store->Lookup(reference), std::nullopt);
  EXPECT_EQ(store->Lookup(other), "other");
}

}  // namespace
}  // namespace pelmora
