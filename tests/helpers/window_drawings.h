// What each window shows, followed from the commands the engine sends the
// front end as the front end keeps them: the items drawn (one for each
// drawing command, by the command's name, its coordinates and, for a
// caption, its text), each with the tags it was drawn under, the first of
// which is the element it draws.  The deleting, moving, rescaling,
// renaming and clearing commands apply to the items as the front end's
// canvas applies them; a window closed goes with its items.
//
// Two followings are compared element by element: the items of each
// element, whatever their order, by kind, coordinates and text (colours
// and drawing styles left out: a selection or a highlight colours a
// window's items without moving them).  The oracle for a window is what
// a redraw of it whole draws, made with room into a fresh follower: see
// in_process_session.h (InProcessSession::redrawn).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "helpers/memory_watch_state.h"

namespace eng::testing {

class WindowDrawings {
public:
    struct Item {
        std::string kind;               // the drawing command: PutRectangle, PutText, ...
        std::vector<double> coords;     // as drawn, in the window's present scale
        std::string text;               // a caption's
        std::vector<std::string> tags;  // the element first
        std::string key;                // the colour key it was drawn or last recoloured with
        std::string element() const { return tags.empty() ? "" : tags.front(); }
    };

    // One command line as the engine sends it (without send_tcl_cmd).
    void observe(const std::string& command) {
        const OutsideMemoryWatch outside;
        const std::vector<std::string> w = words(command);
        if (w.size() < 2) return;
        const std::string& name = w[0];
        const std::string& window = w[1];
        if (name == "MainWindowDraw" && w.size() > 2) {
            // The window is named by the engine; its canvas is the answer.
            windows_[w[2]];
            return;
        }
        if (name == "ZapWindow") {
            windows_.erase(window);
            return;
        }
        if (name == "ClearWindow") {
            windows_[window].items.clear();
            return;
        }
        if (name == "ChangeScale" && w.size() == 3) {
            Window& win = windows_[window];
            const double factor = number(w[2]);
            const double ratio = factor / win.scale;
            for (Item& i : win.items)
                for (double& c : i.coords) c *= ratio;
            win.scale = factor;
            return;
        }
        if (name == "ZoomBitsIn" && w.size() >= 6) {
            const double width = number(w[3]), dx = number(w[4]), dy = number(w[5]);
            for (std::size_t e = 6; e < w.size(); ++e)
                for_tagged(window, w[e], "", [&](Item& i) {
                    for (std::size_t c = 0; c < i.coords.size(); ++c)
                        i.coords[c] = i.coords[c] * width + (c % 2 == 0 ? dx : dy);
                });
            return;
        }
        if ((name == "MoveObj" || name == "MoveText" || name == "MoveBowtie") && w.size() == 4) {
            const std::vector<double> d = numbers(w[3]);
            if (d.size() != 2) return;
            const std::string kinds = name == "MoveText" ? "PutText" : name == "MoveBowtie" ? "PutBowTie" : "";
            for_tagged(window, w[2], kinds, [&](Item& i) { shift(i, d[0], d[1]); });
            return;
        }
        if (name == "MoveLine" && w.size() == 4) {
            const std::vector<double> to = numbers(w[3]);
            for_tagged(window, w[2], "PutFatArrow PutThinArrow PutRelation", [&](Item& i) { i.coords = to; });
            return;
        }
        if (name == "ChangeObjectTitle" && w.size() == 4) {
            for_tagged(window, w[2], "PutText", [&](Item& i) { i.text = w[3]; });
            return;
        }
        // Every item carrying the tag takes the key, as on a canvas.
        if (name == "ColorSymbol" && w.size() == 6) {
            for_tagged(window, w[2], "", [&](Item& i) { i.key = w[5]; });
            return;
        }
        if (name == "TransCnvNames" && w.size() == 4) {
            for_tagged(window, w[2], "", [&](Item& i) {
                for (std::string& t : i.tags)
                    if (t == w[2]) t = w[3];
            });
            return;
        }
        if (name.rfind("Put", 0) == 0) {
            put(w);
            return;
        }
        // The canvas's own item commands, sent to the window by its name.
        if (windows_.count(name) && w.size() >= 2) item_command(name, {w.begin() + 1, w.end()});
    }

