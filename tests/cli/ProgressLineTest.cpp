#include "cli/ProgressLine.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/CliFrontend.h"

namespace pelmora::cli {
namespace {

ProgressState Counting(std::string text, int position, int maximum) {
  return ProgressState{true, std::move(text), maximum, position, true, true};
}

TEST(ProgressLine, StepCountBarRateAndTimeLeft) {
  struct Case {
    ProgressState state;
    double elapsed;
    std::size_t width;
    std::string line;
  };
  const Case cases[] = {
      {Counting("Erstelle", 25, 100), 5.0, 120,
       "Erstelle [25 %] 25/100 |#####---------------| 5.0/s noch 0:15"},
      {Counting("Upload", 3000, 4000), 100.0, 120, "Upload [75 %] 3000/4000 |###############-----| 30/s noch 0:33"},
      // Nothing counted yet: no rate to tell.
      {Counting("Download", 0, 7), 2.0, 120, "Download [0 %] 0/7 |--------------------| --/s noch --:--"},
      // Only the step's text gives way to a narrow terminal; the last column stays free.
      {Counting("Die Doorway-Seiten werden nun erstellt...", 1, 2), 1.0, 60,
       "Die Doorw [50 %] 1/2 |##########----------| 1.0/s noch 0:01"},
      // Without a counting bar only the step; line breaks do not break the line.
      {ProgressState{true, "Bitte\r\nwarten", 100, 40, false, true}, 3.0, 80, "Bitte  warten"},
      {ProgressState{true, "sehr lang", 100, 0, false, true}, 0.0, 6, "sehr "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string line = FormatProgressLine(c.state, c.elapsed, c.width);
    EXPECT_EQ(line, c.line);
    EXPECT_LT(line.size(), c.width);
  }
  EXPECT_EQ(FormatDuration(3725.4), "1:02:05");
  EXPECT_EQ(FormatDuration(59.6), "1:00");
}

TEST(ProgressLine, TheTerminalGetsOneLineRedrawnInPlaceAndKeptBelowTheLog) {
  std::ostringstream out, err;
  CliFrontend ui(out, err, false, true, 100);
  ui.UpdateProgress(Counting("Erstelle", 0, 4));
  for (int i = 1; i <= 4; ++i) ui.UpdateProgress(Counting("Erstelle", i, 4));
  ui.AppendLogLines({"zeile"});
  const std::string text = err.str();
  EXPECT_EQ(text.find('\n'), text.find("zeile\n") + 5);  // no line of its own before the log line
  EXPECT_NE(text.find("\r\x1b[KErstelle [100 %] 4/4"), std::string::npos);
  EXPECT_TRUE(text.ends_with("noch 0:00")) << text;  // drawn again below the log line
  ui.UpdateProgress(ProgressState{});
  EXPECT_TRUE(err.str().ends_with("\r\x1b[K"));
}

}  // namespace
}  // namespace pelmora::cli
