#include "frontend/canvas_description.h"

#include <string>
#include <vector>

#include "frontend/command_door.h"
#include "frontend/command_parts.h"
#include "text/name_conversion.h"
#include "terms/order.h"
#include "frontend/windowize.h"

namespace eng {
namespace {

struct Rename {
    Term from, to;
};

std::optional<std::vector<Rename>> renames_of(const Term& mapping) {
    std::vector<Term> pairs;
    if (!list_to_vector(mapping, pairs)) return std::nullopt;
    std::vector<Rename> renames;
    for (const Term& p : pairs) {
        if (!p.is_compound(atoms::minus, 2)) return std::nullopt;
        renames.push_back({p.arg(0).deref(), p.arg(1).deref()});
    }
    return renames;
}

bool named_in(const std::vector<Rename>& renames, const Term& name) {
    for (const Rename& r : renames)
        if (identical(r.from, name) || identical(r.to, name)) return true;
    return false;
}

// A name for an item moved aside while a cycle of renames turns; no rename
// of the mapping names it.
Term temporary_name(const std::vector<Rename>& renames, int& counter) {
    for (;;) {
        const Term name = Term::atom_from_internal("/renaming" + std::to_string(++counter) + "/");
        if (!named_in(renames, name)) return name;
    }
}

void send_rename(const Term& window, const Term& from, const Term& to) {
    send_command(Term::list({Term::atom("TransCnvNames"), window, from, to}));
}

}  // namespace

bool inject_graphics(const Term& window, const Term& file) {
    return send_command(Term::list({Term::atom("InjectGraphics"), window, printed_word(file)}));
}

bool translate_canvas_pl_names(const Term& window, const Term& mapping) {
    auto parsed = renames_of(mapping);
    if (!parsed) return false;
    std::vector<Rename> pending = std::move(*parsed);
    const std::vector<Rename> original = pending;
    int counter = 0;
    // pending[0] is the rename in hand; pending[1 .. chain] are the renames
    // pulled in front of the rest while following the chain that led to it,
    // each waiting for the one before it.
    std::size_t chain = 0;
    while (!pending.empty()) {
        const Rename head = pending.front();
        std::size_t blocker = 0;
        for (std::size_t i = 1; i < pending.size() && blocker == 0; ++i)
            if (identical(pending[i].from, head.to)) blocker = i;
        if (blocker > chain) {
            // The item that has the name still has to move: it goes first.
            const Rename next = pending[blocker];
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(blocker));
            pending.insert(pending.begin(), next);
            ++chain;
        } else if (blocker != 0) {
            // The chain has come round to itself: move the item that holds
            // the name aside, and let it take its own new name later.
            const Term aside = temporary_name(original, counter);
            send_rename(window, head.to, aside);
            pending[blocker].from = aside;
        } else {
            if (!identical(head.from, head.to)) send_rename(window, head.from, head.to);
            pending.erase(pending.begin());
            if (chain > 0) --chain;
        }
    }
    return true;
}

bool save_canvas(const Term& window, const Term& file, const Term& depths, const Term& date) {
    if (!is_proper_list(depths)) return false;
    const std::vector<Term> words{Term::atom("WriteDesc"), window, printed_word(file), printed_word(date)};
    return send_command(Term::list(words, depths));
}

bool shift_images(const Term& folder, const Term& images, const Term& direction) {
    std::vector<Term> names;
    if (!list_to_vector(images, names)) return false;
    std::vector<Term> words{Term::atom("ShiftImages"), windowized_word(folder), direction};
    // Image names are file names from the model: each stays one word.
    for (const Term& name : names) words.push_back(plain_value_word(name));
    return send_command(Term::list(words));
}

Term date_is() {
    return name_to_term(safe_tcl_eval(Term::list({Term::atom("clock format [clock seconds] -gmt true")})));
}

}  // namespace eng
