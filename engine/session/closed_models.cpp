#include "session/closed_models.h"

#include <vector>

#include "diagram/window_drawing.h"
#include "editing/deletion.h"
#include "session/abandoned_moves.h"
#include "session/autosave_logs.h"
#include "session/box_sizes.h"
#include "session/save_status.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "session/undo_ring.h"
#include "support/owed_work.h"

namespace eng {
namespace {

struct Noted {
    Atom model;
    bool set_aside;  // to go; else handed over, the front end not yet closing it
};

// Reserved ahead, so that setting a model aside asks for no memory.
std::vector<Noted>& noted() {
    static std::vector<Noted> models;
    return models;
}

Noted* find(Atom model) {
    for (Noted& n : noted())
        if (n.model == model) return &n;
    return nullptr;
}

}  // namespace

void make_room_to_set_aside() { noted().reserve(noted().size() + 1); }

void hand_over_model(const Term& model) {
    const Term& m = model.deref();
    if (!m.is_atom() || find(m.as_atom())) return;
    make_room_to_set_aside();
    noted().push_back({m.as_atom(), false});
}

void set_aside_closed_model(const Term& model) noexcept {
    const Term& m = model.deref();
    if (!m.is_atom()) return;
    if (Noted* n = find(m.as_atom())) {
        n->set_aside = true;
    } else if (noted().size() < noted().capacity()) {
        noted().push_back({m.as_atom(), true});
    } else {
        return;
    }
    owe_work(OwedWork::closed_model, m.as_atom());
}

void forget_closed_model(const Term& model) noexcept {
    const Term& m = model.deref();
    if (!m.is_atom()) return;
    std::erase_if(noted(), [&](const Noted& n) { return n.model == m.as_atom(); });
    settle_work(OwedWork::closed_model, m.as_atom());
}

bool is_closed_model(const Term& model) {
    const Term& m = model.deref();
    return m.is_atom() && find(m.as_atom());
}

void finish_closed_model(const Term& model) {
    const Term& m = model.deref();
    if (!m.is_atom()) return;
    // What a removal cut short left pending is let go of first: the model
    // goes with no undo step, and the room may be what the rest needs.
    scrap_move(m);
    end_running_session(m);
    superfast_delete(m);
    fast_delete(m);
    scrap_move(m);
    // The deletion closes the windows that show the model; none may stay
    // counted once the front end has closed it.
    for (const Term& window : windows_recorded_for(m)) delete_window(window);
    clear_model_file(m);
    forget_box_sizes(m);
    forget_save_status(m);
    forget_ring(m);
    forget_autosave(m);
    forget_closed_model(m);
}

namespace {

void finish_left_removal(Atom model) {
    scrub_run(Term(model), Term::integer(1));
    kill_helpers(Term(model));
    finish_closed_model(Term(model));
}

// The removal owed of Model, or of every model set aside (Atom()).
void finish_removal_owed(Atom model, Atom) {
    if (model != Atom()) {
        if (const Noted* n = find(model); n && n->set_aside) finish_left_removal(model);
        return;
    }
    std::vector<Atom> left;
    for (const Noted& n : noted())
        if (n.set_aside) left.push_back(n.model);
    for (Atom each : left) finish_left_removal(each);
}

}  // namespace

void provide_closed_models() { finish_owed_work_by(OwedWork::closed_model, finish_removal_owed); }

}  // namespace eng
