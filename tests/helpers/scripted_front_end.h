// An in-process front end for command wrapper tests: the engine's protocol
// streams read the scripted reply lines and write into memory, so a test
// can see every command text that a wrapper sent.  Once the script runs
// out every further command is answered with an error, so a test that
// sends more than it scripted fails loudly instead of ending the process.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "text/operators.h"
#include "frontend/protocol.h"
#include "text/text_relations.h"

namespace eng::testing {

class ScriptedFrontEnd {
public:
    // Each reply is a whole protocol line ("result:x", "error:boom").
    explicit ScriptedFrontEnd(const std::vector<std::string>& replies = {}) {
        for (const std::string& r : replies) script_ += r + "\n";
        for (int i = 0; i < 16; ++i) script_ += "error:no scripted reply\n";
        in_ = fmemopen(script_.data(), script_.size(), "r");
        out_ = open_memstream(&buffer_, &size_);
        set_protocol_streams(in_, out_);
    }
    ~ScriptedFrontEnd() {
        set_protocol_streams(stdin, stdout);
        std::fclose(in_);
        std::fclose(out_);
        std::free(buffer_);
    }
    ScriptedFrontEnd(const ScriptedFrontEnd&) = delete;
    ScriptedFrontEnd& operator=(const ScriptedFrontEnd&) = delete;

    // n empty results.
    static std::vector<std::string> results(std::size_t n) { return std::vector<std::string>(n, "result:"); }

    // The command texts sent so far, in order.
    std::vector<std::string> commands() {
        std::fflush(out_);
        std::vector<std::string> sent;
        const std::string all(buffer_, size_);
        const std::string prefix = "send_tcl_cmd ";
        std::size_t start = 0;
        while (start < all.size()) {
            std::size_t end = all.find('\n', start);
            if (end == std::string::npos) end = all.size();
            const std::string line = all.substr(start, end - start);
            if (line.rfind(prefix, 0) == 0) sent.push_back(line.substr(prefix.size()));
            start = end + 1;
        }
        return sent;
    }

private:
    std::string script_;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
};

// A term from its text, under the engine's operators.
inline Term T(const std::string& text) {
    static const bool ready = (set_up_initial_state(), true);
    (void)ready;
    return sys_read_from_chars(text + " .").term;
}

// One wrapper call that must succeed and send exactly one command text.
struct SendCase {
    const char* what;
    std::function<bool()> send;
    const char* command;
};

inline void expect_sends(const SendCase& c) {
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(1));
    EXPECT_TRUE(c.send()) << c.what;
    EXPECT_EQ(fe.commands(), std::vector<std::string>{c.command}) << c.what;
}

}  // namespace eng::testing
