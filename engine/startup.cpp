#include "startup.h"

#include <pthread.h>

#include <cstdio>
#include <new>
#include <optional>

#include "equations/macro_table.h"
#include "frontend/command_layer_goals.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "frontend/messages.h"
#include "text/operators.h"
#include "frontend/protocol.h"
#include "session/session_start.h"
#include "session/drawing_style.h"
#include "session/highlight.h"
#include "session/abandoned_moves.h"
#include "session/autosave_logs.h"
#include "session/closed_models.h"
#include "session/owed_takings_back.h"
#include "session/desktop_withdrawal.h"
#include "session/identifier_holders.h"
#include "session/box_sizes.h"
#include "session/session_windows.h"
#include "session/session_state.h"
#include "session/drawing_access.h"
#include "session/step_drawing_hooks.h"
#include "diagram/component_boxes.h"
#include "diagram/outline_crossings.h"
#include "diagram/window_drawing.h"
#include "interaction/desktop_entry.h"
#include "interaction/entry_goals.h"
#include "interaction/model_windows.h"
#include "modelfiles/editing_services.h"
#include "dialog/progress_messages.h"
#include "dialog/type_descriptions.h"
#include "dialog/build_requests.h"
#include "dialog/equation_exchange.h"
#include "dialog/index_names.h"
#include "diagram/completeness.h"
#include "diagram/enum_definitions.h"
#include "diagram/link_routes.h"
#include "diagram/route_approaches.h"
#include "diagram/unfinished_links.h"
#include "diagram/window_titles.h"
#include "menus/section_routes.h"
#include "menus/submodel_properties.h"
#include "interaction/deletion.h"
#include "interaction/drawn_routes.h"
#include "interaction/links_follow.h"
#include "interaction/placement.h"
#include "interaction/propagation.h"
#include "interaction/window_areas.h"
#include "compiler/editing_hooks.h"
#include "codegen/program_file.h"
#include "menus/closing.h"
#include "menus/default_names.h"
#include "menus/menu_dispatch.h"
#include "menus/model_loading.h"
#include "session/move_end.h"
#include "expressions/number_literals.h"
#include "modelfiles/service_hooks.h"
#include "model/database.h"
#include "model/model_goals.h"

namespace eng {

namespace {

// The run-time system the front end is told about in the handshake.
constexpr const char* runtime_identity = "engine 1.0";

}  // namespace

void register_engine_goals() {
    register_model_store_goals();
    register_command_layer_goals();
    provide_progress_messages();
    provide_type_descriptions();
    provide_build_requests();
    provide_equation_exchange();
    provide_index_names();
    provide_highlight();
    provide_drawing_style();
    provide_completeness();
    provide_enum_definitions();
    provide_compiler_services();
    hooks::add_zeros.fill([](const Term& constant, const Term& component, const Term& phase, const Term& values,
                             const Term& sizes, const Term& units) {
        return add_zeros(constant, component, phase, values, sizes, units);
    });
    provide_model_merge();
    provide_session_windows();
    provide_session_state();
    provide_box_sizes();
    provide_drawing_access();
    provide_autosave_logs();
    provide_closed_models();
    provide_owed_takings_back();
    provide_desktop_withdrawal();
    provide_identifier_holders();
    provide_component_boxes();
    provide_outline_crossings();
    provide_window_drawing();
    provide_step_drawing();
    provide_model_windows();
    provide_desktop_entry();
    provide_entry_goals();
    provide_menu_commands();
    provide_link_routes();
    provide_route_approaches();
    provide_drawn_routes();
    provide_propagation();
    provide_placement();
    provide_deletion();
    provide_unfinished_links();
    provide_links_follow();
    provide_window_areas();
    provide_section_routes();
    provide_submodel_properties();
    provide_model_loading();
    provide_default_names();
    provide_closing();
    provide_window_titles();
    provide_move_end();
    provide_abandoned_moves();
    provide_program_writer();
}

namespace {

// The start_fail question, asked once the failed start has let go of what
// it held.  Should asking raise too (memory short again, the front end
// gone), the engine ends all the same, untold.
void show_start_fail(const std::optional<Term>& error) {
    try {
        query(Term::compound("start_fail", {error ? *error : memory_error()}), "error", "top",
              Term::list({Term::atom("ok")}));
    } catch (...) {
    }
}

}  // namespace

bool main_relation() {
    bool started = false, failed = false;
    std::optional<Term> error;  // none: memory ran short
    try {
        empty_tree(Term::atom("dummy"));
        kill_windows();
        std::fputs("\nready\n", stdout);
        std::fflush(stdout);
        started = kickoff(Term::atom(runtime_identity));
    } catch (const EngineError& e) {
        failed = true;
        error = e.term();
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    if (failed) {
        show_start_fail(error);
        return false;
    }
    if (!started) return false;
    tk_main_loop();
    at_wind_up();
    return true;
}

bool runtime_entry(const Term& how) { return how.is_atom(Atom("start")) && main_relation(); }

namespace {

void* run(void*) {
    // Whatever escapes (memory short before the session start, in the
    // idle loop's own clean-up), the engine ends as after a failed start,
    // with status 0, never by an abort.
    try {
        set_up_initial_state();
        // The built-in macros serve the equation reader from the start;
        // the function library loader resets them again when it runs.
        reset_macros();
        register_engine_goals();
        main_relation();
    } catch (...) {
    }
    return nullptr;
}

}  // namespace

int engine_main() {
    // Goals, model text and equations can nest deeply; the term library is
    // iterative where it can be, and the rest gets a large stack.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, std::size_t{1} << 30);
    pthread_t thread;
    if (pthread_create(&thread, &attr, run, nullptr) == 0)
        pthread_join(thread, nullptr);
    else
        run(nullptr);
    pthread_attr_destroy(&attr);
    std::fflush(stdout);
    return 0;
}

}  // namespace eng
