// What a shell command prints, for tests that run compilers, programs and
// scripts.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace eng::testing {

struct CommandRun {
    std::string out;  // its standard output
    int status = -1;  // its exit status; -1 when it did not exit
};

// Runs the command through the shell and waits for it.
inline CommandRun run_command(const std::string& command) {
    CommandRun r;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
        const int status = pclose(pipe);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return r;
}

// What the command prints, its error output included.
inline std::string output_of(const std::string& command) { return run_command(command + " 2>&1").out; }

}  // namespace eng::testing
