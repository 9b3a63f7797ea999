/*
 * The model store's functions are bound here to goal names and arities, so that they can be called
 * as goals. Each handler picks its arguments out of the goal term and gives back a success flag.
 * Functions that enumerate answers get a continuation that returns true at once, which stops them
 * at the first answer.
 */
#include "model_goals.h"

#include <string>

#include "change_log.h"
#include "terms/error.h"
#include "terms/goals.h"
#include "terms/unify.h"
#include "database.h"
#include "mirror.h"
#include "query_goals.h"
#include "vocabulary_goals.h"

namespace eng {
namespace {

// A text given as a list of character codes or as an atom.
std::string text_of(const Term& t) {
    const Term& d = t.deref();
    if (d.is_var()) throw_instantiation_error();
    if (d.is_atom()) return d.as_atom().text();
    std::vector<Term> codes;
    std::string text;
    if (!list_to_vector(d, codes)) throw_type_error("list", d);
    for (const Term& c : codes) {
        // Each code becomes one byte of the text, hence the range 0 to 255. The list [46, 97]
        // gives ".a", which unpack_term reads as the atom a.
        if (!c.is_int() || c.as_int() < 0 || c.as_int() > 255) throw_type_error("character_code", c);
        text.push_back(static_cast<char>(c.as_int()));
    }
    return text;
}

}  // namespace

void register_model_store_goals() {
    register_goal("my_assert", 1, [](const Term& g) { return my_assert(g.arg(0)); });
    register_goal("my_retract", 1, [](const Term& g) { return my_retract(g.arg(0)); });
    register_goal("query_model", 1, [](const Term& g) { return query_model(g.arg(0)); });
    register_goal("assert_model", 1, [](const Term& g) { return assert_model(g.arg(0)); });
    register_goal("retract_model", 1, [](const Term& g) { return retract_model(g.arg(0)); });
    // retractall_model is called for its effect alone, so the goal succeeds even when nothing
    // matched. The same wrapping serves empty_tree, clear_database and clear_model.
    register_goal("retractall_model", 1, [](const Term& g) {
        retractall_model(g.arg(0));
        return true;
    });
    register_goal("anything_done", 0, [](const Term&) { return anything_done(); });
    register_goal("fetch_update", 1, [](const Term& g) { return fetch_update(g.arg(0), [] { return true; }); });
    register_goal("descendent", 2, [](const Term& g) {
        return descendent(g.arg(0), g.arg(1), [] { return true; });
    });
    register_goal("empty_tree", 1, [](const Term& g) {
        empty_tree(g.arg(0));
        return true;
    });
    register_goal("clear_database", 0, [](const Term&) {
        clear_database();
        return true;
    });
    register_goal("clear_model", 1, [](const Term& g) {
        clear_model(g.arg(0));
        return true;
    });
    register_goal("tcl_assert", 1, [](const Term& g) { return tcl_assert(g.arg(0)); });
    register_goal("tcl_call", 3, [](const Term& g) {
        return tcl_call(g.arg(0), g.arg(1), g.arg(2), [] { return true; });
    });
    // Stopping at the first answer means that one call of this goal sends at most one
    // PrologRetract.
    register_goal("tcl_retract", 1, [](const Term& g) { return tcl_retract(g.arg(0), [] { return true; }); });
    register_goal("pack_term", 2, [](const Term& g) { return unify(g.arg(1), pack_term(g.arg(0))); });
    // text_of runs first, so an unbound or malformed first argument raises an error instead of
    // failing. The result is then unified, which lets a caller check a known term as well as
    // obtain one.
    register_goal("unpack_term", 2, [](const Term& g) { return unify(g.arg(1), unpack_term(text_of(g.arg(0)))); });
    register_model_vocabulary_goals();
    register_model_query_goals();
}

}  // namespace eng
