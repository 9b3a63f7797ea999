/*
 * Makes the words model windows carry and sends titles, captions and menu states to the front end.
 * A title is built in make_header from the model's caption and the short file name quick_file
 * gives; add_window uses it for a new window and reset_titles for those already open. After a
 * rename, update_captions runs reset_titles first and then changes the element's text wherever it
 * is drawn. update_ability also serves callers that reach it through its hook, which
 * provide_window_titles must have filled.
 */
#include "diagram/window_titles.h"

#include <vector>

#include "diagram/node_drawing.h"
#include "diagram/session_access.h"
#include "diagram/window_drawing.h"
#include "editing/session_services.h"
#include "frontend/canvas_editing.h"
#include "frontend/messages.h"
#include "frontend/window_commands.h"
#include "model/captions.h"
#include "model/drawing_containment.h"
#include "support/atom_helpers.h"
#include "text/text_relations.h"
#include "terms/unify.h"

namespace eng {

namespace hooks {
Hook<void(const Term&, const Term&, const Term&, const Term&, const Term&)> update_ability("update_ability");
}  // namespace hooks

namespace {

// The windows in which an element is drawn, as a snapshot.
std::vector<Term> windows_drawing(const Term& element) {
    // The search reports each answer by binding the same variable, so the window is copied before
    // the binding goes. Returning false asks for the next answer; true would stop at the first. A
    // window found twice is listed twice.
    std::vector<Term> windows;
    const Term window = Term::var();
    TrailScope undo;
    find_relevant_windows(element, window, Term::var(), Term::var(), [&] {
        windows.push_back(copy_term(window));
        return false;
    });
    return windows;
}

}  // namespace

bool add_window(const Term& name, const Term& top_model, const Term& model, const Term& box, const Term& window,
                const Term& colours, const Term& number, const Term& depths, const Term& is_top) {
    // The title is made first, so a model without one opens no window. The reply is unified only
    // after the front end has been asked, so a bound Window that differs gives false with the
    // command already sent.
    const std::optional<Term> header = make_header(model);
    if (!header) return false;
    const std::optional<Term> made = tk_add_window(name, top_model, *header, box, colours, number, depths, is_top);
    return made && unify(window, *made);
}

std::optional<Term> make_header(const Term& model) {
    const std::optional<std::string> file = quick_file(model);
    if (!file) return std::nullopt;
    const Term caption = Term::var();
    if (!caption_for(model, caption)) return std::nullopt;
    const std::string model_word = expand_message(Term::atom("model"));
    return Term::atom_from_internal(sys_write_to_chars(caption) + " (" + model_word + ": " + *file + ")");
}

// The slash is looked for before the drive, so "C:/work/pond.x" and "C:pond.x" both give "pond.x".
// A path ending in "/" gives an empty name, not a failure.
std::optional<std::string> quick_file(const Term& model) {
    const Term file = Term::var();
    if (!hooks::get_model_file(model, file)) return expand_message(Term::atom("unsaved"));
    const std::optional<std::string> path = atomic_text(file);
    if (!path) return std::nullopt;
    if (const auto slash = path->rfind('/'); slash != std::string::npos) return path->substr(slash + 1);
    if (path->size() >= 2 && (*path)[1] == ':') return path->substr(2);
    // A bare file name, as named at start, is its own name.
    return path;
}

bool reset_titles(const Term& model) {
    const std::optional<Term> title = make_header(model);
    const Term colour = Term::var(), images = Term::var();
    // Title and colours are both settled before the first message goes out, so a false return
    // leaves every window as it was.
    if (!title || !get_window_colour(model, colour, images)) return false;
    // The images become the tail of the list: colour red with images [a, b] gives [red, a, b].
    const std::vector<Term> first{colour.deref()};
    const Term background = Term::list(first, images.deref());
    for (const Term& window : hooks::windows_showing(model)) change_title_to(window, *title, background);
    return true;
}

bool update_captions(const Term& element) {
    // Nothing is drawn: the title, whose words the front end gives, is
    // not made either.
    if (hooks::display_suspended()) return true;
    if (!reset_titles(element)) return false;
    const Term caption = Term::var();
    if (!caption_for(element, caption)) return false;
    for (const Term& window : windows_drawing(element)) change_text_to(window, element, caption);
    return true;
}

bool update_ability(const Term& model, const Term& item, const Term& menu, const Term& label, const Term& state) {
    const Term& m = model.deref();
    // Taking the atom below needs a bound atom; anything else counts as success with nothing sent.
    if (!m.is_atom()) return true;
    // A containing model that has no window open adds nothing, and the walk goes on to the next
    // level.
    for (Atom level : enclosing(m.as_atom()))
        for (const Term& window : hooks::windows_showing(Term(level)))
            tk_update_ability(window, item, menu, label, state);
    return true;
}

void provide_window_titles() {
    // The hook returns nothing, so the result is dropped here.
    hooks::update_ability.fill([](const Term& model, const Term& item, const Term& menu, const Term& label,
                                  const Term& state) { update_ability(model, item, menu, label, state); });
}

}  // namespace eng
