// What a script that sweeps over memory margins prints: one line for each
// margin, "  MARGIN UNIT: OUTCOME", among the others.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace eng::testing {

struct SweptMargins {
    std::string margins;                   // as the script swept them, joined by blanks
    std::vector<std::string> outcomes;     // what each margin's line tells, in order
    std::vector<std::string> lines;        // the lines themselves, for messages
};

// The margin lines of `out`, whose unit is `unit` ("MB", "kB").
inline SweptMargins swept_margins(const std::string& out, const std::string& unit) {
    SweptMargins swept;
    const std::string mark = " " + unit + ": ";
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(mark);
        if (line.rfind("  ", 0) != 0 || at == std::string::npos) continue;
        swept.margins += (swept.margins.empty() ? "" : " ") + line.substr(2, at - 2);
        swept.outcomes.push_back(line.substr(at + mark.size()));
        swept.lines.push_back(line);
    }
    return swept;
}

}  // namespace eng::testing
