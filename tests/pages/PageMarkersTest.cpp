/*
 * Checks that IsDoorwayPageText accepts a text only when it begins with one of the known marker
 * comments, exactly in lower case, and that the run's own marker constant passes too.
 */
#include "pages/PageMarkers.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(PageMarkers, IsDoorwayPageText) {
  EXPECT_TRUE(IsDoorwayPageText("<!--dwp--><html>"));
  EXPECT_TRUE(IsDoorwayPageText("<!--doorway_page-->"));
  EXPECT_TRUE(IsDoorwayPageText("<!--doorway_site-->\r\n<html>"));
  EXPECT_FALSE(IsDoorwayPageText("\r\n<!--dwp-->"));
  EXPECT_FALSE(IsDoorwayPageText("<!--DWP-->"));
  EXPECT_FALSE(IsDoorwayPageText("<!--dwp-"));
}

TEST(PageMarkers, TheRunsMarkerIsRecognised) { EXPECT_TRUE(IsDoorwayPageText(kDoorwayPageMarker)); }

}  // namespace
}  // namespace pelmora
