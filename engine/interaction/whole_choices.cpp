#include "interaction/whole_choices.h"

#include "diagram/caption_focus.h"
#include "diagram/front_end_settings.h"
#include "session/session_start_services.h"
#include "session/session_state.h"

namespace eng {

namespace {

// The choice owed its putting back, kept from start-up.
std::optional<ChoiceBefore>& to_put_back() {
    static std::optional<ChoiceBefore> choice;
    return choice;
}

void finish_putting_back(Atom, Atom) {
    if (to_put_back()) to_put_back()->put_back();
    to_put_back().reset();
}

template <class Get>
std::optional<Term> stored(Get get) {
    const Term value = Term::var();
    if (!get(value)) return std::nullopt;
    return value.deref();
}

}  // namespace

ChoiceBefore::ChoiceBefore()
    : mode_(stored([](const Term& t) { return get_mode(t); })),
      adding_(stored([](const Term& t) { return get_adding_object(t); })),
      focus_(stored([](const Term& t) { return has_focus(t); })) {}

void ChoiceBefore::put_back_mode() const {
    if (mode_) set_mode(*mode_);
}

Atom ChoiceBefore::mode() const noexcept {
    return mode_ && mode_->deref().is_atom() ? mode_->deref().as_atom() : Atom();
}

// The mode goes back (the cursor and caption editing with it), then the
// class to add, and last the caption in editing, which the mode's going
// back ended.
void ChoiceBefore::put_back() const {
    if (mode_) {
        hooks::update_mode(*mode_);
        display_mode(*mode_);
    }
    if (adding_) set_adding_object(*adding_);
    if (focus_) give_focus(*focus_);
}

void owe_putting_back(const ChoiceBefore& before) noexcept {
    to_put_back() = before;
    owe_work(OwedWork::choice_put_back, Atom());
}

void provide_whole_choices() { finish_owed_work_by(OwedWork::choice_put_back, finish_putting_back); }

}  // namespace eng
