/*
 * Builds the command for each of three dialogs, sends it through safe_tcl_eval and splits the
 * reply with chop_list. The relation and text item dialogs split the reply once; the submodel
 * dialog splits its last two elements further. An empty optional means that the input or the reply
 * did not have the needed shape. disag_answer_term then turns the submodel's answer into nested
 * code lists.
 */
#include "frontend/property_dialogs.h"

#include "frontend/command_door.h"
#include "frontend/command_parts.h"
#include "frontend/front_lists.h"
#include "text/text_relations.h"

namespace eng {
namespace {

constexpr std::size_t fixed_disag_values = 14;

// The word of each of the first fourteen values of the submodel dialog:
// plain (the model's own settings, kept one word each), written in braces,
// made safe, or bracketized.
enum class Form { plain, braces, safe, brackets };
// Indexed by a value's position, so its order must follow that of the submodel's values: indexes 6
// and 10 are made safe, 13 is bracketized. An entry left out at the end would silently count as
// plain, the enumerator with value zero.
constexpr Form disag_forms[fixed_disag_values] = {
    Form::plain, Form::plain,  Form::plain,  Form::plain, Form::braces, Form::plain,  Form::safe,
    Form::plain, Form::braces, Form::braces, Form::safe,  Form::braces, Form::braces, Form::brackets,
};

Term disag_word(Form form, const Term& value) {
    switch (form) {
    case Form::plain: return plain_value_word(value);
    case Form::braces: return printed_word(value);
    case Form::safe: return safe_list(value);
    case Form::brackets: return bracketize(value);
    }
    return value;
}

Term code_lists(const std::vector<std::string>& texts) {
    std::vector<Term> items;
    for (const std::string& t : texts) items.push_back(code_list(t));
    return Term::list(items);
}

}  // namespace

std::optional<DisagAnswer> tk_do_disag_dialog(const Term& window, const Term& caption, const Term& values) {
    std::vector<Term> given;
    // Checked before anything is sent, so a refused list opens no dialog. Seventeen values give a
    // command of twenty words: the name, the window, the caption and the values.
    if (!list_to_vector(values, given) || given.size() < fixed_disag_values) return std::nullopt;
    std::vector<Term> words{Term::atom("Disaggregate"), window, caption_word(caption)};
    for (std::size_t i = 0; i < given.size(); ++i)
        words.push_back(i < fixed_disag_values ? disag_word(disag_forms[i], given[i]) : plain_value_word(given[i]));
    const auto elements = chop_list(safe_tcl_eval(Term::list(words)));
    if (!elements) return std::nullopt;
    DisagAnswer answer;
    const std::size_t n = elements->size();
    // A short reply is a valid result with answered still false, unlike the empty optional for a
    // reply that cannot be split. The test also keeps n - 2 from wrapping below zero.
    if (n < 2) return answer;
    const auto second_last = chop_list((*elements)[n - 2]);
    const auto last = chop_list((*elements)[n - 1]);
    if (!second_last || !last) return std::nullopt;
    // The last element is split twice. Of five elements, the first three stay whole texts, the
    // fourth becomes a list of texts and the fifth a list of such lists.
    for (const std::string& element : *last) {
        auto inner = chop_list(element);
        if (!inner) return std::nullopt;
        answer.last.push_back(std::move(*inner));
    }
    // Set only once every split has succeeded, so a partly filled answer is never returned.
    answer.answered = true;
    answer.texts.assign(elements->begin(), elements->end() - 2);
    answer.second_last = std::move(*second_last);
    return answer;
}

Term disag_answer_term(const DisagAnswer& answer) {
    if (!answer.answered) return Term(atoms::nil);
    // Rebuilds the reply's order: the whole texts, then one list of code lists, then a list of
    // lists of them.
    std::vector<Term> items;
    for (const std::string& t : answer.texts) items.push_back(code_list(t));
    items.push_back(code_lists(answer.second_last));
    std::vector<Term> last;
    for (const auto& inner : answer.last) last.push_back(code_lists(inner));
    items.push_back(Term::list(last));
    return Term::list(items);
}

std::optional<RelationAnswer> tk_do_relation_dialog(const Term& window, const Term& caption, const Term& link_class,
                                                    const Term& keys, const Term& values, const Term& comment) {
    const auto elements =
        chop_list(safe_tcl_eval(Term::list({Term::atom("RelationCheck"), window, printed_word(caption), link_class,
                                            bracketize(keys), bracketize(values), printed_word(comment)})));
    // Two elements are enough and leave rest empty; five would put three in rest.
    if (!elements || elements->size() < 2) return std::nullopt;
    return RelationAnswer{(*elements)[0], (*elements)[1], {elements->begin() + 2, elements->end()}};
}

std::optional<TextItemAnswer> tk_do_text_item_dialog(const Term& window, const Term& caption, const Term& offset) {
    const auto elements = chop_list(
        safe_tcl_eval(Term::list({Term::atom("TextCheckAndSet"), window, printed_word(caption), bracketize(offset)})));
    // One element is enough here, so an empty rest is a normal answer.
    if (!elements || elements->empty()) return std::nullopt;
    return TextItemAnswer{(*elements)[0], {elements->begin() + 1, elements->end()}};
}

}  // namespace eng
