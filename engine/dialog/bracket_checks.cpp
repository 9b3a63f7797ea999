#include "dialog/bracket_checks.h"

#include <optional>
#include <string>

#include "support/array_types.h"
#include "terms/trail.h"
#include "terms/unify.h"
#include "text/code_lists.h"

namespace eng {
namespace {

const Atom array_a("array"), list_a("list"), yes("yes"), no("no"), unwanted_syntax("unwanted_syntax"),
    wrong_bracket_count("wrong_bracket_count");

struct Described {
    std::string text;
    Term skeleton;
};

// Type's shape in words and its bracket skeleton around Base.  At the top
// level the text opens with the article; nested, it continues an outer
// layer's text with " of " and the plural.
Described describe(const Term& type, const Term& base, bool nested) {
    const Term& t = type.deref();
    const bool is_list = t.is_compound(list_a, 1), is_array = t.is_compound(array_a, 2);
    std::string article = "a ", word = "single value", rest;
    Term skeleton = base;
    if (is_list || is_array) {
        Described inner = describe(t.arg(0), base, true);
        article = is_list ? "a " : "an ";
        word = std::string(t.name().text());
        rest = std::move(inner.text);
        skeleton = is_list ? Term::compound(atoms::curly, {inner.skeleton}) : Term::list({inner.skeleton});
    }
    return {nested ? " of " + word + "s" + rest : article + word + rest, skeleton};
}

std::optional<Term> description_of(const Term& type, const Term& base, const Term& skeleton) {
    const Described d = describe(type, base, false);
    if (!unify(skeleton, d.skeleton)) return std::nullopt;
    return Term::atom_from_internal(d.text);
}

}  // namespace

bool explain_brackets(const Term& type, const Term& description, const Term& nested, const Term& base,
                      const Term& skeleton) {
    const Term& n = nested.deref();
    if (!n.is_atom(yes) && !n.is_atom(no)) return false;
    TrailScope undo;
    const Described d = describe(type, base, n.is_atom(yes));
    const Term text = n.is_atom(yes) ? code_list(d.text) : Term::atom_from_internal(d.text);
    if (!unify(skeleton, d.skeleton) || !unify(description, text)) return false;
    undo.keep();
    return true;
}

bool check_param_brackets(const Term& label, const Term& name, const Term& type, const Term& error) {
    const std::optional<Term> shape = get_solo_list_depth(name);
    if (!shape) return unify(error, Term::compound(unwanted_syntax, {label, name}));
    TrailScope undo;
    const Term base = Term::var(), skeleton = Term::var();
    const std::optional<Term> expected = description_of(type, base, skeleton);
    if (!expected) return false;
    {
        TrailScope attempt;
        if (unify(name, skeleton) && base.deref().is_atom()) return false;
    }
    // Describing the name's own shape against the name binds Base to the
    // name inside the brackets, which the expected skeleton then shows.
    const std::optional<Term> given = description_of(*shape, base, name);
    if (!given || !unify(error, Term::compound(wrong_bracket_count, {label, name, *given, *expected, skeleton})))
        return false;
    undo.keep();
    return true;
}

}  // namespace eng
