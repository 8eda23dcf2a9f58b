#include "platform/LockFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>

namespace pelmora {
namespace {

namespace fs = std::filesystem;

class LockFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pelmora-lock-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    path_ = dir_ / "sub" / "Quarnel.lock";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  fs::path path_;
};

TEST_F(LockFileTest, SecondHolderSeesTheFirstUntilItIsReleased) {
  std::optional<LockFile> first(std::in_place, path_);
  ASSERT_TRUE(first->Held()) << first->Error();
  EXPECT_FALSE(first->OtherHolderExists());

  LockFile second(path_);
  EXPECT_FALSE(second.Held());
  EXPECT_TRUE(second.OtherHolderExists());
  EXPECT_TRUE(second.Error().empty());

  LockFile moved(std::move(*first));
  first.reset();  // the moved-from object must not release the lock
  EXPECT_TRUE(moved.Held());
  EXPECT_TRUE(LockFile(path_).OtherHolderExists());
}

TEST_F(LockFileTest, AnotherProcessSeesTheHolderAndACrashFreesTheLock) {
  LockFile mine(path_);
  ASSERT_TRUE(mine.Held());
  const pid_t child = ::fork();
  if (child == 0) ::_exit(LockFile(path_).OtherHolderExists() ? 0 : 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  fs::remove_all(dir_);
  const pid_t holder = ::fork();
  if (holder == 0) {
    LockFile held(path_);
    ::_exit(held.Held() ? 0 : 1);  // ends without any clean-up
  }
  ::waitpid(holder, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(LockFile(path_).Held());
}

TEST_F(LockFileTest, UnwritableLocationIsAnErrorNotAnotherHolder) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "file") << "";
  LockFile lock(dir_ / "file" / "x.lock");
  EXPECT_FALSE(lock.Held());
  EXPECT_FALSE(lock.OtherHolderExists());
  EXPECT_FALSE(lock.Error().empty());
}

}  // namespace
}  // namespace pelmora
