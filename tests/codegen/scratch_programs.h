// Generated program texts put to the test: a scratch folder that lives as
// long as the test, files saved into it, and what a compiler, a program or
// tclsh prints when run on them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "helpers/command_output.h"
#include "helpers/test_paths.h"

namespace eng::testing {

class ScratchPrograms {
public:
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    // Saves text as the file name in the folder; its path.
    std::string saved(const std::string& name, const std::string& text) const {
        const std::string file = path(name);
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // What the command prints, its error output included.
    static std::string output_of(const Words& command) { return testing::output_of(command); }

private:
    const ScratchFolder folder_{"program-text"};
};

}  // namespace eng::testing
