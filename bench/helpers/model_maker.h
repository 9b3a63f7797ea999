// Models for benchmarks, made through the model vocabulary: nodes, arcs,
// implicit function nodes and the inputs that feed them.
#pragma once

#include <string>

#include "model/containment.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "terms/term.h"

namespace eng {

inline Term of(const char* key, const Term& value) { return Term::compound("of", {Term::atom(key), value}); }
inline Term ends(const Term& from, const Term& to) { return Term::compound("to", {Term::compound("from", {from}), to}); }

class ModelMaker {
public:
    Term node(const char* cls, const Term& container, const std::string& name = "") {
        const Term fresh = Term::var();
        is_new_part_of(fresh, container);
        const Term n = fresh.deref();
        has_new_class(n, Term::atom(cls));
        if (!name.empty()) has_new_class_refinement(n, of("name", Term::atom_from_internal(name)));
        return n;
    }
    Term arc(const Term& from, const Term& to, const char* type) {
        const Term fresh = Term::var();
        is_new_connector(fresh, ends(from, to));
        const Term a = fresh.deref();
        has_new_type(a, Term::atom(type));
        return a;
    }
    Term function_of(const Term& host, const Term& container, const Term& value) {
        const Term fn = node("function", container);
        arc(fn, host, "influence");
        has_new_class_refinement(fn, of("value", value));
        return fn;
    }
    // An input into a function node, read under the name given, with the
    // units given (1 when none are).
    void input(const Term& source, const Term& fn, const char* name, const Term& units = Term::integer(1)) {
        const Term a = arc(source, fn, "influence");
        const Term use =
            Term::compound("use", {Term::atom("none"), Term::atom("in_hierarchy"), Term::atom(name), units});
        has_new_attribute(a, of("role", Term::list({use})));
    }
};

}  // namespace eng
