#include "formats/LineEnds.h"

#include <cstring>

namespace pelmora {

namespace {

std::string ToCrLf(std::string_view text) {
  std::string result;
  result.reserve(text.size() + text.size() / 32 + 2);
  std::size_t lineStart = 0;
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    result.append(text.substr(lineStart, i - lineStart)).append("\r\n");
    if (c == '\r' && i + 1 < size && text[i + 1] == '\n') ++i;
    lineStart = i + 1;
  }
  if (lineStart < size) {
    result.append(text.substr(lineStart)).append("\r\n");
  }
  return result;
}

}  // namespace

LineBreaks ClassifyLineBreaks(std::string_view text) {
  if (text.empty()) return LineBreaks::CrLfOnly;
  // Every CR is followed by an LF, and every LF follows a CR: memchr jumps
  // from one CR to the next, and between two of them there must be no LF but
  // the one right after the first.
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* from = begin;  // where the next stretch without CR starts
  for (;;) {
    const char* cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(end - from)));
    const char* stretchEnd = cr == nullptr ? end : cr;
    if (std::memchr(from, '\n', static_cast<std::size_t>(stretchEnd - from)) != nullptr)
      return LineBreaks::Mixed;
    if (cr == nullptr) break;
    if (cr + 1 == end || cr[1] != '\n') return LineBreaks::Mixed;
    from = cr + 2;
  }
  return text.back() == '\n' ? LineBreaks::CrLfOnly : LineBreaks::CrLfOnlyButLast;
}

std::string JoinLinesCrLf(std::string_view text) {
  switch (ClassifyLineBreaks(text)) {
    case LineBreaks::CrLfOnly:
      return std::string(text);
    case LineBreaks::CrLfOnlyButLast: {
      std::string result;
      result.reserve(text.size() + 2);
      return result.append(text).append("\r\n");
    }
    case LineBreaks::Mixed:
      break;
  }
  return ToCrLf(text);
}

}  // namespace pelmora
