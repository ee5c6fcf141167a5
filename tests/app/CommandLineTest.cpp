// The command line: every option the usage lines name is explained by --help and known to the
// parser, and bad values are refused with a reason.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

TEST(CommandLineTest, HelpExplainsEveryOptionOfTheUsage) {
  std::string usage = app::UsageText();
  std::string help = app::HelpText();
  std::regex option("--[a-z-]+");
  int options = 0;
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it) {
    ++options;
    EXPECT_NE(help.find("  " + it->str()), std::string::npos) << it->str() << " is not explained";
    // And the parser knows it: alone, an option is taken or asks for its value.
    app::Options o;
    std::string error;
    app::ParseCommandLine({it->str()}, o, error);
    EXPECT_EQ(error.find("unknown option"), std::string::npos) << it->str() << ": " << error;
  }
  EXPECT_GE(options, 15);
  for (const char* topic : {"F11", "F3", "Esc", "LANG"}) EXPECT_NE(help.find(topic), std::string::npos) << topic;
}

TEST(CommandLineTest, ReadsSizesAndRefusesBadValues) {
  app::Options o;
  std::string error;
  ASSERT_TRUE(app::ParseCommandLine({"--size", "1600x900", "--help", "--version"}, o, error)) << error;
  EXPECT_EQ(o.width, 1600);
  EXPECT_EQ(o.height, 900);
  EXPECT_TRUE(o.help);
  EXPECT_TRUE(o.version);
  for (auto bad : std::vector<std::vector<std::string>>{{"--size", "1600"}, {"--size", "10x10"}, {"--size"},
                                                        {"--dt", "0"}, {"--frames", "-1"}, {"--timings", "-2"},
                                                        {"--timings", "soon"}, {"--fly"}}) {
    app::Options fresh;
    error.clear();
    EXPECT_FALSE(app::ParseCommandLine(bad, fresh, error)) << bad[0];
    EXPECT_FALSE(error.empty()) << bad[0];
  }
}

// Numbers that no option can take are refused by name, never converted out of range.
TEST(CommandLineTest, RefusesNumbersTheOptionsCannotHold) {
  const std::vector<std::vector<std::string>> refused = {
      {"--seed", "1e30"}, {"--seed", "nan"}, {"--seed", "-1"},     {"--seed", "1.5"},
      {"--seed", "18446744073709551616"},    {"--dt", "nan"},       {"--dt", "inf"},
      {"--dt", "0"},      {"--dt", "1e-30"}, {"--dt", "2"},         {"--frames", "3e9"},
      {"--frames", "-1"}, {"--frames", "x"}, {"--size", "1e9x720"}, {"--size", "nanx720"},
      {"--size", "99999x720"},
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    app::Options o;
    std::string error;
    EXPECT_FALSE(app::ParseCommandLine(args, o, error));
    EXPECT_NE(error.find(args[0]), std::string::npos) << error;
  }
}

TEST(CommandLineTest, TakesTheWholeRangeOfEachNumber) {
  app::Options o;
  std::string error;
  ASSERT_TRUE(app::ParseCommandLine({"--seed", "18446744073709551615", "--frames", "3000000000", "--dt", "0.02",
                                "--size", "1600x900"},
                               o, error))
      << error;
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.frames, 3'000'000'000);
  EXPECT_FLOAT_EQ(o.dt, 0.02f);
  EXPECT_EQ(o.width, 1600);
  EXPECT_EQ(o.height, 900);
}

}  // namespace
