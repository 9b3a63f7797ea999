/*
 * Makes names that are absent from an open list and records them at its tail. A text is first made
 * an identifier, then tried bare, then with numbered suffixes; a free candidate is appended
 * together with its extended forms, and only then unified with the caller's name. The list is both
 * the record of names and the key to the memo of taken suffixes, so calls of one job must share
 * it.
 */
#include "support/identifier_generation.h"

#include <string>
#include <vector>

#include "support/atom_helpers.h"
#include "terms/error.h"
#include "support/text_utils.h"
#include "support/used_name_index.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

// With the bare name and _0 to _100000, one base gives at most 100002 names.
constexpr int64_t last_suffix = 100000;

[[noreturn]] void raise_variable_in_used_list(const Term& first) {
    raise_exception(Term::list(
        {Term::atom("Cannot generate unique name from"), first, Term::atom("with variable in used list!")}));
}

// The result is name-converted, so joining '1' and '2' gives the integer 12.
Term joined(const Term& a, const Term& b) {
    const Term out = Term::var();
    append_atoms(a, b, out);
    return out.deref();
}

}  // namespace

bool count_to(int64_t from, int64_t to, int64_t step, FunctionRef<bool(int64_t n)> k) {
    for (int64_t n = from;;) {
        if (k(n)) return true;
        // The test follows the call of k, so 0 to 5 by 2 gives 0, 2, 4, 6. A step of 0 below To
        // ends only when k is satisfied.
        if (n >= to || __builtin_add_overflow(n, step, &n)) return false;
    }
}

bool search_suffixes(const Term& used, const std::string& kind, int64_t last,
                     FunctionRef<bool(int64_t k)> take_if_free) {
    const int64_t known = kind.empty() ? 0 : UsedNames(used).known_taken_suffixes(kind);
    // Needed because count_to hands out its first value even when that is above Last.
    if (known > last) return false;
    return count_to(known, last, 1, [&](int64_t k) {
        if (take_if_free(k)) return true;
        // Suffixes are tried in order, so rejecting 3 means that the four suffixes 0 to 3 are
        // taken.
        if (!kind.empty()) UsedNames(used).note_taken_suffixes(kind, k + 1);
        return false;
    });
}

// For rule ensure_unused, base foo and extension _x the key is ensure_unused/3:foo2:_x. The
// extensions belong in it because a suffix can be free with one set of them and taken with
// another.
std::string name_kind(std::string_view rule, const Term& base, const std::vector<Term>& extensions) {
    std::string key(rule);
    auto add = [&](const Term& part) {
        const auto text = atomic_text(part);
        if (!text) return false;
        // The length first, so that no two lists of parts give one key.
        key += std::to_string(text->size()) + ":" + *text;
        return true;
    };
    key += '/';
    if (!add(base)) return {};
    for (const Term& extension : extensions)
        if (!add(extension)) return {};
    return key;
}

bool generate_name(const Term& lang, const Term& text, const Term& name, const Term& used, const Term& extensions) {
    const Term& l = lang.deref();
    if (!l.is_atom(Atom("c")) && !l.is_atom(Atom("tcl")) && !l.is_atom(Atom("prolog"))) return false;
    return ensure_unused(Term(alphanumeric_only(text, l)), name, used, extensions);
}

bool ensure_unused(const Term& base, const Term& name, const Term& used, const Term& extensions) {
    nuke_if_grounded(name);
    // A name bound to part of a term never equals an atomic candidate.
    if (!name.is_var()) return false;
    std::vector<Term> extension_list;
    if (!list_to_vector(extensions, extension_list)) return false;
    // True when the suffix gives a free name, which is then taken.
    auto take_if_free = [&](const Term& suffix) {
        const Term candidate = joined(base, suffix);
        std::vector<Term> forms{joined(candidate, Term(atoms::empty))};
        for (const Term& extension : extension_list) forms.push_back(joined(candidate, extension));
        const UsedNames taken(used);
        // An unbound element could later become any name, so absence cannot be decided.
        if (!taken.ground()) raise_variable_in_used_list(forms.front());
        for (const Term& form : forms)
            if (taken.contains(form)) return false;
        if (!taken.tail().is_var()) return false;
        // The new unbound tail keeps the list open for the next name.
        bind(taken.tail(), Term::list(forms, Term::var()));
        return unify(name, candidate);
    };

    if (take_if_free(Term(atoms::empty))) return true;
    // A closed list can take no name: trying further suffixes is vain.
    if (!UsedNames(used).tail().is_var()) return false;
    return search_suffixes(used, name_kind("ensure_unused", base, extension_list), last_suffix,
                           [&](int64_t k) { return take_if_free(Term::atom_from_internal("_" + std::to_string(k))); });
}

bool something_used_in(const Term& names, const Term& used) {
    std::vector<Term> candidates;
    // No names means no error either, whatever Used holds.
    if (!list_to_vector(names, candidates) || candidates.empty()) return false;
    const UsedNames taken(used);
    if (!taken.ground()) raise_variable_in_used_list(candidates.front());
    for (const Term& candidate : candidates) {
        // An atom or an integer unifies with a ground element only when the
        // two are the same.
        if (candidate.is_atom() || candidate.is_int()) {
            if (taken.contains(candidate)) return true;
            continue;
        }
        // The scope is never kept, so each trial binding is undone, even on success.
        for (const Term& t : taken.front()) {
            TrailScope scope;
            if (unify(candidate, t)) return true;
        }
    }
    return false;
}

bool nuke_unless_grounded(const Term& names, const Term& used) {
    if (is_ground(used)) return true;
    const Term& n = names.deref();
    if (!n.is_cons()) return false;
    raise_variable_in_used_list(n.arg(0));
}

bool nuke_if_grounded(const Term& term) {
    if (is_ground(term)) {
        raise_exception(Term::list({Term::atom("Attempt to generate new name already instantiated to"), term}));
    }
    return true;
}

}  // namespace eng
