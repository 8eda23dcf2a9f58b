/*
 * Tests the chained Arguments parser. Each builder call binds a positional, flag, option or one-of
 * group to a caller variable, and Parse fills those variables from the word list. Parse returns a
 * problem text when the words do not fit, or nothing on success.
 */
#include "cli/Arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pelmora::cli {
namespace {

// The arguments of a command like remove-server and copy-out together.
struct Parsed {
  std::string name;
  std::optional<std::string> target;
  bool flag = false;
  std::optional<std::uint64_t> seed;
  std::optional<std::size_t> choice;
  std::optional<std::string> problem;
};

// Every registration stores a pointer into parsed, so the parsed object must outlive the Parse
// call.
Parsed ParseAll(const std::vector<std::string>& args) {
  Parsed parsed;
  parsed.problem = Arguments()
                       .Required("project NAME", &parsed.name)
                       .Optional("DIR", &parsed.target)
                       .Flag("--verify", &parsed.flag)
                       .Option("--seed", "N", &parsed.seed)
                       .OneOf({"--all", "--doorway"}, &parsed.choice)
                       .Parse(args);
  return parsed;
}

TEST(ArgumentsTest, OptionsStandAnywhereAndDoubleDashEndsThem) {
  // Options may come before, between or after the positionals; --doorway is index 1 of its OneOf
  // list.
  Parsed parsed = ParseAll({"--seed", "7", "p", "--verify", "out", "--doorway"});
  EXPECT_FALSE(parsed.problem) << *parsed.problem;
  EXPECT_EQ(parsed.name, "p");
  EXPECT_EQ(parsed.target, "out");
  EXPECT_TRUE(parsed.flag);
  EXPECT_EQ(parsed.seed, 7u);
  EXPECT_EQ(parsed.choice, 1u);

  // The "--seed=12" form is accepted, and after "--" words starting with dashes are positionals.
  parsed = ParseAll({"--seed=12", "--", "-p", "--verify"});
  EXPECT_FALSE(parsed.problem) << *parsed.problem;
  EXPECT_EQ(parsed.name, "-p");
  EXPECT_EQ(parsed.target, "--verify");
  EXPECT_FALSE(parsed.flag);
  EXPECT_EQ(parsed.seed, 12u);
}

TEST(ArgumentsTest, RefusesWhatDoesNotFit) {
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  // Each problem names the option and quotes the offending word; a negative, empty or partly
  // numeric seed is refused.
  for (const Case& c : std::vector<Case>{
           {{}, "missing project NAME"},
           {{"p", "dir", "more"}, "unexpected argument \"more\""},
           {{"p", "--frob"}, "unexpected argument \"--frob\""},
           {{"p", "--seed"}, "--seed needs N"},
           {{"p", "--seed", "-3"}, "--seed needs a number N, not \"-3\""},
           {{"p", "--seed="}, "--seed needs a number N, not \"\""},
           {{"p", "--seed", "7x"}, "--seed needs a number N, not \"7x\""},
           {{"p", "--verify=yes"}, "--verify takes no value"},
           {{"p", "--all", "--doorway"}, "give only one of --all, --doorway"},
       }) {
    EXPECT_EQ(ParseAll(c.args).problem, c.problem) << testing::PrintToString(c.args);
  }
  // The same choice twice is no conflict.
  EXPECT_FALSE(ParseAll({"p", "--all", "--all"}).problem);
}

TEST(ArgumentsTest, RestTakesEveryFurtherWordAndCountsItsMinimum) {
  std::string name;
  std::vector<std::string> changes;
  // Rest takes every word after the positionals and requires at least one.
  const Arguments arguments = Arguments().Required("project NAME", &name).Rest("PATH=VALUE", &changes, 1);
  EXPECT_EQ(arguments.Parse({"p"}), "missing PATH=VALUE");
  // Clearing first means the check below sees only what the second parse collected.
  changes.clear();
  EXPECT_FALSE(arguments.Parse({"p", "a=1", "b=2"}));
  EXPECT_EQ(changes, (std::vector<std::string>{"a=1", "b=2"}));
}

}  // namespace
}  // namespace pelmora::cli
