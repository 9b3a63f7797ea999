/*
 * Creates nodes and links in the model and changes a node's class, each inside as_one_edit, so
 * that a step returning false takes back the steps before it. Both creators get their caption from
 * unique_name_for_new, which builds on get_abbrev and tests candidates against the captions
 * already present under the parent. A node stores its caption as a class refinement and a link as
 * its first arc attribute, and the two lookup helpers search in those same places. A change to
 * where a caption is stored therefore needs the matching change in the lookup.
 */
#include "editing/new_components.h"

#include <algorithm>
#include <vector>

#include "editing/edit_scope.h"
#include "editing/implicit_functions.h"
#include "editing/parameters.h"
#include "frontend/messages.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "support/unique_names.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom name_key("name"), of_atom("of"), line_sort("line"), box_sort("box");

Term named(const Term& caption) { return Term::compound(of_atom, {Term(name_key), caption}); }

// Some direct part of parent is captioned `caption`.
bool part_captioned(const Term& parent, const Term& caption) {
    // The scope drops the binding of part, so a test leaves nothing bound. A part with another
    // caption makes the inner call false, and has_part goes on to the next one.
    TrailScope scope;
    const Term part = Term::var();
    return has_part(parent, part, [&] { return has_class_refinement(part, named(caption)); });
}

// Some arc drawn inside parent is captioned `caption`.
bool link_captioned(const Term& parent, const Term& caption) {
    TrailScope scope;
    const Term arc = Term::var();
    return draws_inside(arc, parent, [&] { return has_attribute(arc, named(caption)); });
}

// The [Key, Value] pairs of an attribute list that new_line may add after
// the caption: a proper list, atomic keys, none of them `name`, no key
// twice.
std::optional<std::vector<Term>> line_attribute_pairs(const Term& attributes) {
    std::vector<Term> items;
    if (!list_to_vector(attributes, items)) return std::nullopt;
    std::vector<Atom> keys;
    for (const Term& item : items) {
        std::vector<Term> pair;
        if (!list_to_vector(item, pair) || pair.size() != 2) return std::nullopt;
        const Term& key = pair[0].deref();
        // The key `name` is kept for the caption, which new_line puts in front of these pairs
        // itself.
        if (!key.is_atom() || key.is_atom(name_key)) return std::nullopt;
        // An arc holds a key at most once, so a list such as [[a, 1], [a, 2]] is refused here,
        // before any arc has been made.
        if (std::find(keys.begin(), keys.end(), key.as_atom()) != keys.end()) return std::nullopt;
        keys.push_back(key.as_atom());
    }
    // The pairs go back as list terms, because new_line joins them to the caption pair and
    // add_line_attributes takes them apart again.
    return items;
}

}  // namespace

std::optional<Term> get_abbrev(const Term& cls) {
    const Term& c = cls.deref();
    if (!c.is_atom()) return std::nullopt;
    // The message key is the class name with a suffix: class `tank` asks for tank_abbrev.
    const std::optional<Term> text = expand_message(Term::atom_from_internal(c.as_atom().text() + "_abbrev"), Term(atoms::nil));
    if (!text) return std::nullopt;
    // A key without a text gives the empty text; the class name serves then.
    if (text->deref().is_atom(atoms::empty)) return std::nullopt;
    return text;
}

std::optional<Term> unique_name_for_new(const Term& parent, const Term& cls) {
    const Term& c = cls.deref();
    if (!c.is_atom()) return std::nullopt;
    const Term prefix = get_abbrev(c).value_or(c);
    const bool line = class_has_sort(c.as_atom(), line_sort);
    const bool box = class_has_sort(c.as_atom(), box_sort);
    // The test answers true for a caption that is free. The line sort is looked at first, so a
    // class with both sorts is checked against arcs only.
    return unique_name(prefix, Term::var(), [&](const Term& candidate) {
        if (line) return !link_captioned(parent, candidate);
        if (box) return !part_captioned(parent, candidate);
        return true;
    });
}

bool make_node(const Term& parent, const Term& cls, const Term& node) {
    return as_one_edit([&] {
        // Chosen before the node is placed, so that running out of captions ends the edit with
        // nothing stored.
        const std::optional<Term> caption = unique_name_for_new(parent, cls);
        return caption && is_new_part_of(node, parent) && has_new_class(node, cls) &&
               has_new_class_refinement(node, named(*caption));
    });
}

bool add_line_attributes(const Term& arc, const Term& attributes) {
    std::vector<Term> items;
    if (!list_to_vector(attributes, items)) return false;
    // An edit of its own, because callers can use this without new_line: when the third pair is
    // malformed, the first two are taken back.
    return as_one_edit([&] {
        for (const Term& item : items) {
            std::vector<Term> pair;
            if (!list_to_vector(item, pair) || pair.size() != 2) return false;
            if (!add_av_pair(arc, Term::integer(2), pair[0], pair[1])) return false;
        }
        return true;
    });
}

bool new_line(const Term& type, const Term& attributes, const Term& from, const Term& to, const Term& arc) {
    const Term& t = type.deref();
    if (!t.is_atom() || !class_has_sort(t.as_atom(), line_sort)) return false;
    const std::optional<std::vector<Term>> pairs = line_attribute_pairs(attributes);
    if (!pairs) return false;
    return as_one_edit([&] {
        if (!is_new_connector(arc, Term::compound("to", {Term::compound("from", {from}), to}))) return false;
        if (!has_new_type(arc, t)) return false;
        // The container is read back from the connected arc. This has to come after
        // is_new_connector and before the caption, which must be free within that container.
        const Term parent = Term::var();
        if (!draws_inside(arc, parent)) return false;
        const std::optional<Term> caption = unique_name_for_new(parent, t);
        if (!caption) return false;
        std::vector<Term> all{Term::list({Term(name_key), *caption})};
        all.insert(all.end(), pairs->begin(), pairs->end());
        return add_line_attributes(arc, Term::list(all)) && add_implicit_function(arc, Term::var());
    });
}

bool change_class(const Term& node, const Term& old_class, const Term& new_class) {
    return as_one_edit([&] {
        // has_class goes first because it binds an unbound old_class, so that the removal names
        // the class the node really has.
        return has_class(node, old_class) && no_longer_has_class(node, old_class) && has_new_class(node, new_class);
    });
}

}  // namespace eng
