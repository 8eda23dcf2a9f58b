/*
 * Gives acquisition tests a ready project: the constructor selects and opens a project named
 * "site" in the store, so project(), projectSettings() and Www() work only after it, and the
 * AcquisitionContext shares the world's Services() and store. Records(), LoggedAfter() and
 * MessageTexts() read back what an operation left in the downloaded-pages list, the log window and
 * the recorded UI messages, as plain values a test can compare.
 */
#pragma once
// A project in a temporary data folder with everything the download and the
// copy need, and the fixture sites under tests/data/acquisition.

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/AcquisitionContext.h"
#include "app/GlobalSettings.h"
#include "app/ProgressWindow.h"
#include "core/ProjectTestSupport.h"
#include "formats/XMLNode.h"
#include "project/Project.h"

namespace pelmora::testing {

inline std::filesystem::path AcquisitionData() {
  return std::filesystem::path(PELMORA_TEST_DATA_DIR) / "acquisition";
}

struct PageRecord {
  std::string relUrl, relFn, title;
  bool operator==(const PageRecord&) const = default;
};

// Lets gtest print a PageRecord when an EXPECT_EQ on record lists fails.
inline std::ostream& operator<<(std::ostream& out, const PageRecord& record) {
  return out << record.relUrl << " | " << record.relFn << " | " << record.title;
}

struct AcquisitionWorld : ProjectWorld {
  AcquisitionWorld() : context{Services(), *store, {}} {
    store->SelectProjectName("site");
    store->OpenProject();
  }

  Project& project() { return store->Current(); }
  ProjectSettings& projectSettings() { return store->Current().settings; }
  std::filesystem::path Www() { return project().WwwFolder(); }

  std::vector<PageRecord> Records() {
    std::vector<PageRecord> records;
    for (TXMLElementClass* page : project().DownloadedPages().Records()) {
      records.push_back(
          {page->Attrs().Get("rel_url"), page->Attrs().Get("rel_fn"), page->Attrs().Get("title")});
    }
    return records;
  }

  // The log window's lines that start with prefix (after the time stamp), without the prefix.
  std::vector<std::string> LoggedAfter(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : log.WindowLines()) {
      // The time stamp ends in a colon and a tab; for prefix "Kopiere" in "12:00:\tKopiere X" the
      // kept text is " X", taken 2 plus the prefix length past the match.
      const std::size_t at = line.find(":\t" + prefix);
      if (at != std::string::npos) found.push_back(line.substr(at + 2 + prefix.size()));
    }
    return found;
  }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const MessageRequest& message : ui.messages) texts.push_back(message.text);
    return texts;
  }

  AcquisitionContext context;
};

}  // namespace pelmora::testing
