#pragma once
// The file choosers' filters. The engine writes them in the old style
// "Text|*.txt;*.csv|Alle|*.*" (pairs of caption and patterns, "|" between
// all parts, ";" between patterns); the windows want
// "Text (*.txt *.csv);;Alle (*.*)".

#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

struct FileFilterEntry {
  std::string caption;
  std::vector<std::string> patterns;
};

// The pairs of an old-style filter. A caption without patterns (an odd
// number of parts) gets "*" so that it still lists files; empty patterns are
// dropped.
std::vector<FileFilterEntry> ParseFileFilter(std::string_view filter);

// The same filter in the chooser's form; empty for an empty filter.
std::string ChooserFilter(std::string_view filter);

}  // namespace pelmora
