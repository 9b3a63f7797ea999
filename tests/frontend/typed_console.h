// The console front end (what `make run` starts) with a test typing into
// it line by line, as a person at a terminal does, and reading what it
// shows before each next line: the test can look at the files the session
// writes while it runs.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "helpers/command_output.h"

namespace eng::testing {

class TypedConsole {
public:
    // Starts the console on the engine of this build, with the front end's
    // folders made below `tmpdir` (as TMPDIR) and `folder` as its working
    // folder; reads what it shows until the engine is idle.
    TypedConsole(const std::filesystem::path& tmpdir, const std::filesystem::path& folder) {
        const std::string engine = ENGINE_PATH;
        int to_console[2], from_console[2];
        if (::pipe2(to_console, O_CLOEXEC) != 0 || ::pipe2(from_console, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipes for the console";
            return;
        }
        CommandOptions options;
        options.folder = folder;
        options.setting = {{"TMPDIR", tmpdir.string()}};
        std::fflush(nullptr);
        child_ = ::fork();
        if (child_ == 0)
            command_detail::start_child({"sh", RUN_CONSOLE, engine.substr(0, engine.rfind("/bin/"))}, options,
                                        from_console[1], to_console[0]);
        ::close(to_console[0]);
        ::close(from_console[1]);
        input_ = to_console[1];
        output_ = from_console[0];
        shown_ = until_waiting();
    }
    ~TypedConsole() {
        if (child_ > 0) finish();
    }
    TypedConsole(const TypedConsole&) = delete;
    TypedConsole& operator=(const TypedConsole&) = delete;

    // Types one line; gives back what the console shows until it waits
    // again: up to the engine's answer to a goal, or up to a question.
    std::string type(const std::string& line) {
        const std::string typed = line + "\n";
        if (input_ < 0 || ::write(input_, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
            ADD_FAILURE() << "the console took no input: " << line;
        const std::string shown = until_waiting();
        shown_ += shown;
        return shown;
    }

    // Ends the input, as the person's end of file does, and waits for the
    // console to end; its exit status.
    int finish() {
        ::close(input_);
        input_ = -1;
        for (std::string line; read_line(line);) shown_ += line + "\n";
        ::close(output_);
        int status = 0;
        while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Everything the console has shown.
    const std::string& shown() const { return shown_; }

private:
    // The engine's answer to a goal: a line from the engine that is no
    // command, nor the empty line and `ready` of the start.
    static bool is_answer(const std::string& line) {
        return line.starts_with("> ") && !line.starts_with("> send_tcl_cmd ") && line != "> " && line != "> ready";
    }

    // The console waits for a line when it shows a question, or when the
    // engine has answered every goal sent (those sent while a command was
    // pending too) and is idle again: its first `exit`, at the end of the
    // start, answers no goal.
    std::string until_waiting() {
        std::string shown;
        for (std::string line; read_line(line);) {
            shown += line + "\n";
            if (line.starts_with("< call:")) ++goals_;
            if (is_answer(line)) ++answers_;
            if (line.starts_with("? ") || (is_answer(line) && answers_ == goals_ + 1)) break;
        }
        return shown;
    }

    // The next line shown; false at the end of the output, or when nothing
    // comes for a minute (then the console is killed, and the test fails).
    bool read_line(std::string& line) {
        for (;;) {
            if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
                line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return true;
            }
            pollfd ready{output_, POLLIN, 0};
            const int polled = ::poll(&ready, 1, 60'000);
            if (polled < 0 && errno == EINTR) continue;
            if (polled == 0) {
                ADD_FAILURE() << "the console showed nothing for a minute after:\n" << shown_ << pending_;
                ::kill(child_, SIGKILL);
                return false;
            }
            char buffer[4096];
            const ssize_t n = ::read(output_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            pending_.append(buffer, static_cast<std::size_t>(n));
        }
    }

    pid_t child_ = -1;
    int input_ = -1, output_ = -1;
    std::string pending_, shown_;
    int goals_ = 0, answers_ = 0;
};

}  // namespace eng::testing
