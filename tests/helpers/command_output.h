// What a program prints, for tests that run compilers, programs and
// scripts.  A command is an argument vector, one word per argument, and is
// started without a shell: a path with a blank, a quote or a dollar in it
// stays one argument.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace eng::testing {

using Words = std::vector<std::string>;

struct CommandRun {
    std::string out;  // its standard output
    int status = -1;  // its exit status; -1 when it did not exit
};

// Where the program's error output goes.
enum class Errors { kept, merged, dropped, to_file };

struct CommandOptions {
    Errors errors = Errors::kept;
    std::filesystem::path errors_file;                          // for Errors::to_file
    std::filesystem::path folder;                               // its working folder, when given
    std::vector<std::pair<std::string, std::string>> setting;  // environment variables set for it
    std::string input;                                          // its standard input
};

// Options that only say where the error output goes.
inline CommandOptions with_errors(Errors errors) {
    CommandOptions options;
    options.errors = errors;
    return options;
}

namespace command_detail {

// In the child: the standard streams as the options ask, then the program.
[[noreturn]] inline void start_child(const Words& argv, const CommandOptions& options, int out, int in) {
    ::dup2(in, 0);
    ::dup2(out, 1);
    switch (options.errors) {
    case Errors::kept: break;
    case Errors::merged: ::dup2(out, 2); break;
    case Errors::dropped: ::dup2(::open("/dev/null", O_WRONLY), 2); break;
    case Errors::to_file: ::dup2(::open(options.errors_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2); break;
    }
    if (!options.folder.empty() && ::chdir(options.folder.c_str()) != 0) ::_exit(126);
    for (const auto& [name, value] : options.setting) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

}  // namespace command_detail

// Runs the program argv[0] (searched on PATH) with the other words as its
// arguments and waits for it.
inline CommandRun run_command(const Words& argv, const CommandOptions& options = {}) {
    CommandRun r;
    if (argv.empty()) return r;
    std::FILE* input = std::tmpfile();
    if (!input) return r;
    std::fwrite(options.input.data(), 1, options.input.size(), input);
    std::fflush(input);
    std::rewind(input);
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) {
        std::fclose(input);
        return r;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        command_detail::start_child(argv, options, pipe_ends[1], ::fileno(input));
    }
    ::close(pipe_ends[1]);
    std::fclose(input);
    if (child < 0) {
        ::close(pipe_ends[0]);
        return r;
    }
    char buf[4096];
    for (ssize_t n; (n = ::read(pipe_ends[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        r.out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(pipe_ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// What the program prints, its error output included.
inline std::string output_of(const Words& argv) { return run_command(argv, with_errors(Errors::merged)).out; }

}  // namespace eng::testing