    // The windows followed, and the items of one.
    std::set<std::string> windows() const {
        std::set<std::string> names;
        for (const auto& [name, window] : windows_) names.insert(name);
        return names;
    }
    bool has(const std::string& window) const { return windows_.count(window) > 0; }
    const std::vector<Item>& items(const std::string& window) const {
        static const std::vector<Item> none;
        const auto it = windows_.find(window);
        return it == windows_.end() ? none : it->second.items;
    }
    double scale(const std::string& window) const {
        const auto it = windows_.find(window);
        return it == windows_.end() ? 1.0 : it->second.scale;
    }
    // The colour keys the items of each element a window draws carry.
    std::map<std::string, std::set<std::string>> keys(const std::string& window) const {
        std::map<std::string, std::set<std::string>> found;
        for (const Item& i : items(window)) found[i.element()].insert(i.key);
        return found;
    }
    // The elements a window draws something of.
    std::set<std::string> elements(const std::string& window) const {
        std::set<std::string> found;
        for (const Item& i : items(window)) found.insert(i.element());
        return found;
    }
    // A window followed from here on as if it showed `scale` (a fresh
    // follower given a window's redraw takes the window's scale first).
    void open(const std::string& window, double scale = 1.0) { windows_[window].scale = scale; }
    void forget() { windows_.clear(); }

    // What `window` here draws otherwise than `window` in `expected`, one
    // line a difference: per element, the items one has and the other
    // lacks.  Empty when they draw the same.
    std::vector<std::string> differences(const std::string& window, const WindowDrawings& expected) const {
        return differences(window, expected, window);
    }
    std::vector<std::string> differences(const std::string& window, const WindowDrawings& expected,
                                         const std::string& expected_window) const {
        const OutsideMemoryWatch outside;
        std::vector<std::string> lines;
        if (!has(window)) lines.push_back(window + " is not open");
        if (!expected.has(expected_window)) lines.push_back(expected_window + " is not open in what is expected");
        const auto drawn = by_element(items(window)), wanted = by_element(expected.items(expected_window));
        std::set<std::string> all;
        for (const auto& [e, i] : drawn) all.insert(e);
        for (const auto& [e, i] : wanted) all.insert(e);
        for (const std::string& e : all) {
            std::multiset<std::string> have = drawn.count(e) ? drawn.at(e) : std::multiset<std::string>{};
            std::multiset<std::string> want = wanted.count(e) ? wanted.at(e) : std::multiset<std::string>{};
            if (have == want) continue;
            if (have.empty()) {
                lines.push_back(window + ": " + e + " is not drawn (wanted " + joined(want) + ")");
            } else if (want.empty()) {
                lines.push_back(window + ": " + e + " is drawn but not in the model: " + joined(have));
            } else {
                lines.push_back(window + ": " + e + " drawn as " + joined(have) + ", wanted " + joined(want));
            }
        }
        return lines;
    }

    // One item as text, for comparing and for messages: kind, coordinates
    // (rounded to a hundredth) and text.
    static std::string describe(const Item& i) {
        std::string out = i.kind + " {";
        for (std::size_t c = 0; c < i.coords.size(); ++c) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%s%g", c ? " " : "", std::round(i.coords[c] * 100) / 100 + 0.0);
            out += buffer;
        }
        out += "}";
        if (!i.text.empty()) out += " " + i.text;
        return out;
    }

    // The words of a Tcl command as a front end reads them: braced words
    // whole, quoted words without their quotes, a backslash taking the
    // character after it as it stands.
    static std::vector<std::string> words(const std::string& command) {
        std::vector<std::string> out;
        std::size_t i = 0;
        while (i < command.size()) {
            while (i < command.size() && (command[i] == ' ' || command[i] == '\t')) ++i;
            if (i == command.size()) break;
            std::string word;
            if (command[i] == '{') {
                int depth = 0;
                for (; i < command.size(); ++i) {
                    if (command[i] == '\\' && i + 1 < command.size()) {
                        word += command[i];
                        word += command[++i];
                        continue;
                    }
                    if (command[i] == '{' && depth++ == 0) continue;
                    if (command[i] == '}' && --depth == 0) break;
                    word += command[i];
                }
                ++i;
            } else {
                const bool quoted = command[i] == '"';
                if (quoted) ++i;
                for (; i < command.size(); ++i) {
                    if (quoted ? command[i] == '"' : command[i] == ' ') break;
                    if (command[i] == '\\' && i + 1 < command.size()) ++i;
                    word += command[i];
                }
                if (quoted) ++i;
            }
            out.push_back(word);
        }
        return out;
    }

private:
    struct Window {
        std::vector<Item> items;
        double scale = 1.0;
    };

