// The goals by which the front end reports what the user does on a
// diagram window: each makes its window current, finishes pending window
// resizes or commits the caption being edited as its row says, then hands
// on to one handler and answers as that handler ends, except tk_menu/3
// (exit also when the command fails) and tk_in_days/1 (always exit).
// Presses, drags and tk_embrace/2 with a window that shows no model or
// coordinates that are not numbers fail before anything is changed.  A
// pointer event or menu command that would need a node or arc identifier
// past the store's last slot (identifiers_used_up, fresh_identifiers.h)
// fails (tk_menu/3 still answers exit): what it changed is withdrawn when
// nothing was pending as it began, and the user gets the warning
// identifiers_used_up(Kind).
#pragma once

#include "terms/term.h"

namespace eng {

// Pointer events.  tk_click/4 and tk_click_obj/6 make the window current
// and finish the resizes; tk_click_obj/6 hands on by Kind (click,
// clicktext, doubleclick; any other fails); tk_doubleclick/4 finishes the
// resizes only.  Each press then begins a gesture, whose changes a failed
// release takes back (gesture_changes.h).  Both double clicks keep
// log_interaction/0 around the handler.
bool tk_click(const Term& window, const Term& x, const Term& y, const Term& code);
bool tk_click_obj(const Term& window, const Term& kind, const Term& x, const Term& y, const Term& element,
                  const Term& code);
bool tk_doubleclick(const Term& window, const Term& x, const Term& y, const Term& code);
bool tk_drag(const Term& x, const Term& y);
bool tk_unclick(const Term& a, const Term& b);

// Menus, tools and modes.  tk_menu/3 finishes the resizes unless Window
// is ".hi.canvas", commits, and succeeds whether the command does or not;
// tk_menu_select/2 fails at once for a Source other than from_box.
bool tk_menu(const Term& window, const Term& menu, const Term& item);
bool tk_menu_select(const Term& cls, const Term& source);
bool tk_mode_select(const Term& mode);
bool tk_bar_edit_menu(const Term& window);
// tk_undo/2, tk_redo/2 (Index, Windows): the step in the window at
// position Index (from 0) of Windows; fails for no such position.
bool tk_undo(const Term& index, const Term& windows);
bool tk_redo(const Term& index, const Term& windows);

// Questions handed back through fromProlog (tk_get_info/3 is with the
// information queries).
bool tk_get_params(const Term& window, const Term& element);
bool tk_get_triggers(const Term& window, const Term& element);
bool tk_context_find(const Term& window, const Term& text, const Term& field);

// Windows, captions and settings.
bool tk_embrace(const Term& window, const Term& element);
bool tk_abandon();
bool tk_abandon_eqn();
bool tk_resize_top_win(const Term& window, const Term& width, const Term& height);
bool tk_set_new_size(const Term& model, const Term& kind, const Term& size, const Term& anchor);
bool tk_change_size(const Term& model, const Term& kind, const Term& size, const Term& anchor);
bool tk_change_enum_type(const Term& model, const Term& text);
bool tk_run_settings_tweaked(const Term& model);
bool tk_kill_everything(const Term& any);
bool tk_certain_death_node(const Term& window);
bool tk_do_colours(const Term& element, const Term& mode);
bool tk_append_to_log(const Term& model, const Term& record);

// log_interaction/0: true while a double-click handler runs (a copy stays
// after one that failed).
bool log_interaction();

// Start-up: every entry goal becomes a goal of the front end.
void provide_entry_goals();

}  // namespace eng
