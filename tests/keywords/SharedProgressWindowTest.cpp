#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "KeywordTestWorld.h"
#include "keywords/BestPage.h"
#include "keywords/MetaKeywordHarvest.h"
#include "keywords/PageText.h"

namespace pelmora {
namespace {

using testing::KeywordWorld;

// The front end's Cancel button belongs to the program's one window: after a
// press in an earlier operation, each new showing must take it again.
TEST(SharedProgressWindow, CancelIsTakenAgainInTheNextOperation) {
  struct Case {
    const char* name;
    std::function<void(KeywordWorld&)> run;
  };
  const Case cases[] = {
      {"meta harvest", [](KeywordWorld& world) { HarvestMetaKeywords(world.list, world.Env()); }},
      {"best page",
       [](KeywordWorld& world) {
         PageTextCache pages(world.project);
         SuggestBestPage("hotel", pages, world.Env());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeywordWorld world;
    for (int i = 0; i < 12; ++i) {
      world.AddPage("p" + std::to_string(i) + ".html", "<meta name=keywords content=k" + std::to_string(i) + "> hotel");
    }
    // An earlier operation that was cancelled.
    world.progress.Show();
    world.progress.PressCancel();
    world.progress.Hide();
    world.flags.CancelRequested = false;

    int steps = 0;
    world.ui.OnProcessEvents([&world, &steps] {
      ++steps;
      world.progress.PressCancel();
    });
    c.run(world);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(world.flags.CancelRequested);
  }
}

}  // namespace
}  // namespace pelmora
