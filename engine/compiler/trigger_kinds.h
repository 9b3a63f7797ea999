// The kinds of the function nodes whose hosts depend on triggers, bounds or
// their place in the model.  Each row reads the node as the function-node
// builder sees it and says what its main instance is.
//
//   state      state: (trigger_magnitude('') = Trig, Chosen), Chosen from
//              the rules by choosify/4; ahead of it the host's
//              init_function with the rules' reset value on the same target
//   event      limit (code 1): with_phase(Ph, [], check_limit(E, Min, Max,
//              Bounds, Ph, HistTarget)), units int for both bounds, else
//              boolean, its history store ahead of it;
//              magnitude (code 0), and squirts: event(E, Trig), or
//              event(after(A, B, PipeTarget), Trig) with the delay pipe
//              ahead of it
//   condition  id_function of the lookup form for a lookup condition, else
//              function of the test; with triggers
//              (trigger_magnitude('') = Trig, choose(Trig != 0, E, Else)),
//              Else 0 for a lookup and "false" otherwise
//   alarm      al_function: al_spec(E, Trig, Action), its target name and
//              Action bound into its submodel loop's action slot as
//              al_action(Name, Action)
//   channel    function: (trigger_magnitude('') = Trig,
//              choose(Trig != 0, E, 0)) for a triggered immigration,
//              reproduction or loss
//
// Every row but the state, the limit and an untriggered condition ends the
// patterns with the trigger patterns.
#pragma once

#include "compiler/function_instances.h"

namespace eng {

// Fails for rules that choosify/4 does not take.
bool state_kind(const FunctionNodeView& view, KindChoice& choice);
// Raises no_antecedents_for_derived(Caption) for a magnitude without
// discrete inputs.
bool event_kind(const FunctionNodeView& view, KindChoice& choice);
bool squirt_kind(const FunctionNodeView& view, KindChoice& choice);
// Commits only for a lookup condition.
bool condition_kind(const FunctionNodeView& view, KindChoice& choice);
// Fails unless the path begins with a fixed-membership submodel's entry.
bool alarm_kind(const FunctionNodeView& view, KindChoice& choice);
bool triggered_channel_kind(const FunctionNodeView& view, KindChoice& choice);

}  // namespace eng
