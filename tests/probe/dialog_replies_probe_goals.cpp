// Probe goals over the judging of the equation dialog's replies.  A reply
// is a list of texts, each a code list or an atom ([] the empty text).
#include <string>
#include <vector>

#include "dialog/reply_validation.h"
#include "terms/error.h"
#include "probe.h"

namespace eng::probe {
namespace {

std::vector<std::string> reply_texts(const Term& list) {
    std::vector<Term> items;
    if (!list_to_vector(list, items)) throw_type_error("list", list);
    std::vector<std::string> texts;
    for (const Term& item : items) texts.push_back(item.is_nil() ? std::string() : text_arg(item));
    return texts;
}

void register_dialog_reply_goals() {
    register_probe_goal("update_equation", 4, [](const Term& g) {
        return unify_found(g.arg(3), update_equation(g.arg(0), g.arg(1), reply_texts(g.arg(2))));
    });
}

const ProbeArea area(&register_dialog_reply_goals);

}  // namespace
}  // namespace eng::probe
