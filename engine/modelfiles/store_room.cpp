/*
 * Works out from the raw text, without parsing it into terms, whether a load fits the store and
 * may keep its identifiers. Two scans go line by line and look at how each record begins; the
 * identifier scan goes word by word through the whole text. Their results are then set against the
 * store's own counts and the identifiers it holds. The text is only read, and the string views
 * taken from it stay within the call.
 */
#include "modelfiles/store_room.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "frontend/messages.h"
#include "model/database.h"
#include "model/fresh_identifiers.h"
#include "model/identifiers.h"
#include "model/struct_db.h"

namespace eng {

namespace {

// Hands each line of the text to `visit` (its rest, from the line's start
// to the text's end) until `visit` returns true.
template <class Visit>
bool each_line(std::string_view text, Visit visit) {
    // A final newline yields no empty last line: for "a\nb\n" the visits start at 0 and 2, then
    // `at` is 4, the size, and the loop ends.
    for (std::size_t at = 0; at < text.size();) {
        if (visit(text.substr(at))) return true;
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return false;
}

}  // namespace

RecordCounts count_records(std::string_view text) {
    RecordCounts counts;
    each_line(text, [&](std::string_view line) {
        if (line.starts_with("node(")) ++counts.nodes;
        else if (line.starts_with("arc(")) ++counts.arcs;
        return false;
    });
    return counts;
}

bool names_an_arc_twice(std::string_view text) {
    std::unordered_set<std::string_view> ids;
    return each_line(text, [&](std::string_view line) {
        // The identifier runs from after "arc(" to the first comma or line end: in
        // "arc(arc12,node3" the comma is at 9, so 9 - 4 = 5 characters give "arc12". A failed
        // insert means a repeat and ends the scan.
        return line.starts_with("arc(") && !ids.insert(line.substr(4, line.find_first_of(",\n") - 4)).second;
    });
}

RecordCounts store_counts() {
    RecordCounts counts;
    const Term node = Term::var();
    bool ancestor = true;  // the root itself comes first: no node of a model
    descendent(Term(struct_db().root()), node, [&] {
        if (!ancestor) ++counts.nodes;
        ancestor = false;
        // Runs for the root too: the root is not counted as a node, but arcs leaving it are.
        if (node.deref().is_atom()) counts.arcs += structure::arcs_from(node.deref().as_atom()).size();
        return false;
    });
    return counts;
}

bool room_for_records(const RecordCounts& text) {
    const RecordCounts held = store_counts();
    const std::size_t nodes = held.nodes + text.nodes, arcs = held.arcs + text.arcs;
    // Reaching slot_count exactly still fits; one more of either kind is refused.
    if (nodes <= slot_count && arcs <= slot_count) return true;
    query(Term::compound("store_full", {Term::integer(static_cast<int64_t>(nodes)),
                                        Term::integer(static_cast<int64_t>(arcs))}),
          "warning", "top", Term::list({Term::atom("ok")}));
    return false;
}

bool names_held_identifier(std::string_view text, Atom except, const std::optional<Atom>& restarting) {
    std::vector<Atom> marked;
    const auto word_char = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A match has to start a word, so the "node5" inside "mynode5" is passed over.
        if (at > 0 && word_char(text[at - 1])) continue;
        const std::string_view rest = text.substr(at);
        const std::size_t prefix = rest.starts_with("node") ? 4 : rest.starts_with("arc") ? 3 : 0;
        if (prefix == 0) continue;
        std::size_t end = prefix;
        while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9') ++end;
        // Needs at least one digit and a word end after the digits: "node" and "node12x" both fall
        // out here.
        if (end == prefix || (end < rest.size() && word_char(rest[end]))) continue;
        const Atom id = Atom::from_internal(rest.substr(0, end));
        if (id != except && identifier_withheld(id)) marked.push_back(id);
        // Stops on the last digit, and the loop's own step moves past it: "node12" at 0 has end 6,
        // so `at` becomes 5, then 6.
        at += end - 1;
    }
    if (marked.empty()) return false;
    const std::optional<HeldIdentifiers> held = identifiers_held(restarting);
    // Without a list of held identifiers the answer is the cautious one, that a name is taken.
    if (!held) return true;
    const StructDb& db = struct_db();
    for (Atom id : marked)
        if (held->holds(id) || db.node_exists(id) || db.arc_exists(id)) return true;
    return false;
}

}  // namespace eng
