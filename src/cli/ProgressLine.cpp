#include "cli/ProgressLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pelmora::cli {
namespace {

constexpr int kBarWidth = 20;

// Steps per second; below one, one decimal place.
std::string FormatRate(double rate) {
  char text[32];
  std::snprintf(text, sizeof text, rate < 10.0 ? "%.1f/s" : "%.0f/s", rate);
  return text;
}

}  // namespace

std::string FormatDuration(double seconds) {
  const long long total = std::llround(std::max(seconds, 0.0));
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  }
  return text;
}

std::string FormatProgressLine(const ProgressState& state, double elapsedSeconds, std::size_t width) {
  std::string suffix;
  if (state.barVisible && state.maximum > 0) {
    const long long done = std::clamp(state.position, 0, state.maximum);
    const long long total = state.maximum;
    const auto filled = static_cast<std::size_t>(kBarWidth * done / total);
    suffix = " [" + std::to_string(100 * done / total) + " %] " + std::to_string(done) + "/" +
             std::to_string(total) + " |" + std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "|";
    // A rate from less than a step or a moment says nothing yet.
    if (done > 0 && elapsedSeconds > 0.0) {
      const double rate = static_cast<double>(done) / elapsedSeconds;
      suffix += " " + FormatRate(rate) + " noch " + FormatDuration(static_cast<double>(total - done) / rate);
    } else {
      suffix += " --/s noch --:--";
    }
  }
  const std::size_t room = width > 0 ? width - 1 : 0;
  std::string line = state.text;
  // One line: a line break in the step would leave the redraw one line short.
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  if (line.size() + suffix.size() > room) line.resize(room > suffix.size() ? room - suffix.size() : 0);
  line += suffix;
  if (line.size() > room) line.resize(room);
  return line;
}

}  // namespace pelmora::cli
