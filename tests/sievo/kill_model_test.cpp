// c_killmodel: ends a process by SIGTERM, and never signals a process
// group or every process.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "sievo_interp.h"

extern char** environ;

namespace sievo_test {
namespace {

TEST(SievoKillModel, EndsARunningProcessBySignal15) {
  pid_t child = 0;
  char sleep_command[] = "sleep";
  char seconds[] = "60";
  char* argv[] = {sleep_command, seconds, nullptr};
  ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);

  Interpreter interp;
  const Outcome outcome = interp.eval("c_killmodel " + std::to_string(child));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(outcome.ok());
  EXPECT_NE(outcome.text(), "0");
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), 15);
}

TEST(SievoKillModel, AnUnusedIdentifierGivesZero) {
  Interpreter interp;
  const Outcome outcome = interp.eval("c_killmodel 2147483647");
  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.text(), "0");
}

TEST(SievoKillModel, AnIdentifierThatIsNoIntegerGivesTclsError) {
  Interpreter interp;
  const Outcome outcome = interp.eval("c_killmodel abc");
  EXPECT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.text(), "expected integer but got \"abc\"");
}

// To kill() these name the caller's process group and a process group; a
// child alone in its own group tries them, so a fault ends only the child.
TEST(SievoKillModel, IdentifiersOfZeroAndBelowAreRefused) {
  Interpreter interp;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setpgid(0, 0);
    const std::string own_group = "-" + std::to_string(getpgrp());
    const bool refused = interp.eval("c_killmodel 0").text() == "0" &&
                         interp.eval("c_killmodel " + own_group).text() == "0";
    _exit(refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace sievo_test
