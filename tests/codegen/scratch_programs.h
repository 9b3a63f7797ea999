// Generated program texts put to the test: a scratch folder that lives as
// long as the test, files saved into it, and what a compiler, a program or
// tclsh prints when run on them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "helpers/command_output.h"

namespace eng::testing {

class ScratchPrograms {
public:
    ScratchPrograms() {
        char pattern[] = "/tmp/program_text_XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    ~ScratchPrograms() { std::filesystem::remove_all(folder_); }
    ScratchPrograms(const ScratchPrograms&) = delete;
    ScratchPrograms& operator=(const ScratchPrograms&) = delete;

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // Saves text as the file name in the folder; its path.
    std::string saved(const std::string& name, const std::string& text) const {
        const std::string file = path(name);
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // What command prints, its error output included.
    static std::string output_of(const std::string& command) { return testing::output_of(command); }

private:
    std::filesystem::path folder_;
};

}  // namespace eng::testing
