/*
 * Gathers the continuous input links of a component and gives a parameter name to each link that
 * has none yet. get_input_info collects, sorts and remembers the links. decide_param_names first
 * lists the names in use, then passes that one open-ended list to generate_new_name for link after
 * link, so a name made for one is barred to the later ones. Names are compared without brackets:
 * link_uses strips them and generate_new_name puts them on.
 */
#include "editing/parameter_names.h"

#include <string>
#include <vector>

#include "editing/bracketed_names.h"
#include "editing/input_links.h"
#include "support/identifier_generation.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/text_relations.h"

namespace eng {
namespace {

const Atom input_link("input_link"), role_texts_atom("role_texts"), input_links_were("input_links_were"),
    continuous("continuous"), equation_names("prolog"), in_hierarchy("in_hierarchy"), up_hierarchy("up_hierarchy"),
    in_8_nbrs("in_8_nbrs"), in_6_nbrs("in_6_nbrs"), in_offspring("in_offspring"), in_all_bases("in_all_bases"),
    in_base("in_base"), no_relation("/none/");

bool is_input_link(const Term& t) { return t.deref().is_compound(input_link, 5); }

std::string text_of(const Term& t) { return sys_format_to_chars(Term::atom("~w"), Term::list({t})); }

// The caption at the end of a path text: what follows its last "/".
std::string last_level(const Term& path_text) {
    const std::string path = text_of(path_text);
    const auto slash = path.rfind('/');
    // "a/b/flow" gives "flow", and a text without a slash is returned whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The default name before it is made legal: the first rule that applies.
std::string raw_name(const Term& texts) {
    const std::string caption = last_level(texts.arg(0));
    const Term& source = texts.arg(1).deref();
    const Term& location = texts.arg(2).deref();
    if (location.is_atom(in_hierarchy)) return caption;
    if (location.is_atom(up_hierarchy)) return "all_" + caption;
    if (location.is_atom(in_8_nbrs)) return "from_8_nbrs_" + caption;
    if (location.is_atom(in_6_nbrs)) return "from_6_nbrs_" + caption;
    if (location.is_atom(in_offspring)) return "from_offspring_" + caption;
    if (location.is_atom(in_all_bases)) return caption + "_from_base";
    // This test stands before the one for in_base, so a base input without a relation is also
    // named every_ plus its caption.
    if (source.is_var() || source.is_atom(no_relation)) return "every_" + caption;
    const std::string relation = text_of(texts.arg(3));
    // With caption "pond" and relation "owns", an input in the base becomes "owns_pond" and one
    // from elsewhere "pond_owns".
    if (location.is_atom(in_base)) return relation + "_" + caption;
    return caption + "_" + relation;
}

}  // namespace

bool get_input_info(const Term& holder, const Term& links) {
    std::vector<Term> found;
    const Term link = Term::var();
    get_all_links(holder, Term(continuous), Term::var(), link, [&] {
        // The copy outlives the binding of link, which goes when the search moves on. Returning
        // false asks for the next link.
        found.push_back(copy_term(link));
        return false;
    });
    // Sorted before naming, because names are handed out in list order and the order settles which
    // of two links with the same default gets it first.
    sort_terms(found, true);
    const Term list = Term::list(found);
    decide_param_names(list);
    // Stored after naming, so that the remembered list holds the decided names. Retracting first
    // leaves a single such fact.
    facts().retractall(Term::compound(input_links_were, {Term::var()}));
    facts().assertz(Term::compound(input_links_were, {list}));
    return unify(links, list);
}

bool decide_param_names(const Term& links) {
    std::vector<Term> items;
    if (!list_to_vector(links, items)) return false;
    const Term used = Term::var();
    if (!already_used_in(links, used)) return false;
    for (const Term& link : items)
        if (!generate_new_name(link, used)) return false;
    return true;
}

bool already_used_in(const Term& links, const Term& used) {
    std::vector<Term> names;
    const Term name = Term::var();
    link_uses(links, name, [&] {
        names.push_back(copy_term(name));
        return false;
    });
    sort_terms(names, true);
    return unify(used, Term::list(names, Term::var()));
}

bool link_uses(const Term& links, const Term& name, Cont k) {
    std::vector<Term> items;
    if (!list_to_vector(links, items)) return false;
    for (const Term& link : items) {
        // A name with a variable anywhere inside does not count as set and is passed over.
        if (!is_input_link(link) || !is_ground(link.arg(2))) continue;
        if (offer([&] { return unify(name, remove_brackets(link.arg(2))); }, k)) return true;
    }
    return false;
}

bool generate_new_name(const Term& link, const Term& used) {
    if (!is_input_link(link)) return false;
    const Term& l = link.deref();
    // Only a wholly unbound name is filled in; a name bound to a term that still holds variables
    // stays as it is.
    if (!l.arg(2).is_var()) return true;
    const Term bare = Term::var();
    if (!name_from_role_texts(l.arg(1), used, bare)) return false;
    return unify(l.arg(2), add_brackets(bare, l.arg(3)));
}

bool name_from_role_texts(const Term& texts, const Term& used, const Term& name) {
    const Term& t = texts.deref();
    if (!t.is_compound(role_texts_atom, 4)) return false;
    return generate_name(Term(equation_names), Term::atom_from_internal(raw_name(t)), name, used);
}

}  // namespace eng
