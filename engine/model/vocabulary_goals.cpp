/*
 * Makes the model's vocabulary callable by name: each function is registered as a goal under a
 * string name and an argument count. The word helpers wrap a plain function pointer in a closure
 * that takes the goal term apart and passes its arguments on in order, and the closure's bool is
 * the function's own result. The pointer type selects the helper, so the count registered follows
 * from the function's signature and isn't written out in the table. One entry needs a continuation
 * and goes round the helpers.
 */
#include "vocabulary_goals.h"

#include "containment.h"
#include "terms/goals.h"
#include "graphics_vocabulary.h"
#include "link_chains.h"
#include "link_vocabulary.h"
#include "node_vocabulary.h"

namespace eng {
namespace {

using Word1 = bool (*)(const Term&);
using Word2 = bool (*)(const Term&, const Term&);
using Word3 = bool (*)(const Term&, const Term&, const Term&);

// The closure holds a copy of the function pointer, so it stays valid after this call returns.
void word(const char* name, Word1 fn) {
    register_goal(name, 1, [fn](const Term& g) { return fn(g.arg(0)); });
}
// Arguments count from zero: for is_part_of(a, b), g.arg(0) is a and g.arg(1) is b. The 2 given to
// register_goal must agree with the highest index read here.
void word(const char* name, Word2 fn) {
    register_goal(name, 2, [fn](const Term& g) { return fn(g.arg(0), g.arg(1)); });
}
void word(const char* name, Word3 fn) {
    register_goal(name, 3, [fn](const Term& g) { return fn(g.arg(0), g.arg(1), g.arg(2)); });
}

}  // namespace

// An entry without a cast takes its argument count from the function's declaration, so giving such
// a function another Term parameter would still compile but register the goal under a different
// count.
void register_model_vocabulary_goals() {
    // Containment.
    word("is_part_of", static_cast<Word2>(is_part_of));
    // The cast fixes the two-Term signature, and so the count 2, whatever other overloads the name
    // has.
    word("has_part", static_cast<Word2>(has_part));
    word("is_root", is_root);
    word("is_new_model_class", is_new_model_class);
    word("is_also_part_of", is_also_part_of);
    word("is_no_longer_part_of", is_no_longer_part_of);
    word("is_model_class", is_model_class);
    word("is_new_part_of", is_new_part_of);
    word("has_parts", has_parts);
    word("have_part", have_part);
    word("is_no_longer_model_class", is_no_longer_model_class);
    // Classes and refinements.
    word("has_class", static_cast<Word2>(has_class));
    word("has_class_refinement", static_cast<Word2>(has_class_refinement));
    word("has_model_refinement", static_cast<Word2>(has_model_refinement));
    word("has_new_class", has_new_class);
    word("no_longer_has_class", no_longer_has_class);
    word("has_new_class_refinement", has_new_class_refinement);
    word("has_new_model_refinement", has_new_model_refinement);
    word("no_longer_has_class_refinement", no_longer_has_class_refinement);
    word("no_longer_has_model_refinement", no_longer_has_model_refinement);
    word("no_longer_has_refinements", no_longer_has_refinements);
    word("has_changed_class_refinement", has_changed_class_refinement);
    word("has_changed_model_refinement", has_changed_model_refinement);
    // Geometry.
    word("has_graphical_attribute", static_cast<Word2>(has_graphical_attribute));
    word("has_new_graphical_attribute", has_new_graphical_attribute);
    word("no_longer_has_graphical_attributes", no_longer_has_graphical_attributes);
    word("no_longer_has_graphical_attribute", no_longer_has_graphical_attribute);
    word("has_changed_graphical_attribute", has_changed_graphical_attribute);
    // Links.
    word("is_connector", static_cast<Word2>(is_connector));
    word("is_new_connector", is_new_connector);
    word("is_also_connector", is_also_connector);
    word("has_type", has_type);
    word("has_new_type", has_new_type);
    word("no_longer_has_type", no_longer_has_type);
    word("has_changed_type", has_changed_type);
    word("has_attribute", static_cast<Word2>(has_attribute));
    word("has_new_attribute", has_new_attribute);
    word("no_longer_has_attribute", no_longer_has_attribute);
    word("has_changed_attribute", has_changed_attribute);
    word("has_changed_termination", has_changed_termination);
    word("is_no_longer_connector", is_no_longer_connector);
    word("no_longer_has_connections", no_longer_has_connections);
    // Link chains.
    word("follows", static_cast<Word2>(follows));
    word("now_follows", now_follows);
    word("no_longer_follows", no_longer_follows);
    word("add_connection", add_connection);
    word("remove_connection", remove_connection);
    // Registered directly because the call passes a continuation, which no Word type has room for.
    // The continuation returns true at once, which in the Cont convention accepts the first answer
    // and asks for no more.
    register_goal("has_link_equivalence", 2,
                  [](const Term& g) { return has_link_equivalence(g.arg(0), g.arg(1), [] { return true; }); });
    word("has_link_equivalences", has_link_equivalences);
    word("no_longer_has_link_equivalences", no_longer_has_link_equivalences);
    word("has_new_link_equivalences", has_new_link_equivalences);
    word("has_changed_link_equivalences", has_changed_link_equivalences);
    word("sequence", static_cast<Word2>(sequence));
    word("equivalent_arcs", equivalent_arcs);
    word("initiates", static_cast<Word2>(initiates));
    word("terminates", static_cast<Word2>(terminates));
    // Word3 picks the helper that registers three arguments.
    word("connects", static_cast<Word3>(connects));
}

}  // namespace eng