    static double number(const std::string& text) {
        try {
            return std::stod(text);
        } catch (...) {
            return 0;
        }
    }
    static std::vector<double> numbers(const std::string& list) {
        std::vector<double> out;
        for (const std::string& w : words(list)) out.push_back(number(w));
        return out;
    }
    static void shift(Item& i, double dx, double dy) {
        for (std::size_t c = 0; c < i.coords.size(); ++c) i.coords[c] += c % 2 == 0 ? dx : dy;
    }
    static std::string joined(const std::multiset<std::string>& items) {
        std::string out;
        for (const std::string& i : items) out += (out.empty() ? "" : ", ") + i;
        return out;
    }
    static std::map<std::string, std::multiset<std::string>> by_element(const std::vector<Item>& items) {
        std::map<std::string, std::multiset<std::string>> out;
        for (const Item& i : items) out[i.element()].insert(describe(i));
        return out;
    }

    // Applies `change` to the items of a window that carry `tag` (all of
    // them for the tag `all`), of the given kinds only when any are named.
    template <class Change>
    void for_tagged(const std::string& window, const std::string& tag, const std::string& kinds, Change change) {
        const auto it = windows_.find(window);
        if (it == windows_.end()) return;
        const std::vector<std::string> only = words(kinds);
        for (Item& i : it->second.items) {
            if (!only.empty() && std::find(only.begin(), only.end(), i.kind) == only.end()) continue;
            if (tag == "all" || std::find(i.tags.begin(), i.tags.end(), tag) != i.tags.end()) change(i);
        }
    }

    // The drawing commands: their coordinates are the four words after the
    // window for a box, the word after it for a line or a caption's point;
    // their tags the last word, or a caption's fourth; the colour key the
    // word before the last.
    void put(const std::vector<std::string>& w) {
        Item item{w[0], {}, {}, {}, w[w.size() - 2]};
        static const std::set<std::string> lines{"PutFatArrow", "PutThinArrow", "PutRelation"};
        if (w[0] == "PutText") {
            if (w.size() < 9) return;
            item.coords = numbers(w[2]);
            item.tags = words(w[4]);
            item.text = w[8];
        } else if (lines.count(w[0])) {
            if (w.size() < 4) return;
            item.coords = numbers(w[2]);
            item.tags = words(w.back());
        } else {
            if (w.size() < 7) return;
            for (int c = 2; c < 6; ++c) item.coords.push_back(number(w[c]));
            item.tags = words(w.back());
        }
        windows_[w[1]].items.push_back(std::move(item));
    }

    // `W delete Tag`, `W addtag New withtag Tag`, `W dtag Tag ?Old?`,
    // `W move Tag Dx Dy`, `W scale Tag X Y Sx Sy`.
    void item_command(const std::string& window, const std::vector<std::string>& flat) {
        Window& win = windows_[window];
        const std::string& sub = flat[0];
        const auto tagged = [](const Item& i, const std::string& tag) {
            return tag == "all" || std::find(i.tags.begin(), i.tags.end(), tag) != i.tags.end();
        };
        if (sub == "delete") {
            for (std::size_t t = 1; t < flat.size(); ++t)
                std::erase_if(win.items, [&](const Item& i) { return tagged(i, flat[t]); });
        } else if (sub == "addtag" && flat.size() == 4 && flat[2] == "withtag") {
            for (Item& i : win.items)
                if (tagged(i, flat[3]) && std::find(i.tags.begin(), i.tags.end(), flat[1]) == i.tags.end())
                    i.tags.push_back(flat[1]);
        } else if (sub == "dtag" && flat.size() >= 2) {
            const std::string& gone = flat.size() > 2 ? flat[2] : flat[1];
            for (Item& i : win.items)
                if (tagged(i, flat[1])) std::erase(i.tags, gone);
        } else if (sub == "move" && flat.size() == 4) {
            for (Item& i : win.items)
                if (tagged(i, flat[1])) shift(i, number(flat[2]), number(flat[3]));
        } else if (sub == "scale" && flat.size() == 6) {
            const double x = number(flat[2]), y = number(flat[3]), sx = number(flat[4]), sy = number(flat[5]);
            for (Item& i : win.items)
                if (tagged(i, flat[1]))
                    for (std::size_t c = 0; c < i.coords.size(); ++c)
                        i.coords[c] = c % 2 == 0 ? x + (i.coords[c] - x) * sx : y + (i.coords[c] - y) * sy;
        }
    }

    std::map<std::string, Window> windows_;
};

}  // namespace eng::testing
