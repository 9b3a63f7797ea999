/*
 * Runs the collected registrars, hooks the report of bindings into goal_succeeded and then hands
 * control to engine_main. The list of registrars is filled by ProbeArea constructors during static
 * initialisation, so it is complete when main begins. The helpers between turn goal arguments into
 * C++ values, raising an error for a term of the wrong kind, and turn results back into terms to
 * unify.
 */
#include "probe.h"

#include "finite_form.h"

#include "frontend/command_door.h"
#include "frontend/protocol.h"
#include "terms/error.h"
#include "terms/unify.h"
#include "text/text_relations.h"
#include "startup.h"

namespace eng::probe {

// A static inside the function is built on first use, so the list exists whichever file's
// ProbeArea is constructed first; the order between files is not fixed.
std::vector<void (*)()>& registrars() {
    static std::vector<void (*)()> all;
    return all;
}

Term code_lists(const std::vector<std::string>& texts) {
    std::vector<Term> items;
    for (const std::string& t : texts) items.push_back(code_list(t));
    return Term::list(items);
}

std::string text_arg(const Term& t) {
    const Term& d = t.deref();
    if (d.is_var()) throw_instantiation_error();
    // A code list first: [] is the empty text, not the atom's two letters.
    if (auto text = code_list_text(d)) return *text;
    if (d.is_atom()) return d.as_atom().text();
    throw_type_error("text", d);
}

int64_t int_arg(const Term& t) {
    const Term& d = t.deref();
    if (d.is_var()) throw_instantiation_error();
    if (!d.is_int()) throw_type_error("integer", d);
    return d.as_int();
}

Atom atom_arg(const Term& t) {
    const Term& d = t.deref();
    if (d.is_var()) throw_instantiation_error();
    if (!d.is_atom()) throw_type_error("atom", d);
    return d.as_atom();
}

bool unify_codes(const Term& out, std::string_view text) { return unify(out, code_list(text)); }

bool unify_found(const Term& out, const std::optional<Term>& found) { return found && unify(out, *found); }

ProbeArea::ProbeArea(void (*registrar)()) { registrars().push_back(registrar); }

void register_probe_goal(std::string_view name, unsigned arity, GoalFn fn) { register_goal(name, arity, std::move(fn)); }

void report_bindings() {
    // Names and values alternate after the command word: X bound to foo gives probe_bindings X
    // foo. A goal without named variables sends the command word alone.
    std::vector<Term> words{Term::atom("probe_bindings")};
    for (const VariableName& v : current_goal_variables()) {
        words.push_back(text_word(v.name));
        words.push_back(text_word(sys_writeq_to_chars(finite_form(v.variable))));
    }
    safe_tcl_eval(Term::list(words));
}

}  // namespace eng::probe

int main() {
    for (auto registrar : eng::probe::registrars()) registrar();
    eng::goal_succeeded.fill(eng::probe::report_bindings);
    return eng::engine_main();
}
