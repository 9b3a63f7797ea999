#include "terms/atom.h"

#include <deque>
#include <unordered_map>

namespace eng {
namespace {

struct AtomTable {
    // A deque keeps every stored string at a fixed address, so the map's
    // string_view keys stay valid as the table grows.
    std::deque<std::string> texts;
    std::unordered_map<std::string_view, uint32_t> index;

    AtomTable() {
        index.reserve(1 << 14);
        intern("");  // index 0: the default Atom
    }

    uint32_t intern(std::string_view text) {
        if (auto it = index.find(text); it != index.end()) return it->second;
        const auto id = static_cast<uint32_t>(texts.size());
        const std::string& stored = texts.emplace_back(text);
        index.emplace(stored, id);
        return id;
    }
};

AtomTable& table() {
    static AtomTable instance;
    return instance;
}

}  // namespace

Atom::Atom(std::string_view text) : index_(table().intern(text)) {}

const std::string& Atom::text() const { return table().texts[index_]; }

std::size_t interned_atom_count() { return table().texts.size(); }

namespace atoms {
const Atom empty{""};
const Atom nil{"[]"};
const Atom dot{"."};
const Atom curly{"{}"};
const Atom minus{"-"};
const Atom comma{","};
const Atom true_{"true"};
const Atom fail{"fail"};
const Atom error{"error"};
const Atom var_{"$VAR"};
}  // namespace atoms

}  // namespace eng
