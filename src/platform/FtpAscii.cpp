#include "platform/FtpAscii.h"

namespace pelmora {

void FtpAsciiEncoder::Convert(std::string_view chunk, std::string& out) {
  out.reserve(out.size() + chunk.size() + chunk.size() / 32);
  // Runs between line feeds are copied whole: a page goes through here for
  // every upload in ASCII mode, and byte by byte it costs more than sending it.
  while (!chunk.empty()) {
    const std::size_t lf = chunk.find('\n');
    if (lf == std::string_view::npos) {
      out.append(chunk);
      lastWasCr_ = chunk.back() == '\r';
      return;
    }
    const bool crBefore = lf > 0 ? chunk[lf - 1] == '\r' : lastWasCr_;
    out.append(chunk.data(), lf);
    if (!crBefore) out.push_back('\r');
    out.push_back('\n');
    lastWasCr_ = false;
    chunk.remove_prefix(lf + 1);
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
