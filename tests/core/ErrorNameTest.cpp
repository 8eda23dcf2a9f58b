/*
 * Tests for ErrorTypeName, which gives the text after "Fehlertyp:" in error entries. Each of the
 * program's own error classes must return its declared name, and the standard library errors must
 * return their standard names. A class derived straight from std::exception with no name of its
 * own gets "exception".
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "formats/KvIniFile.h"
#include "formats/TextHelpers.h"
#include "formats/XMLError.h"
#include "log/DialogFlags.h"
#include "platform/ErrorName.h"
#include "platform/FtpError.h"
#include "platform/Regex.h"
#include "platform/SecretStore.h"
#include "project/ProjectStore.h"

namespace pelmora {
namespace {

// "Fehlertyp" names each of the program's errors by its declared name, and
// the standard library's by their standard names, whatever the compiler calls
// the classes.
TEST(ErrorTypeName, EachErrorClassNamesItself) {
  EXPECT_EQ(ErrorTypeName(EXMLError("x")), "EXMLError");
  EXPECT_EQ(ErrorTypeName(EXMLConvertError("x")), "EXMLConvertError");
  EXPECT_EQ(ErrorTypeName(EConvertError("x")), "EConvertError");
  EXPECT_EQ(ErrorTypeName(EIniFileError("x")), "EIniFileError");
  EXPECT_EQ(ErrorTypeName(EDsaStorageError("x")), "EDsaStorageError");
  EXPECT_EQ(ErrorTypeName(EProjectError("x")), "EProjectError");
  EXPECT_EQ(ErrorTypeName(EProjectNameError("x")), "EProjectNameError");
  // FtpError takes a kind as well as the text, but the name does not depend on the kind.
  EXPECT_EQ(ErrorTypeName(FtpError(FtpErrorKind::Local, "x")), "FtpError");
  EXPECT_EQ(ErrorTypeName(RegexError("x")), "RegexError");
  EXPECT_EQ(ErrorTypeName(SecretStoreError("x")), "SecretStoreError");
}

TEST(ErrorTypeName, StandardErrorsKeepTheirStandardNames) {
  EXPECT_EQ(ErrorTypeName(std::runtime_error("x")), "runtime_error");
  EXPECT_EQ(ErrorTypeName(std::out_of_range("x")), "out_of_range");
  EXPECT_EQ(ErrorTypeName(std::invalid_argument("x")), "invalid_argument");
  EXPECT_EQ(ErrorTypeName(std::bad_alloc()), "bad_alloc");
  EXPECT_EQ(ErrorTypeName(std::system_error(std::make_error_code(std::errc::io_error))), "system_error");
  // filesystem_error derives from system_error, yet it must report its own name and not its
  // base's.
  EXPECT_EQ(ErrorTypeName(std::filesystem::filesystem_error("x", std::make_error_code(std::errc::io_error))),
            "filesystem_error");
  // Unnamed adds no name of its own, so the name comes from its std::exception base.
  struct Unnamed : std::exception {};
  EXPECT_EQ(ErrorTypeName(Unnamed()), "exception");
}

}  // namespace
}  // namespace pelmora
