// The property dialogs the user opens on a submodel, a link and a free
// text item.  Each sends one command and hands back the reply chopped into
// texts, as the front end splits its lists; a front-end error raises.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terms/term.h"

namespace eng {

// The reply of the submodel dialog: [E1, ..., E(n-2), P, R] where P is the
// element E(n-1) chopped and R each element of En chopped.  answered is
// false (the answer []) when the reply holds fewer than two elements.
struct DisagAnswer {
    bool answered = false;
    std::vector<std::string> texts;              // E1 .. E(n-2)
    std::vector<std::string> second_last;        // P
    std::vector<std::vector<std::string>> last;  // R
};

// tk_do_disag_dialog/4: Disaggregate <win> <caption> <V1> ... <V17>, the
// seventeen values of the submodel (get_disag_params/2) each in its own
// form; values after the fourteenth go as plain words.  Empty, with nothing
// sent, when Values is not a proper list of at least fourteen; empty too
// when a chop of the reply fails.
std::optional<DisagAnswer> tk_do_disag_dialog(const Term& window, const Term& caption, const Term& values);

// The answer as the relation gives it: [] or [E1, ..., P, R] of code lists.
Term disag_answer_term(const DisagAnswer& answer);

struct RelationAnswer {
    std::string first, second;
    std::vector<std::string> rest;  // the elements after the second
};

// tk_do_relation_dialog/9: RelationCheck <win> {<caption>} <class> <keys>
// <values> {<comment>}; empty when the reply holds fewer than two elements.
std::optional<RelationAnswer> tk_do_relation_dialog(const Term& window, const Term& caption, const Term& link_class,
                                                    const Term& keys, const Term& values, const Term& comment);

struct TextItemAnswer {
    std::string first;
    std::vector<std::string> rest;
};

// tk_do_text_item_dialog/5: TextCheckAndSet <win> {<caption>} <offset>;
// empty when the reply is an empty list.
std::optional<TextItemAnswer> tk_do_text_item_dialog(const Term& window, const Term& caption, const Term& offset);

}  // namespace eng
