/*
 * Runs three property dialogs on the same path: look up the element's caption, show the dialog
 * with it, and convert the reply's texts with strings_to_atoms. A missing caption returns empty
 * before any dialog is shown, and an empty answer from the front end is passed on as empty, so
 * callers cannot tell the two apart.
 */
#include "dialog/element_dialogs.h"

#include <string>
#include <vector>

#include "dialog/reply_texts.h"
#include "frontend/property_dialogs.h"
#include "model/captions.h"
#include "terms/trail.h"
#include "text/code_lists.h"

namespace eng {
namespace {

std::optional<Term> caption_of_element(const Term& element) {
    const Term caption = Term::var();
    if (!caption_for(element, caption)) return std::nullopt;
    return caption.deref();
}

// Each text becomes a code list, the form in which strings_to_atoms receives the single texts too.
Term texts_term(const std::vector<std::string>& texts) {
    std::vector<Term> items;
    for (const std::string& t : texts) items.push_back(code_list(t));
    return Term::list(items);
}

}  // namespace

std::optional<Term> do_disag_dialog(const Term& window, const Term& submodel, const Term& settings) {
    const auto caption = caption_of_element(submodel);
    if (!caption) return std::nullopt;
    const auto answer = tk_do_disag_dialog(window, *caption, settings);
    if (!answer) return std::nullopt;
    // disag_answer_term shapes the reply into a term first; the conversion then runs over that
    // whole term.
    return strings_to_atoms(disag_answer_term(*answer));
}

std::optional<RelationChoices> do_relation_dialog(const Term& window, const Term& element, const Term& a,
                                                  const Term& b, const Term& c, const Term& d) {
    const auto caption = caption_of_element(element);
    if (!caption) return std::nullopt;
    const auto answer = tk_do_relation_dialog(window, *caption, a, b, c, d);
    if (!answer) return std::nullopt;
    // The fields are filled in the order first, rest, second, though second comes before the rest
    // in the reply. Swapping the last two would still compile, since all three are Terms.
    return RelationChoices{strings_to_atoms(code_list(answer->first)), strings_to_atoms(texts_term(answer->rest)),
                           strings_to_atoms(code_list(answer->second))};
}

std::optional<TextItemChoices> do_text_item_dialog(const Term& window, const Term& element, const Term& items) {
    const auto caption = caption_of_element(element);
    if (!caption) return std::nullopt;
    const auto answer = tk_do_text_item_dialog(window, *caption, items);
    if (!answer) return std::nullopt;
    return TextItemChoices{strings_to_atoms(code_list(answer->first)), strings_to_atoms(texts_term(answer->rest))};
}

}  // namespace eng
