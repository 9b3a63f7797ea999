// Paths that benchmarks hand the engine.  The system gives a path as UTF-8
// bytes; inside the engine a path is internal text, where X opens an escape
// (and a scratch folder's random letters may well hold one).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "text/internal_encoding.h"

namespace eng {

// The engine's text of a path of the system.
inline std::string engine_path(const std::string& path) {
    if (std::optional<std::string> text = all_utf8_to_ttfn(path)) return *text;
    throw std::invalid_argument("the path " + path + " is not UTF-8");
}

}  // namespace eng
