#include "session/session_windows.h"

#include "editing/session_services.h"
#include "frontend/session_commands.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom model_in("model_in"), display_depth("display_depth"), current_window_is("current_window_is"),
    suspended("suspend_display");

constexpr int64_t initial_width = 800, initial_height = 480;

}  // namespace

void create_window(const Term& window, const Term& model) {
    facts().retractall(Term::compound(model_in, {window, Term::var()}));
    facts().assertz(Term::compound(model_in, {window, model}));
}

bool shows_model(const Term& window, const Term& model, Cont k) {
    if (suspend_display()) return false;
    return facts().enumerate(Term::compound(model_in, {window, model}), k);
}

std::vector<Term> windows_showing(const Term& model) {
    std::vector<Term> windows;
    const Term window = Term::var();
    shows_model(window, model, [&] {
        windows.push_back(window.deref());
        return false;
    });
    return windows;
}

void delete_window(const Term& window) {
    facts().retractall(Term::compound(model_in, {window, Term::var()}));
    facts().retractall(Term::compound(display_depth, {window, Term::var(), Term::var()}));
    facts().retractall(Term::compound(current_window_is, {window}));
    tk_kill_window(window);
}

void set_display_depth(const Term& window, const Term& kind, const Term& depth) {
    facts().retractall(Term::compound(display_depth, {window, kind, Term::var()}));
    facts().assertz(Term::compound(display_depth, {window, kind, depth}));
}

bool get_display_depth(const Term& window, const Term& kind, const Term& depth) {
    return facts().first(Term::compound(display_depth, {window, kind, depth}));
}

void make_current(const Term& window) {
    facts().retractall(Term::compound(current_window_is, {Term::var()}));
    facts().assertz(Term::compound(current_window_is, {window}));
}

bool find_current(const Term& window) { return facts().first(Term::compound(current_window_is, {window})); }

bool suspend_display() { return facts().first(Term(suspended)); }

void suspend_display_once() {
    if (!suspend_display()) facts().assertz(Term(suspended));
}

std::pair<int64_t, int64_t> get_initial_window_size() { return {initial_width, initial_height}; }

void provide_session_windows() {
    hooks::create_window.fill([](const Term& window, const Term& model) { create_window(window, model); });
    hooks::set_display_depth.fill(
        [](const Term& window, const Term& kind, const Term& depth) { set_display_depth(window, kind, depth); });
    hooks::suspend_display.fill([] { suspend_display_once(); });
    hooks::initial_window_size.fill([] { return get_initial_window_size(); });
    hooks::windows_showing.fill([](const Term& model) { return windows_showing(model); });
    hooks::delete_window.fill([](const Term& window) { delete_window(window); });
}

}  // namespace eng
