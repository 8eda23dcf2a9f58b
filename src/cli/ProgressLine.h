#pragma once
// The progress window as one terminal line: the step, and for a counting bar
// the share done, the count of the total, a bar, the rate and the time left.
// The command line redraws it in place on standard error.

#include <cstddef>
#include <string>

#include "base/Frontend.h"

namespace pelmora::cli {

// The line for state after elapsedSeconds of counting, at most width - 1
// characters (the last column stays free, or the terminal would wrap and the
// carriage return no longer reach the line's start). Windows-1252 in and out;
// only the step's text is shortened when the line is too long.
std::string FormatProgressLine(const ProgressState& state, double elapsedSeconds, std::size_t width);

// "m:ss", or "h:mm:ss" from one hour on.
std::string FormatDuration(double seconds);

}  // namespace pelmora::cli
