/*
 * Finds the components whose chosen field holds a text and passes their identifiers to the front
 * end. context_find folds the wanted text once, lists the candidates of the menu's model and its
 * containers, reads each one's values for the field, and compares the written forms after the same
 * folding.
 */
#include "interaction/context_search.h"

#include <array>
#include <vector>

#include "frontend/frontend_wrappers.h"
#include "interaction/edit_menu.h"
#include "interaction/info_queries.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "terms/unify.h"
#include "text/format.h"

namespace eng {

namespace {

const Atom caption_a("caption"), equation_a("equation"), description_a("description"), comment_a("comment"),
    eqn_a("eqn"), none_text_a("<none>"), captionless_a("captionless");

// Turns any term into plain text, so that captions, equations and the wanted text can be compared
// as strings.
std::string written(const Term& t) {
    const std::array<Term, 1> args{t};
    return format_to_chars("~w", args);
}

// The candidates of the search, in the order they are listed.
std::vector<Term> candidates(const Term& model) {
    std::vector<Term> containers, found;
    const Term container = Term::var(), element = Term::var();
    // Containers are listed in full before their elements are looked up. Each answer is copied
    // because the variable is bound anew for the next one.
    contains(model, container, [&] {
        containers.push_back(copy_term(container));
        return false;
    });
    for (const Term& c : containers)
        find_all_comps(c, element, [&] {
            if (appears(element)) found.push_back(copy_term(element));
            return false;
        });
    return found;
}

void add_info_values(const Term& window, const Term& candidate, Atom kind, std::vector<Term>& values) {
    const Term value = Term::var();
    get_info(window, candidate, Term(kind), value, [&] {
        // The placeholder is dropped, so a search for "none" does not match components that merely
        // have no text.
        if (!value.deref().is_atom(none_text_a)) values.push_back(copy_term(value));
        return false;
    });
}

bool is_captionless(const Term& element) {
    const Term type = Term::var();
    return find_type(element, type) && is_class_of_sort(type, Term(captionless_a));
}

// An unknown field gives no values and so no matches. A description search also reads comments, so
// a candidate with the text in both is listed twice.
std::vector<Term> field_values(const Term& window, const Term& candidate, const Term& field) {
    std::vector<Term> values;
    const Term& f = field.deref();
    if (f.is_atom(caption_a)) {
        const Term caption = Term::var();
        if (!is_captionless(candidate) && caption_for(candidate, caption)) values.push_back(copy_term(caption));
    } else if (f.is_atom(equation_a)) {
        add_info_values(window, candidate, eqn_a, values);
    } else if (f.is_atom(description_a)) {
        add_info_values(window, candidate, description_a, values);
        add_info_values(window, candidate, comment_a, values);
    }
    return values;
}

}  // namespace

std::string squint_at(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        // Adding 32 turns code 65 (A) into 97 (a). "Flow", a line feed and "Rate" become "flow
        // rate", so a text typed on one line matches a caption broken over two.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        else if (c == '\n') c = ' ';
    }
    return folded;
}

// Case counts here, so both strings must already be folded. An empty part occurs in every string.
bool is_infix(std::string_view part, std::string_view whole) { return whole.find(part) != std::string_view::npos; }

bool context_find(const Term& window, const Term& text, const Term& field) {
    // The result is emptied before the model is looked up, so a search without a menu model leaves
    // no earlier matches behind.
    tk_callback(Term::atom("{}"));
    const Term model = Term::var();
    if (!menu_submodel_is(model, Term::var())) return true;
    const std::string wanted = squint_at(written(text));
    // Every match is found before any is sent: the front end may run goals
    // that change the store while it takes one.
    std::vector<Term> matches;
    for (const Term& c : candidates(model.deref()))
        for (const Term& v : field_values(window, c, field))
            if (is_infix(wanted, squint_at(written(v)))) matches.push_back(c);
    for (const Term& m : matches) tk_append_callback(m);
    return true;
}

}  // namespace eng
