/*
 * Answers which sorts a component class or a model element has, from a table built on first use
 * and constant afterwards. A term query binds an answer and calls its continuation: true ends the
 * search, false asks for the next answer. The overloads without a continuation pass one that
 * accepts at once, so they stop at the first answer. Questions about an element first read its
 * kind from the store, then look that kind up in the table.
 */
#include "class_catalogue.h"

#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "terms/unify.h"
#include "database.h"
#include "link_vocabulary.h"
#include "node_vocabulary.h"
#include "vocabulary_terms.h"

namespace eng {

using vocabulary::atom_of;

namespace {

struct Row {
    Atom cls;
    std::vector<Atom> sorts;
};

struct Catalogue {
    std::vector<Row> rows;
    std::vector<Atom> primitives;
    // Holds positions in `rows`, not pointers, so entries stay right while `rows` grows and
    // reallocates during construction.
    std::unordered_map<Atom, std::size_t> row_of;
    std::unordered_map<Atom, std::vector<Atom>> classes_of_sort;  // each in table order

    // The order of these calls is the order of answers: it fixes `rows` and, through `add`, the
    // class list of each sort. Moving a row therefore changes which answer the one-answer
    // overloads return.
    Catalogue() {
        add("variable", {"regular_box", "box", "has_function", "can_be_input", "can_be_ghost"});
        add("event", {"regular_box", "box", "has_function", "can_be_input", "discrete", "can_be_ghost"});
        add("function", {"regular_box", "box"});
        add("compartment", {"rectangle", "elongated_box", "box", "has_function", "can_be_input", "init_eval", "level",
                            "can_be_ghost"});
        add("state", {"rectangle", "tall_box", "box", "has_function", "can_be_input", "init_eval", "continuous",
                      "can_be_ghost"});
        add("submodel", {"rounded_rect", "elongated_box", "box"});
        add("flow", {"line", "has_function", "has_bowtie", "rate", "transfer"});
        add("squirt", {"line", "has_function", "has_bowtie", "discrete", "transfer"});
        add("influence", {"line", "curved", "captionless"});
        add("relation", {"line", "curved"});
        add("cloud", {"cloud", "regular_box", "box", "captionless", "no_properties", "can_be_ghost"});
        add("text", {"box", "no_properties"});
        add("alarm", {"regular_box", "box", "rectangle", "channel", "has_function", "boolean_value"});
        add("condition", {"regular_box", "box", "rectangle", "channel", "has_function", "cond_value"});
        add("creation", {"regular_box", "box", "rectangle", "channel", "has_function", "init_eval", "level",
                         "value_outside", "pop_only"});
        add("immigration",
            {"regular_box", "box", "rectangle", "channel", "has_function", "level", "value_outside", "pop_only"});
        add("reproduction", {"regular_box", "box", "rectangle", "channel", "has_function", "level", "pop_only"});
        add("loss", {"regular_box", "box", "rectangle", "channel", "has_function", "pop_only"});
        // Kept apart from the rows because its order differs: compartment leads here, while
        // variable leads the table. A new class that is to count as primitive needs an entry here
        // as well as a row.
        for (const char* c :
             {"compartment", "state", "function", "variable", "event", "cloud", "flow", "squirt", "influence",
              "relation", "alarm", "text", "condition", "creation", "immigration", "reproduction", "loss"})
            primitives.emplace_back(c);
    }

