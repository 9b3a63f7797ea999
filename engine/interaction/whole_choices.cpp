#include "interaction/whole_choices.h"

#include "diagram/caption_focus.h"
#include "diagram/front_end_settings.h"
#include "session/session_start_services.h"
#include "session/session_state.h"

namespace eng {

namespace {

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

}  // namespace eng
