#pragma once
// Line-end conversion for ASCII transfers. On the wire every line ends in
// CR LF. Uploads turn a bare LF into CR LF and leave CR LF as it is (so files
// with either line end arrive the same way); downloads turn CR LF into the
// chosen local line end. A lone CR is data and passes unchanged both ways.
// Both converters keep state, so a CR LF split across two chunks is handled.

#include <string>
#include <string_view>

namespace pelmora {

enum class FtpLocalLineEnd {
  Lf,    // Unix text files: CR LF from the server becomes LF
  CrLf,  // keep CR LF, as in the program's own page and INI files
};

class FtpAsciiEncoder {
 public:
  // Appends the wire form of chunk to out.
  void Convert(std::string_view chunk, std::string& out);

 private:
  bool lastWasCr_ = false;
};

class FtpAsciiDecoder {
 public:
  explicit FtpAsciiDecoder(FtpLocalLineEnd lineEnd) : lineEnd_(lineEnd) {}
  // Appends the local form of chunk to out; a trailing CR is held back until
  // the next chunk or Finish shows whether an LF follows.
  void Convert(std::string_view chunk, std::string& out);
  void Finish(std::string& out);

 private:
  FtpLocalLineEnd lineEnd_;
  bool pendingCr_ = false;
};

}  // namespace pelmora
