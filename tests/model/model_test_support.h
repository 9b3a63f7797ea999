// Shared fixture and term helpers for the model store tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "model/change_log.h"
#include "model/database.h"
#include "model/struct_db.h"

namespace eng::testing {

using Strings = std::vector<std::string>;

inline Term A(std::string_view text) { return Term::atom_from_internal(text); }
inline Term I(int64_t i) { return Term::integer(i); }
inline Term V() { return Term::var(); }
inline Term F(const char* name, std::initializer_list<Term> args) { return Term::compound(name, args); }
inline Term L(std::initializer_list<Term> items) { return Term::list(items); }
inline Term Ints(std::initializer_list<int64_t> values) {
    std::vector<Term> items;
    for (int64_t v : values) items.push_back(I(v));
    return Term::list(items);
}

// A term in plain text: lists in brackets, variables as _, each atom as
// `atom_text` gives it (its own text when none is given).
using AtomText = std::function<std::string(Atom)>;

inline void show_into(const Term& term, std::string& out, const AtomText& atom_text = nullptr) {
    const Term& t = term.deref();
    switch (t.kind()) {
    case Kind::Var: out += '_'; return;
    case Kind::Atom: out += atom_text ? atom_text(t.as_atom()) : t.as_atom().text(); return;
    case Kind::Int: out += std::to_string(t.as_int()); return;
    case Kind::Float: out += std::to_string(t.as_float()); return;
    case Kind::Compound: break;
    }
    if (t.is_cons()) {
        out += '[';
        const Term* p = &t;
        for (bool first = true; p->deref().is_cons(); p = &p->deref().arg(1), first = false) {
            if (!first) out += ',';
            show_into(p->deref().arg(0), out, atom_text);
        }
        if (!p->deref().is_nil()) {
            out += '|';
            show_into(*p, out, atom_text);
        }
        out += ']';
        return;
    }
    out += t.name().text();
    out += '(';
    for (unsigned i = 0; i < t.arity(); ++i) {
        if (i) out += ',';
        show_into(t.arg(i), out, atom_text);
    }
    out += ')';
}

inline std::string show(const Term& t) {
    std::string out;
    show_into(t, out);
    return out;
}

// Every answer of query_model(pattern), each shown as the whole instance.
inline Strings answers(const Term& pattern) {
    Strings out;
    query_model(pattern, [&] {
        out.push_back(show(pattern));
        return false;
    });
    return out;
}

// Each answer's binding of one variable of the pattern.
inline Strings values_of(const Term& pattern, const Term& var) {
    Strings out;
    query_model(pattern, [&] {
        out.push_back(show(var));
        return false;
    });
    return out;
}

// Drains the change log in one pass, as the move end does.
inline std::vector<Term> drain_log() {
    std::vector<Term> entries;
    const Term entry = V();
    fetch_update(entry, [&] {
        entries.push_back(copy_term(entry));
        return false;
    });
    return entries;
}

inline Strings shown(const std::vector<Term>& terms) {
    Strings out;
    for (const Term& t : terms) out.push_back(show(t));
    return out;
}

// Undoes drained entries newest first, as the inverse of each: an addition
// is retracted, a removal asserted again, neither logged.
inline void undo_entries(const std::vector<Term>& entries) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const Term& e = it->deref();
        if (e.is_compound(Atom("add"), 1)) my_retract(e.arg(0));
        else my_assert(e.arg(0));
    }
}

// Every test starts from an empty model: the store emptied, the fact-store
// model facts cleared and the change log drained.
class ModelStoreTest : public ::testing::Test {
public:
    void SetUp() override {
        empty_tree(A("dummy"));
        clear_database();
        drain_log();
    }
    void TearDown() override { drain_log(); }

    static bool add(const Term& fact) { return my_assert(fact); }
    StructDb& db = struct_db();
};

}  // namespace eng::testing
