#pragma once
// Helpers of the window tests: answering modal dialogs, a temporary program
// and data folder, and the objects windows need.

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/Application.h"
#include "platform/SecretStore.h"

namespace pelmora::testing {

// Runs action on the next modal window once it is up (for dialogs that
// block in exec()).
inline void WhenModal(std::function<void(QWidget*)> action, int attempts = 500) {
  QTimer::singleShot(10, [action = std::move(action), attempts]() mutable {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      action(modal);
    } else if (attempts > 0) {
      WhenModal(std::move(action), attempts - 1);
    }
  });
}

// QTest::qWaitForWindowActive() takes a window for active while a window of
// its transient family holds the focus (QWindow::isActive()), the
// introduction window for the main window say; the keys a test sends need
// the window itself to be QApplication's active window.
inline bool WaitUntilActiveWindow(QWidget* window) {
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

class UiTempFolder {
 public:
  UiTempFolder() {
    char pattern[] = "/tmp/pelmora-ui-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~UiTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  UiTempFolder(const UiTempFolder&) = delete;
  UiTempFolder& operator=(const UiTempFolder&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A program folder with a data folder of its own, and a registry file.
inline ApplicationOptions TestOptions(const UiTempFolder& temp, SecretStore& secrets) {
  std::filesystem::create_directories(temp / "program" / "data");
  // A help folder of its own: without one the start says the help is missing.
  std::filesystem::create_directories(temp / "program" / "help" / "de");
  std::ofstream(temp / "program" / "help" / "de" / "index.html") << "<html><body>Hilfe</body></html>";
  std::filesystem::create_directories(temp / "program" / "help" / "en");
  std::ofstream(temp / "program" / "help" / "en" / "index.html") << "<html><body>Help</body></html>";
  ApplicationOptions options;
  options.programFolder = temp / "program";
  options.appDataFolder = temp / "appdata";
  options.registryFile = temp / "registry.ini";
  options.secretStore = &secrets;
  return options;
}

}  // namespace pelmora::testing