    void add(const char* cls, std::initializer_list<const char*> sorts) {
        Row row{Atom(cls), {}};
        for (const char* s : sorts) {
            row.sorts.emplace_back(s);
            classes_of_sort[row.sorts.back()].push_back(row.cls);
        }
        // The index is taken before the push, so it is the position the row is about to get: the
        // first class gets 0. The class must also be read before the row is moved from. A class is
        // to be added once, since `emplace` would keep the first index.
        row_of.emplace(row.cls, rows.size());
        rows.push_back(std::move(row));
    }
};

const Catalogue& catalogue() {
    static const Catalogue table;
    return table;
}

bool offer_atom(const Term& slot, Atom value, Cont k) {
    return offer([&] { return unify(slot, Term(value)); }, k);
}

// The sorts of a kind that the sort argument admits.
bool sorts_of_kind(Atom kind, const Term& sort, Cont k) {
    // With the sort given this is a plain test, and the continuation runs at most once. With it
    // unbound the row is walked: for `text` the offers are `box`, then `no_properties`.
    if (auto s = atom_of(sort)) return class_has_sort(kind, *s) && k();
    for (Atom s : sorts_of_class(kind))
        if (offer_atom(sort, s, k)) return true;
    return false;
}

}  // namespace

// The span points into the static table, so it stays valid after the call and callers need not
// copy it.
std::span<const Atom> sorts_of_class(Atom cls) {
    const Catalogue& c = catalogue();
    auto it = c.row_of.find(cls);
    if (it == c.row_of.end()) return {};
    return c.rows[it->second].sorts;
}

bool class_has_sort(Atom cls, Atom sort) {
    for (Atom s : sorts_of_class(cls))
        if (s == sort) return true;
    return false;
}

// find_type with the element bound, read straight from the store.
std::optional<Atom> kind_of(Atom element) {
    // The class is asked for first and the arc type serves as the fallback, the same order as in
    // `find_type`.
    if (auto cls = structure::node_class(element)) return cls;
    return structure::arc_type(element);
}

bool element_has_sort(Atom element, Atom sort) {
    auto kind = kind_of(element);
    return kind && class_has_sort(*kind, sort);
}

bool is_primitive(const Term& cls, Cont k) {
    const Catalogue& c = catalogue();
    if (auto a = atom_of(cls)) {
        for (Atom p : c.primitives)
            if (p == *a) return k();
        return false;
    }
    if (!cls.is_var()) return false;
    for (Atom p : c.primitives)
        if (offer_atom(cls, p, k)) return true;
    return false;
}

bool is_primitive(const Term& cls) {
    return is_primitive(cls, [] { return true; });
}

bool is_class_of_sort(const Term& cls, const Term& sort, Cont k) {
    const Catalogue& c = catalogue();
    if (auto a = atom_of(cls)) return sorts_of_kind(*a, sort, k);
    if (!cls.is_var()) return false;
    // The reverse index saves scanning the rows: `discrete` leads straight to `event`, then
    // `squirt`. A sort that no row lists has no entry and fails.
    if (auto s = atom_of(sort)) {
        auto it = c.classes_of_sort.find(*s);
        if (it == c.classes_of_sort.end()) return false;
        for (Atom owner : it->second)
            if (offer_atom(cls, owner, k)) return true;
        return false;
    }
    if (!sort.is_var()) return false;
    // Both arguments are unified inside one offer, so a pair counts only if both fit. Passing one
    // variable for both leaves a single answer, `cloud`, whose row lists a sort of the same name.
    for (const Row& row : c.rows)
        for (Atom s : row.sorts)
            if (offer([&] { return unify(cls, Term(row.cls)) && unify(sort, Term(s)); }, k)) return true;
    return false;
}

bool is_class_of_sort(const Term& cls, const Term& sort) {
    return is_class_of_sort(cls, sort, [] { return true; });
}

bool find_type(const Term& element, const Term& kind, Cont k) {
    if (has_class(element, kind, k)) return true;
    if (element.is_var()) return false;  // the type query needs a bound arc
    // The mark must precede `has_type`, which may bind the kind. If the continuation then refuses
    // the answer, undoing to the mark hands the caller its variables back as they were.
    const TrailMark mark = trail().mark();
    if (has_type(element, kind) && k()) return true;
    trail().undo_to(mark);
    return false;
}

bool find_type(const Term& element, const Term& kind) {
    return find_type(element, kind, [] { return true; });
}

bool is_of_sort(const Term& element, const Term& sort, Cont k) {
    // A fresh variable carries the kind from the store query to the table. It is read inside the
    // continuation, while the current answer's binding holds; a refusal by `k` sends the search on
    // to the next sort, then to the next element.
    const Term kind = Term::var();
    return find_type(element, kind, [&] {
        auto a = atom_of(kind);
        return a && sorts_of_kind(*a, sort, k);
    });
}

bool is_of_sort(const Term& element, const Term& sort) {
    return is_of_sort(element, sort, [] { return true; });
}

}  // namespace eng
