// The front end's pairings a goal's commands leave open: a progress box
// (OpenProgressBox without its CloseProgressBox), a group of drawing
// commands (StartGroup without its EndGroup, in each window) and the
// equation dialog (create_equation without destroy_equation).  An end
// sent with nothing open is a fault as well.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "helpers/in_process_session.h"

namespace eng::testing {

// One line for each pairing the commands, in the order sent, leave
// unbalanced; none where each opened is closed.
inline std::vector<std::string> pairings_left_open(const std::vector<std::string>& commands) {
    static const std::map<std::string, std::pair<std::string, bool>> pairs{
        // command: its pairing, and whether it opens one
        {"OpenProgressBox", {"a progress box", true}},
        {"CloseProgressBox", {"a progress box", false}},
        {"StartGroup", {"a group of drawing commands", true}},
        {"EndGroup", {"a group of drawing commands", false}},
        {"create_equation", {"the equation dialog", true}},
        {"destroy_equation", {"the equation dialog", false}},
    };
    std::map<std::string, int> open;  // by pairing and window
    std::vector<std::string> faults;
    for (const std::string& command : commands) {
        const std::vector<std::string> w = tcl_words(command);
        if (w.empty()) continue;
        const auto pairing = pairs.find(w[0]);
        if (pairing == pairs.end()) continue;
        const bool grouped = w[0] == "StartGroup" || w[0] == "EndGroup";
        const std::string which = pairing->second.first + (grouped && w.size() > 1 ? " in " + w[1] : "");
        int& count = open[which];
        if (pairing->second.second) {
            ++count;
        } else if (count == 0) {
            faults.push_back(w[0] + " with no " + pairing->second.first + " open");
        } else {
            --count;
        }
    }
    for (const auto& [which, count] : open)
        if (count > 0) faults.push_back(std::to_string(count) + " x " + which + " left open");
    return faults;
}

}  // namespace eng::testing
