/*
 * Sends a model's equations to the front end's listing window. list_eqns opens the listing and
 * passes the drawn submodels to display_submodels, which sends one heading for each, worded by
 * submodel_type, and then the sorted entries that write_eqn_term finds in it. Lookups that may
 * have no answer return an empty optional. Relations with several answers call a continuation,
 * where false asks for the next answer and true stops the search.
 */
#include "menus/equation_listing.h"

#include <string>
#include <vector>

#include "compiler/compartment_rates.h"
#include "dialog/equation_texts.h"
#include "editing/link_paths.h"
#include "editing/model_lookups.h"
#include "editing/parameters.h"
#include "equations/submodel_dimensions.h"
#include "frontend/command_door.h"
#include "frontend/command_parts.h"
#include "frontend/listing_commands.h"
#include "frontend/messages.h"
#include "interaction/info_queries.h"
#include "menus/default_names.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "model/parameter_kinds.h"
#include "model/submodel_kinds.h"
#include "session/session_windows.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/writer.h"

namespace eng {
namespace {

const Atom submodel_a("submodel"), function_a("function"), variable_a("variable"), compartment_a("compartment"),
    relation_a("relation"), null_a("null");

std::string plain(const Term& t) { return term_text(t, WriteOptions{}); }

Term text_atom(const std::string& text) { return Term::atom_from_internal(text); }

// The answers of a relation of one output, in order, bindings undone.
template <class Relation>
std::vector<Term> answers(Relation relation) {
    std::vector<Term> found;
    const Term out = Term::var();
    relation(out, [&] {
        found.push_back(out.deref());
        return false;
    });
    return found;
}

// Only the first class found counts, and an element without a class is of no class here.
bool is_class(const Term& element, Atom cls) {
    const std::optional<Term> kind = lookups::first_value([&](const Term& c) { return find_type(element, c); });
    return kind && kind->deref().is_atom(cls);
}

// A submodel drawn by itself: a submodel with a place of its own, neither a
// border node nor an implicit function node.
bool listed(const Term& element) { return is_class(element, submodel_a) && appears(element); }

// Reads one attribute at level 0; empty when the element has no value under that key.
std::optional<Term> level0(const Term& element, const char* key) {
    return lookups::first_value(
        [&](const Term& v) { return get_av_pair(element, Term::integer(0), Term::atom(key), v); });
}

// The front end's text for a key filled with arguments, as an atom.
Term message(const char* key, const std::vector<Term>& args) {
    const std::optional<Term> text = expand_message(Term::atom(key), Term::list(args));
    // A key without a text gives the empty atom and not a failure, so the submodel's type is blank
    // and the listing goes on.
    if (!text) return Term::atom("");
    const Term& t = text->deref();
    return t.is_atom() ? t : text_atom(plain(t));
}

// The equation text: the equation written plainly, then its units in
// parentheses; empty when C has no units.
std::optional<std::string> equation_text(const Term& equation, const Term& c) {
    // An equation 3 with units kg becomes "3 (kg)". Without units there is no text at all, and
    // write_eqn_term then drops the entry.
    const std::optional<std::string> units = units_for(c);
    if (!units) return std::nullopt;
    return plain(equation) + " (" + *units + ")";
}

// For a function node, host is the element it works for, which supplies class, caption and flows,
// while data is the function node itself. For a parameter both are the same variable.
struct Entry {
    Term host;
    Term equation;  // as it is written, before the units
    Term data;      // what gives the units and bounds
};

// The host and equation C gives an entry for, if any.
std::optional<Entry> entry_of(const Term& c) {
    if (is_class(c, function_a)) {
        // A function node is listed under its host, so a compartment comes into the listing by way
        // of its function node. No host, no equation or an empty equation means no entry.
        const std::optional<Term> host = lookups::first_value([&](const Term& h) { return implicit_function(h, c); });
        if (!host) return std::nullopt;
        const std::optional<Term> equation = pick_equation(*host);
        if (!equation || equation->deref().is_atom(Atom(""))) return std::nullopt;
        return Entry{*host, *equation, c};
    }
    if (is_class(c, variable_a)) {
        // Codes 2 and 1 get a fixed wording in place of an equation. With another code, such as 0,
        // or with none, the variable gives no entry of its own; one with an equation is listed
        // through its function node.
        const std::optional<Term> code = lookups::first_value([&](const Term& v) { return is_parameter(c, v); });
        if (!code || !code->deref().is_int()) return std::nullopt;
        if (code->deref().as_int() == 2) return Entry{c, Term::atom("Fixed parameter"), c};
        if (code->deref().as_int() == 1) return Entry{c, Term::atom("Variable parameter"), c};
    }
    return std::nullopt;
}

}  // namespace

std::vector<Term> listed_submodels(const Term& model) {
    std::vector<Term> list;
    const Term element = Term::var();
    // The order of this walk is the order of the listing, and so decides the number each submodel
    // gets. The model itself is not filtered out: if the walk answers with it, it has to pass the
    // same test as the rest.
    contains(model, element, [&] {
        if (listed(element)) list.push_back(element.deref());
        return false;
    });
    return list;
}

bool list_eqns(const Term& window) {
    const Term model = Term::var();
    if (!shows_model(window, model)) return false;
    // The listing has to be opened before display_submodels sends commands that add to it. The
    // model's default name with ".txt" is offered as the file name.
    tk_equationlisting_start(get_default_export_name(model, ".txt"), model.deref());
    return display_submodels(Term::integer(1), Term::list(listed_submodels(model)));
}

std::optional<Term> submodelpath(const Term& node) {
    const Term path = Term::var();
    if (!abs_path_name(node, Term::atom("root"), path) || !path.deref().is_atom()) return std::nullopt;
    const std::string text = path.deref().as_atom().text();
    // Cuts the first part of the path: "m/a/b" becomes "a/b". A path without a slash, such as "m",
    // is kept whole, so the result does not become empty for it.
    const std::size_t slash = text.find('/');
    return slash == std::string::npos ? path.deref() : text_atom(text.substr(slash + 1));
}

bool role_from_base(const Term& submodel, const Term& role, const Term& base, Cont k) {
    // The links are gathered in full first, so that k runs outside the connector search and may
    // start searches of its own.
    const std::vector<Term> links = answers([&](const Term& a, Cont each) {
        return is_connector(a, Term::compound("to", {Term::compound("from", {Term::var()}), submodel}), each);
    });
    for (const Term& link : links) {
        if (!has_type(link, Term(relation_a))) continue;
        const std::optional<Term> host = lookups::first_value([&](const Term& h) { return find_name_host(link, h); });
        const std::optional<Term> name =
            host ? lookups::first_value(
                       [&](const Term& n) { return get_av_pair(*host, Term::var(), Term::atom("name"), n); })
                 : std::nullopt;
        // A link needs both a name on its name host and a start with a path. One that lacks either
        // is passed over, and the remaining links are still tried.
        if (!name) continue;
        const std::optional<Term> start =
            lookups::first_value([&](const Term& s) { return connects(link, s, submodel); });
        const std::optional<Term> path = start ? submodelpath(*start) : std::nullopt;
        if (!path) continue;
        // Each usable link is one answer: its name as the role, and the path of the element it
        // starts from as the base. A true result from k ends the walk.
        if (offer([&] { return unify(role, *name) && unify(base, *path); }, k)) return true;
    }
    return false;
}

std::optional<Term> submodel_type(const Term& submodel) {
    // The kinds are tried in a fixed order and the first that fits gives the wording: roles, by
    // record, population, conditional, then plain dimensions. A submodel with both a role and
    // dimensions is therefore described by its role. The result is empty only when there is no
    // path.
    const std::optional<Term> path = submodelpath(submodel);
    if (!path) return std::nullopt;
    std::vector<std::pair<Term, Term>> roles;
    {
        const Term role = Term::var(), base = Term::var();
        role_from_base(submodel, role, base, [&] {
            roles.emplace_back(role.deref(), base.deref());
            return false;
        });
    }
    if (!roles.empty()) {
        const auto& [role1, base1] = roles.front();
        // Looks for the first role whose name differs from the first one; any after that are
        // ignored. Roles p from A and q from B give the association text, p and q both from A give
        // the self-association text, and p alone, or p twice, falls out of the loop to the
        // satellite text.
        for (std::size_t i = 1; i < roles.size(); ++i) {
            if (compare(roles[i].first, role1) == 0) continue;
            const auto& [role2, base2] = roles[i];
            // The bases are compared as written text, that is, by path.
            if (plain(base2) != plain(base1))
                return message("list_assoc_sm",
                               {*path, base1, text_atom(plain(role1)), base2, text_atom(plain(role2))});
            return message("list_selfassoc_sm", {*path, base1, text_atom(plain(role1)), text_atom(plain(role2))});
        }
        return message("list_satellite_sm", {*path, text_atom(plain(role1)), base1});
    }
    if (by_record(submodel)) return message("list_by_record_sm", {*path});
    if (is_population(submodel)) return message("list_pop_sm", {*path});
    if (is_conditional(submodel)) {
        const Term dims = Term::var();
        // A conditional submodel whose size is unknown or the empty list gets the wording without
        // dimensions.
        if (get_node_size(submodel, dims) && !dims.deref().is_nil())
            return message("list_cond_sm", {*path, text_atom(plain(dims))});
        return message("list_unicond_sm", {*path});
    }
    const Term dims = Term::var();
    // An ordinary single submodel gets the empty atom and not an empty optional, because
    // display_submodels stops the listing when the optional is empty.
    if (!get_all_dims(submodel, dims) || dims.deref().is_nil()) return Term::atom("");
    return message("list_multi_sm", {*path, text_atom(plain(dims))});
}

Term make_min_max_line(const Term& node) {
    const std::optional<Term> low = level0(node, "min_val"), high = level0(node, "max_val");
    std::string text;
    // Limits 0 and 10 give "Minimum = 0, Maximum = 10". With only the upper one the comma is left
    // out, giving "Maximum = 10", and with neither the text is empty.
    if (low) text = "Minimum = " + plain(*low);
    if (high) text += (low ? ", " : "") + std::string("Maximum = ") + plain(*high);
    return text_atom(text);
}

std::optional<Term> get_flows(const Term& compartment, const Term& direction) {
    // Links without a caption are left out, and no flows give an empty list. A value is returned
    // in every case, which write_eqn_term relies on when it dereferences the result untested.
    std::vector<Term> captions;
    const Term link = Term::var();
    flows(Term::list({Term::atom("flow")}), direction, compartment, link, [&] {
        const std::optional<Term> caption = lookups::first_value([&](const Term& c) { return caption_for(link, c); });
        if (caption) captions.push_back(*caption);
        return false;
    });
    return Term::list(captions);
}

bool write_eqn_term(const Term& submodel, const Term& key, const Term& bounds, const Term& flows_in,
                    const Term& flows_out, Cont k) {
    for (const Term& c : drawing_contents_of(submodel)) {
        const std::optional<Entry> entry = entry_of(c);
        // An element that is a ghost gets no entry, even when an equation was found for it.
        if (!entry || is_ghost(entry->host)) continue;
        const std::optional<Term> cls = lookups::first_value([&](const Term& t) { return find_type(entry->host, t); });
        const std::optional<std::string> equation = equation_text(entry->equation, entry->data);
        if (!cls || !equation) continue;
        const std::optional<Term> caption =
            lookups::first_value([&](const Term& t) { return caption_for(entry->host, t); });
        // `null` marks an element that cannot have flows listed, as distinct from a compartment
        // with none, which gets an empty list.
        Term in = Term(null_a), out = Term(null_a);
        if (cls->deref().is_atom(compartment_a)) {
            in = *get_flows(entry->host, Term::atom("in"));
            out = *get_flows(entry->host, Term::atom("out"));
        }
        // The order of the arguments matters: display_submodels sorts on this term and reads its
        // parts by position, 0 to 3. With class and caption in front, entries of one class come
        // together, and the host at the end keeps apart two elements that agree in all the rest. A
        // missing caption becomes a single space.
        const Term entry_key =
            Term::compound("key", {*cls, caption.value_or(Term::atom(" ")), text_atom(*equation), entry->host});
        if (offer([&] {
                return unify(key, entry_key) && unify(bounds, make_min_max_line(entry->data)) &&
                       unify(flows_in, in) && unify(flows_out, out);
            }, k))
            return true;
    }
    return false;
}

bool display_submodels(const Term& number, const Term& submodels) {
    const Term& first = number.deref();
    if (!first.is_int()) return false;
    int64_t n = first.as_int();
    for (const Term& submodel : lookups::list_items(submodels)) {
        const std::optional<Term> path = submodelpath(submodel);
        const std::optional<Term> type = submodel_type(submodel);
        // A submodel without a path or type ends the whole listing with false. Headings and
        // entries already sent stay sent.
        if (!path || !type) return false;
        const Term step = lookups::first_value([&](const Term& v) {
                              return has_class_refinement(submodel, Term::compound("of", {Term::atom("step"), v}));
                          }).value_or(Term(null_a));
        // The heading goes first, as the variables sent after it carry no submodel of their own.
        // Starting from 1, three submodels are numbered 1, 2 and 3.
        send_command(Term::list({Term::atom("equationlisting_addsubmodel"), submodel, printed_word(Term::integer(n)),
                                 printed_word(*path), printed_word(step), printed_word(*type)}));
        std::vector<Term> entries;
        {
            const Term key = Term::var(), bounds = Term::var(), in = Term::var(), out = Term::var();
            write_eqn_term(submodel, key, bounds, in, out, [&] {
                // The four values are copied into one term because the variables are bound again
                // for the next answer. Sending waits until all entries are in, since they are
                // sorted first.
                entries.push_back(Term::compound("entry", {key.deref(), bounds.deref(), in.deref(), out.deref()}));
                return false;
            });
        }
        sort_terms(entries, true);
        for (const Term& entry : entries) {
            const Term& key = entry.arg(0);
            send_command(Term::list({Term::atom("equationlisting_addvariable"), key.arg(3), printed_word(key.arg(0)),
                                     printed_word(key.arg(1)), printed_word(key.arg(2)), printed_word(entry.arg(1)),
                                     printed_word(entry.arg(2)), printed_word(entry.arg(3))}));
            // Tk's `update idletasks` carries out pending redraws, so a long listing can be seen
            // to grow entry by entry.
            send_command(Term::list({Term::atom("update idletasks")}));
        }
        ++n;
    }
    return true;
}

}  // namespace eng
