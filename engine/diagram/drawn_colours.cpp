#include "diagram/drawn_colours.h"

#include <array>
#include <cstddef>
#include <new>
#include <optional>
#include <unordered_map>
#include <vector>

#include "diagram/completeness.h"
#include "diagram/highlights.h"
#include "diagram/session_access.h"
#include "model/drawing_containment.h"
#include "model/gone_elements.h"
#include "support/owed_work.h"
#include "support/spare_room.h"

namespace eng {

namespace {

// What the windows were told of a drawn element: its key (Atom() where
// windows were told different keys), and whether it waits to be checked.
struct Told {
    Atom key;
    bool noted = false;
};

std::unordered_map<Atom, Told>& told() {
    static std::unordered_map<Atom, Told> keys;
    return keys;
}

// The elements waiting to be checked, each once; its room is kept at least
// as large as the number of drawn elements, so that noting asks for none.
std::vector<Atom>& noted() {
    static std::vector<Atom> elements;
    return elements;
}

// The top-level models whose every drawn element waits to be checked;
// when more are noted than the table holds, every model.
std::array<Atom, 8> models;
std::size_t model_count = 0;
bool every_model = false;

bool flushing = false;

// How many drawn elements wait to be checked (the list may also hold
// elements settled since they were noted).
std::size_t waiting = 0;

std::optional<Atom> atom_of(const Term& t) {
    const Term& d = t.deref();
    if (!d.is_atom()) return std::nullopt;
    return d.as_atom();
}

void owe_every_redraw_now() noexcept { owe_work(OwedWork::redraw, Atom()); }

void note(Atom element, Told& entry) noexcept {
    if (entry.noted) return;
    std::vector<Atom>& list = noted();
    // Elements settled since they were noted give their room back.
    if (list.size() == list.capacity())
        std::erase_if(list, [](Atom e) {
            const auto it = told().find(e);
            return it == told().end() || !it->second.noted;
        });
    if (list.size() == list.capacity()) return owe_every_redraw_now();
    entry.noted = true;
    ++waiting;
    list.push_back(element);
}

void unnote(Told& entry) noexcept {
    if (!entry.noted) return;
    entry.noted = false;
    --waiting;
}

bool in_noted_model(Atom element) {
    if (every_model) return true;
    const std::optional<Atom> top = toplevel_model(element);
    if (!top) return false;
    for (std::size_t i = 0; i < model_count; ++i)
        if (models[i] == *top) return true;
    return false;
}

// The elements of the noted models join the notes.
void note_models() {
    if (model_count == 0 && !every_model) return;
    for (auto& [element, entry] : told())
        if (!entry.noted && in_noted_model(element)) note(element, entry);
    model_count = 0;
    every_model = false;
}

// One noted element checked: recoloured where its windows were told
// another key than its flash colour.  On an error it stays noted.
void check_one(Atom element) {
    auto it = told().find(element);
    if (it == told().end() || !it->second.noted) return;
    unnote(it->second);
    if (names_gone_element(Term(element))) {
        told().erase(it);
        return;
    }
    try {
        const Term key = Term::var();
        {
            // Only read: a verdict found here is not stored as a mark.
            const CompletenessUnmarked unmarked;
            if (!get_flash(Term(element), key) || !key.deref().is_atom()) return;
        }
        it = told().find(element);
        if (it == told().end() || it->second.key == key.deref().as_atom()) return;
        change_color(Term(element), key);
    } catch (...) {
        colour_may_change(Term(element));
        throw;
    }
}

void check_noted() {
    note_models();
    while (!noted().empty()) {
        const Atom element = noted().back();
        noted().pop_back();
        check_one(element);
    }
}

}  // namespace

void drawn_with_key(const Term& element, const Term& key) {
    const std::optional<Atom> e = atom_of(element), k = atom_of(key);
    if (!e || !k) return;
    try {
        auto [it, fresh] = told().try_emplace(*e, Told{*k});
        if (fresh) {
            std::vector<Atom>& list = noted();
            if (list.capacity() < told().size()) list.reserve(2 * told().size());
        } else if (it->second.key != *k) {
            // Its other windows may still show the key they were told.
            it->second.key = Atom();
            note(*e, it->second);
        }
    } catch (const std::bad_alloc&) {
        // Not followed from here on: the windows are drawn again whole.
        no_longer_drawn(element);
        owe_every_redraw_now();
    }
}

void recoloured_with_key(const Term& element, const Term& key) {
    const std::optional<Atom> e = atom_of(element), k = atom_of(key);
    if (!e || !k) return;
    const auto it = told().find(*e);
    if (it != told().end()) it->second.key = *k;
}

void colour_settled(const Term& element) noexcept {
    const std::optional<Atom> e = atom_of(element);
    if (!e) return;
    const auto it = told().find(*e);
    if (it != told().end()) unnote(it->second);
}

void no_longer_drawn(const Term& element) noexcept {
    const std::optional<Atom> e = atom_of(element);
    if (!e) return;
    const auto it = told().find(*e);
    if (it == told().end()) return;
    unnote(it->second);
    told().erase(it);
}

void colour_may_change(const Term& element) noexcept {
    const std::optional<Atom> e = atom_of(element);
    if (!e) return;
    const auto it = told().find(*e);
    if (it != told().end()) note(*e, it->second);
}

void colours_may_change_within(Atom toplevel) noexcept {
    for (std::size_t i = 0; i < model_count; ++i)
        if (models[i] == toplevel) return;
    if (model_count == models.size()) {
        every_model = true;
        return;
    }
    models[model_count++] = toplevel;
}

void bring_colours_up_to_date() noexcept {
    // A goal nested in the check (one the front end sent while a
    // recolouring waited) leaves its notes to the check under way.
    if (flushing) return;
    // Nothing to check: the common goal asks for no memory here.
    if (waiting == 0 && model_count == 0 && !every_model) {
        noted().clear();
        return;
    }
    try {
        if (hooks::display_suspended()) return;
    } catch (...) {
        return owe_every_redraw_now();
    }
    flushing = true;
    const bool checked = run_on_spare_room([] { check_noted(); });
    flushing = false;
    if (checked) return;
    // The redraw owed tells every window every key afresh.
    for (Atom element : noted()) {
        const auto it = told().find(element);
        if (it != told().end()) unnote(it->second);
    }
    noted().clear();
    model_count = 0;
    every_model = false;
    owe_every_redraw_now();
}

void forget_drawn_colours() noexcept {
    told().clear();
    noted().clear();
    waiting = 0;
    model_count = 0;
    every_model = false;
}

}  // namespace eng
