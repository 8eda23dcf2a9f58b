#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GenerationWorld.h"
#include "app/ProgressWindow.h"
#include "formats/XMLNode.h"
#include "generation/GenerationRun.h"

namespace pelmora {
namespace {

using testing::GenerationWorld;

std::vector<std::string> NumberedKeywords(int count) {
  std::vector<std::string> keywords;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "kw%04d", i);
    keywords.emplace_back(name);
  }
  return keywords;
}

// A front end whose user presses Cancel once the bar has moved a given number of steps.
struct CancellingWorld : GenerationWorld {
  explicit CancellingWorld(int cancelAfterSteps) {
    ui.OnProcessEvents([this, cancelAfterSteps] {
      if (progress.State().position == cancelAfterSteps) progress.PressCancel();
    });
  }

  GenerationReport Generate() {
    GenerationOptions options;
    options.hooks = PlainGenerationHooks();
    options.seed = 7;
    options.progress = &progress;
    return RunGeneration(*store, options);
  }
};

TEST(GenerationCancel, StopsAfterThePageAtHandKeepsWhatWasWrittenAndTheProjectOpens) {
  CancellingWorld world(25);
  world.SetKeywords(NumberedKeywords(2000));
  const GenerationReport report = world.Generate();

  EXPECT_TRUE(report.cancelled);
  EXPECT_FALSE(report.endedByError);
  EXPECT_EQ(report.pagesWritten, 25);
  EXPECT_TRUE(world.DoorwayExists("kw0025.html"));
  EXPECT_FALSE(world.DoorwayExists("kw0026.html"));
  EXPECT_TRUE(world.Logged("Warnung: Erstellung wurde vom Benutzer abgebrochen!"));
  EXPECT_TRUE(world.Logged("25 von 2000 Doorway-Seiten wurden erstellt."));
  EXPECT_FALSE(world.Logged("Es wurden 25 Doorway-Seiten erstellt."));
  // The pages written are linked: the sitemap page being filled was written too.
  EXPECT_NE(world.Doorway("seiten_andere1.html").find("kw0025.html"), std::string::npos);

  // The window counted the whole list, is gone again, and Cancel no longer stands.
  const std::vector<ProgressState>& states = world.ui.progressUpdates;
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(world.progress.State().maximum, 2000);
  EXPECT_FALSE(states.back().visible);
  EXPECT_FALSE(world.flags.CancelRequested.load());

  // A later start finds the project with its keywords and the records of the pages written.
  auto store = world.Restart(UiLanguage::German);
  store->SelectProjectName("shop");
  store->OpenProject();
  EXPECT_EQ(store->Current().keywords.size(), 2000u);
  int pageRecords = 0;
  for (TXMLElementClass* record : store->Current().DoorwayFiles().Records()) {
    if (record->Attrs().Get("rel_url").starts_with("kw")) ++pageRecords;
  }
  EXPECT_EQ(pageRecords, 25);
}

TEST(GenerationCancel, ARunNobodyCancelsReportsAsAlways) {
  CancellingWorld world(-1);
  world.SetKeywords(NumberedKeywords(3));
  const GenerationReport report = world.Generate();
  EXPECT_FALSE(report.cancelled);
  EXPECT_EQ(report.pagesWritten, 3);
  EXPECT_TRUE(world.Logged("Es wurden 3 Doorway-Seiten erstellt."));
  EXPECT_EQ(world.ui.processEventsCalls, 3);
  EXPECT_FALSE(world.progress.State().visible);
}

}  // namespace
}  // namespace pelmora
