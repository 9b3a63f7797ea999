// Paths handed to the engine in process.  The operating system and the
// build give a path as UTF-8 bytes; the engine takes it as internal text
// (paths are converted back to UTF-8 where the engine opens a file).
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "helpers/test_paths.h"
#include "text/internal_encoding.h"

namespace eng::testing {

// The engine's text of a path of the operating system.
inline std::string engine_path(const std::filesystem::path& path) {
    const std::optional<std::string> text = all_utf8_to_ttfn(path.native());
    if (!text) throw std::invalid_argument("the path " + path.native() + " is not UTF-8");
    return *text;
}

}  // namespace eng::testing
