#include "platform/FtpAscii.h"

namespace pelmora {

void FtpAsciiEncoder::Convert(std::string_view chunk, std::string& out) {
  out.reserve(out.size() + chunk.size() + chunk.size() / 32);
  for (char c : chunk) {
    if (c == '\n' && !lastWasCr_) out.push_back('\r');
    out.push_back(c);
    lastWasCr_ = c == '\r';
  }
}

void FtpAsciiDecoder::Convert(std::string_view chunk, std::string& out) {
  if (lineEnd_ == FtpLocalLineEnd::CrLf) {
    out.append(chunk);
    return;
  }
  out.reserve(out.size() + chunk.size());
  for (char c : chunk) {
    if (pendingCr_) {
      pendingCr_ = false;
      if (c == '\n') {
        out.push_back('\n');
        continue;
      }
      out.push_back('\r');
    }
    if (c == '\r') {
      pendingCr_ = true;
    } else {
      out.push_back(c);
    }
  }
}

void FtpAsciiDecoder::Finish(std::string& out) {
  if (pendingCr_) out.push_back('\r');
  pendingCr_ = false;
}

}  // namespace pelmora
