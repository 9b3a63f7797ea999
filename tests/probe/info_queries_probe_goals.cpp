// Probe goals over the information queries and the context search: the
// requests and their text helpers, value propagation, the equation inputs
// and trigger choices, the search with its folding and matching, and the
// marked components they rely on (the hand-back variable and the short
// file name come with the window titles).  Texts come back as code lists.
#include <vector>

#include "interaction/context_search.h"
#include "interaction/info_queries.h"
#include "interaction/value_propagation.h"
#include "probe.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

bool unify_text(const Term& out, const std::optional<std::string>& text) { return text && unify_codes(out, *text); }

void register_info_goals() {
    register_probe_relation("get_info", 4,
                            [](const Term& g, Cont k) { return get_info(g.arg(0), g.arg(1), g.arg(2), g.arg(3), k); });
    register_probe_goal("tk_get_info", 3, [](const Term& g) { return tk_get_info(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("units_for", 2, [](const Term& g) { return unify_text(g.arg(1), units_for(g.arg(0))); });
    register_probe_goal("to_text_prefix", 2,
                        [](const Term& g) { return unify_text(g.arg(1), to_text_prefix(g.arg(0))); });
    register_probe_goal("build_suffix", 2, [](const Term& g) {
        std::vector<Term> items;
        if (!list_to_vector(g.arg(0), items)) return false;
        std::vector<std::string> texts;
        for (const Term& t : items) texts.push_back(text_arg(t));
        return unify_codes(g.arg(1), build_suffix(texts));
    });
    register_probe_relation("value_propagates", 4, [](const Term& g, Cont k) {
        return value_propagates(g.arg(0), g.arg(1), g.arg(2), g.arg(3), k);
    });
    register_probe_relation("multi_prop", 4,
                            [](const Term& g, Cont k) { return multi_prop(g.arg(0), g.arg(1), g.arg(2), g.arg(3), k); });
    register_probe_relation("follow_seln_infs", 2,
                            [](const Term& g, Cont k) { return follow_seln_infs(g.arg(0), g.arg(1), k); });
    register_probe_goal("get_params", 2, [](const Term& g) { return get_params(g.arg(0), g.arg(1)); });
    register_probe_goal("get_triggers", 2, [](const Term& g) { return get_triggers(g.arg(0), g.arg(1)); });
    register_probe_goal("tk_get_params", 2, [](const Term& g) { return get_params(g.arg(0), g.arg(1)); });
    register_probe_goal("tk_get_triggers", 2, [](const Term& g) { return get_triggers(g.arg(0), g.arg(1)); });
}

void register_search_goals() {
    register_probe_goal("context_find", 3, [](const Term& g) { return context_find(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("tk_context_find", 3,
                        [](const Term& g) { return context_find(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("squint_at", 2, [](const Term& g) { return unify_codes(g.arg(1), squint_at(text_arg(g.arg(0)))); });
    register_probe_goal("is_infix", 2, [](const Term& g) { return is_infix(text_arg(g.arg(0)), text_arg(g.arg(1))); });
}

void register_service_goals() {
}

void register_info_queries_probe_goals() {
    register_info_goals();
    register_search_goals();
    register_service_goals();
}

const ProbeArea area(&register_info_queries_probe_goals);

}  // namespace
}  // namespace eng::probe
