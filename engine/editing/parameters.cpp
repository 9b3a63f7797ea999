/*
 * Reads and changes Key of Value properties of nodes and arcs through one table with a row for
 * each level from 0 to 2. words_for turns a level term into its row, or null for any other term,
 * and the public functions call the row's read, add or remove word. add_parameter replaces a value
 * by clear_av_pair followed by add_av_pair inside one edit.
 */
#include "editing/parameters.h"

#include "editing/edit_scope.h"
#include "model/link_vocabulary.h"
#include "model/node_vocabulary.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom of_atom("of");

// The vocabulary words of one attribute level.
struct LevelWords {
    bool (*read)(const Term&, const Term&, Cont);
    bool (*add)(const Term&, const Term&);
    bool (*remove)(const Term&, const Term&);
    // When set, clear_av_pair removes nothing unless the key is fully bound.
    bool removal_needs_ground_key;
};

// These wrappers pick the form that takes a continuation, so that the table can hold plain
// function pointers.
bool read_class_refinement(const Term& n, const Term& p, Cont k) { return has_class_refinement(n, p, k); }
bool read_model_refinement(const Term& n, const Term& p, Cont k) { return has_model_refinement(n, p, k); }
bool read_attribute(const Term& a, const Term& p, Cont k) { return has_attribute(a, p, k); }

// The index is the attribute level, so the order of the rows must stay.
const LevelWords level_words[] = {
    {read_class_refinement, has_new_class_refinement, no_longer_has_class_refinement, false},
    {read_model_refinement, has_new_model_refinement, no_longer_has_model_refinement, false},
    {read_attribute, has_new_attribute, no_longer_has_attribute, true},
};

const LevelWords* words_for(const Term& level) {
    const Term& l = level.deref();
    if (!l.is_int() || l.as_int() < 0 || l.as_int() > 2) return nullptr;
    return &level_words[l.as_int()];
}

Term property(const Term& key, const Term& value) { return Term::compound(of_atom, {key, value}); }

// Binds an unbound argument to ''; true when the argument is then ''.
bool empty_or_made_empty(const Term& t) {
    const Term& d = t.deref();
    if (d.is_var()) return unify(d, Term());
    return d.is_atom(atoms::empty);
}

}  // namespace

void clear_av_pair(const Term& element, const Term& level, const Term& key) {
    const LevelWords* words = words_for(level);
    if (!words || element.deref().is_var()) return;
    if (words->removal_needs_ground_key && !is_ground(key)) return;
    TrailScope scope;  // the removed value is not handed back
    words->remove(element, property(key, Term::var()));
}

bool add_av_pair(const Term& element, const Term& level, const Term& key, const Term& value) {
    const LevelWords* words = words_for(level);
    return words && words->add(element, property(key, value));
}

bool add_parameter(const Term& element, const Term& level, const Term& key, const Term& value) {
    // Returns before element and level are looked at, so an empty key succeeds even with an
    // unknown level.
    if (empty_or_made_empty(key)) return true;
    return as_one_edit([&] {
        clear_av_pair(element, level, key);
        // If key k holds 1, the value 2 leaves k of 2, while the value '' leaves no k at all.
        return empty_or_made_empty(value) || add_av_pair(element, level, key, value);
    });
}

bool get_av_pair(const Term& element, const Term& level, const Term& key, const Term& value, Cont k) {
    const Term prop = property(key, value);
    if (!level.deref().is_var()) {
        const LevelWords* words = words_for(level);
        return words && words->read(element, prop, k);
    }
    for (int l = 0; l <= 2; ++l) {
        // Bindings made for a level without an accepted answer are undone before the next is
        // tried; on success they stay for the caller.
        const TrailMark mark = trail().mark();
        if (unify(level, Term::integer(l)) && level_words[l].read(element, prop, k)) return true;
        trail().undo_to(mark);
    }
    return false;
}

bool get_av_pair(const Term& element, const Term& level, const Term& key, const Term& value) {
    return get_av_pair(element, level, key, value, [] { return true; });
}

}  // namespace eng
