#pragma once
// A project with FTP settings pointing at a real local FTP server, and the
// environment the upload and the removal run in.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GlobalSettings.h"
#include "app/ProgressWindow.h"
#include "core/ProjectTestSupport.h"
#include "formats/XMLNode.h"
#include "platform/FtpTestServer.h"
#include "publishing/PublishingEnvironment.h"

namespace pelmora::testing {

struct PublishingWorld : ProjectWorld {
  explicit PublishingWorld(test::FtpTestServer::Options options = {}) : server(std::move(options)) {}

  // Starts the server and opens project "p" set up for it.
  void Start(int connections, bool passive = true, std::string path = "/") {
    ASSERT_TRUE(server.Start()) << server.Error();
    store->SelectProjectName("p");
    ASSERT_TRUE(store->OpenProject());
    ProjectSettings& settings = Project().settings;
    settings.SetText(Setting::FtpHost, server.HostText());
    settings.SetText(Setting::FtpUser, server.User());
    settings.SetText(Setting::FtpPassword, server.Password());
    settings.SetText(Setting::FtpPath, path);
    settings.SetBool(Setting::FtpPassiveMode, passive);
    settings.SetInt(Setting::FtpConnections, connections);
    ASSERT_TRUE(store->SaveProject());
  }

  pelmora::Project& Project() { return store->Current(); }

  PublishingEnvironment Env() { return {Services(), *store, std::nullopt}; }

  // A file in the doorway folder (relative path with "/").
  void AddDoorwayFile(const std::string& relPath, const std::string& bytes) {
    WriteFile(Project().DoorwayFolder() / relPath, bytes);
  }
  TXMLElementClass& Record(RecordList& list, const std::string& relUrl, const std::string& upload = "") {
    TXMLElementClass& record = list.FindOrAdd(relUrl);
    if (!upload.empty()) record.Attrs().Set("upload", upload);
    return record;
  }
  std::string Stamp(RecordList& list, const std::string& relUrl) {
    TXMLElementClass* record = list.Find(relUrl);
    return record == nullptr ? "<no record>" : record->Attrs().Get("upload");
  }

  // Everything the log window shows, and the texts of the message boxes.
  std::string WindowText() const {
    std::string text;
    for (const std::string& line : log.WindowLines()) text += line + "\n";
    return text;
  }
  std::string MessageTexts() const {
    std::string text;
    for (const MessageRequest& message : ui.messages) text += message.text + "\n";
    return text;
  }
  std::size_t CountLines(const std::string& needle) const {
    return static_cast<std::size_t>(
        std::count_if(log.WindowLines().begin(), log.WindowLines().end(),
                      [&](const std::string& line) { return line.find(needle) != std::string::npos; }));
  }

  test::FtpTestServer server;
};

}  // namespace pelmora::testing
