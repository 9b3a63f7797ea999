// Where the suite's files are: the source tree, reached through the link the
// build makes to it, and scratch folders of a test's own.  Both names hold
// an X, an é and a blank: a command line must take such a path as one
// word (an argument vector, or a Tcl list), never joined into a string.  Inside the engine a path is text in the internal encoding,
// where X opens an escape and é is an escape too; a path from here is UTF-8
// bytes, so a test hands it to the engine only through engine_path
// (helpers/engine_paths.h) or the front end's line protocol, which converts
// it.  Handed over raw, it names no file on any machine.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace eng::testing {

// A file or folder of the source tree, by its path from the tree's root.
inline std::filesystem::path source_path(std::string_view relative) {
    return std::filesystem::path(TEST_SOURCE_TREE) / relative;
}

// A new folder under the system's temporary folder, named for its purpose,
// removed with everything in it when the object goes.  Its name holds an
// X, a non-ASCII letter and a blank, as every path of the suite does;
// a plain one, for a program that cannot take a blank in a path, holds
// none of them, and lies under /tmp when the temporary folder's path has
// a blank.
class ScratchFolder {
public:
    enum Naming { suite, plain };
    explicit ScratchFolder(std::string_view purpose, Naming naming = suite) {
        std::filesystem::path base = std::filesystem::temp_directory_path();
        if (naming == plain && base.string().find(' ') != std::string::npos) base = "/tmp";
        std::string pattern = (base / (std::string(purpose) + (naming == plain ? "-XXXXXX" : " Xé-XXXXXX"))).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make the scratch folder " + pattern);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace eng::testing
