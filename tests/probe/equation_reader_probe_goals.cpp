// Probe goals over the equation text reader: the pre-pass, the number
// exchange, the reading and its messages, the operator signatures and the
// macro facts.  Texts travel as code lists.
#include "equations/equation_reader.h"
#include "equations/legibility.h"
#include "equations/macro_table.h"
#include "equations/operator_signatures.h"
#include "terms/error.h"
#include "terms/unify.h"
#include "text/code_lists.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Connects the equation reader to goals whose texts are code lists: arguments become strings, the
// reader works on them, and resulting strings are turned back into code lists before unifying. An
// empty list counts as the empty text, while a term that gives no text raises a type error. An
// optional result that is absent makes its goal fail. The macro goals work on shared state, so
// what macro_expansion finds can depend on whether reset_macros ran earlier.
std::string text_arg(const Term& t) {
    std::optional<std::string> text = code_list_text(t);
    if (!text && t.deref().is_nil()) text = std::string();
    if (!text) throw_type_error("codes", t);
    return *text;
}

// No size means failure, not zero, so a caller can tell nothing found from a size of 0.
bool unify_optional_size(const Term& t, const std::optional<std::size_t>& n) {
    return n && unify(t, Term::integer(static_cast<int64_t>(*n)));
}

void register_equation_reader_probe_goals() {
    // Stripping is on for the atom true alone; another term, or an unbound argument, leaves it off
    // without an error.
    register_probe_goal("make_legible_for_prolog", 3, [](const Term& g) {
        const bool strip = g.arg(2).is_atom(Atom("true"));
        return unify(g.arg(1), code_list(make_legible_for_prolog(text_arg(g.arg(0)), strip)));
    });
    register_probe_goal("double_backslashes", 2,
                        [](const Term& g) { return unify(g.arg(1), code_list(double_backslashes(text_arg(g.arg(0))))); });
    // The third argument is what remains after the characters taken: with taken at 3, 2.5+x leaves
    // +x. The text is kept in rest because the remainder is a view into it.
    register_probe_goal("bite_off_number", 3, [](const Term& g) {
        const std::string rest = text_arg(g.arg(0));
        const std::optional<BittenNumber> number = bite_off_number(rest);
        return number && unify(g.arg(1), code_list(number->replacement)) &&
               unify(g.arg(2), code_list(std::string_view(rest).substr(number->taken)));
    });
    // A reading that carries an error can still succeed; the caller learns of it from the third
    // argument.
    register_probe_goal("get_term", 3, [](const Term& g) {
        const std::optional<EquationReading> reading = get_term(text_arg(g.arg(0)));
        return reading && unify(g.arg(1), reading->term) && unify(g.arg(2), reading->error);
    });
    register_probe_goal("make_nice_error_message", 3, [](const Term& g) {
        const std::optional<Term> message = make_nice_error_message(text_arg(g.arg(0)), g.arg(1));
        return message && unify(g.arg(2), *message);
    });
    register_probe_goal("make_nice_error_message", 2,
                        [](const Term& g) { return unify(g.arg(1), make_nice_error_message(g.arg(0))); });
    // The check comes before as_int, so an unbound or non-integer position ends in a type error.
    register_probe_goal("line_starts_at", 3, [](const Term& g) {
        if (!g.arg(0).is_int()) throw_type_error("integer", g.arg(0));
        return unify_optional_size(g.arg(2), line_starts_at(g.arg(0).as_int(), text_arg(g.arg(1))));
    });
    register_probe_relation("operator", 3,
                            [](const Term& g, Cont k) { return operator_(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_relation("macro_expansion", 2,
                            [](const Term& g, Cont k) { return macro_expansion(g.arg(0), g.arg(1), k); });
    register_probe_goal("reset_macros", 0, [](const Term&) {
        reset_macros();
        return true;
    });
}

const ProbeArea area(&register_equation_reader_probe_goals);

}  // namespace
}  // namespace eng::probe
