/*
 * A test fixture that lives for one test. Its constructor makes a fresh temporary folder with a
 * project folder inside, and its destructor deletes the whole tree. Services() and Env() bundle
 * the members for the code under test, and AddPage numbers page files through pageCount. Members
 * are built in declaration order, so log, progress and list can take the members declared above
 * them.
 */
#pragma once
// A project in a temporary folder with a keyword list and the engine's shared
// services (scripted front end, log, program flags and the rest), and helpers that put pages into www/ with
// their downloaded_pages records.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GlobalSettings.h"
#include "app/ProgressWindow.h"
#include "base/EngineServices.h"
#include "base/ProgramFlags.h"
#include "testing/ScriptedFrontend.h"
#include "formats/XMLNode.h"
#include "keywords/BestPage.h"
#include "keywords/KeywordList.h"
#include "log/ActivityLog.h"
#include "base/Clock.h"
#include "log/DialogFlags.h"
#include "platform/HttpClient.h"
#include "platform/SecretStore.h"
#include "project/Project.h"

namespace pelmora::testing {

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteWholeFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

struct KeywordWorld {
  // The fixed clock keeps log time stamps the same on every run.
  KeywordWorld() : clock(LocalDateTime{2007, 9, 18, 14, 3, 59}), log(ui, clock, [] { return std::filesystem::path(); }) {
    // mkdtemp overwrites the trailing XXXXXX in place, so the pattern must be a writable array
    // rather than a string literal.
    char pattern[] = "/tmp/pelmora-keywords-XXXXXX";
    root = mkdtemp(pattern);
    project.folder = root / "project";
    std::filesystem::create_directories(project.folder);
    // This runs in the body, after the project folder exists.
    dialogFlags.SetFolder(project.folder);
  }
  ~KeywordWorld() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  // The destructor deletes root, so a copy would remove the same folder a second time.
  KeywordWorld(const KeywordWorld&) = delete;
  KeywordWorld& operator=(const KeywordWorld&) = delete;

  EngineServices Services() {
    return {ui, log, dialogFlags, flags, clock, secrets, settings, progress, http};
  }
  BestPageEnvironment Env() { return {Services()}; }

  // A page file below www/ and its record; fileText empty writes no file.
  void AddPage(const std::string& relUrl, const std::string& fileText, bool writeFile = true) {
    // File names come from the counter rather than the URL, so the third call writes page3.html
    // whatever relUrl is.
    const std::string relFn = "page" + std::to_string(++pageCount) + ".html";
    if (writeFile) WriteWholeFile(project.WwwFolder() / relFn, fileText);
    // The record is appended even when no file is written, which lets tests list a page whose file
    // is absent.
    project.DownloadedPages().Append(relUrl).Attrs().Set("rel_fn", relFn);
  }

  // The log window's entries without their time stamps.
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> texts;
    for (const std::string& line : log.WindowLines()) {
      // The text is cut at the first tab only; a line with no tab is kept whole.
      const std::size_t tab = line.find('\t');
      texts.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
    }
    return texts;
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : LogTexts()) {
      if (line == text) return true;
    }
    return false;
  }

  std::vector<std::string> Keywords() const {
    std::vector<std::string> texts;
    for (const KeywordEntry& entry : project.keywords) texts.push_back(entry.keyword);
    return texts;
  }

  std::filesystem::path root;
  ScriptedFrontend ui;
  FixedClock clock;
  ActivityLog log;
  ProgramFlags flags;
  ProgressWindow progress{ui, flags};
  TDSAQuarnelStorage dialogFlags;
  MemorySecretStore secrets;
  GlobalSettings settings;
  HttpClient http;
  Project project;
  // list is declared after project and log, so both are already built when it takes them.
  KeywordList list{project, log};
  int pageCount = 0;
};

}  // namespace pelmora::testing
