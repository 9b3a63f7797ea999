/*
 * Shows messages and questions through the front end and brings back the answers. Message parts
 * are printed and escaped by write_nice, so that each stays one word. Query replies come back as
 * terms, which callers can take as they are or unify with an expected answer.
 */
#include "frontend/messages.h"

#include "frontend/command_door.h"
#include "frontend/front_lists.h"
#include "text/name_conversion.h"
#include "text/text_relations.h"
#include "terms/unify.h"

namespace eng {

Term write_nice(const Term& t) { return chars_word(argify(sys_write_to_chars(t))); }

Term query(const Term& message, std::string_view icon, std::string_view parent, const Term& buttons) {
    const Term& m = message.deref();
    // The message is flattened into its name and arguments: no_file(a, b) goes as {no_file a b}. A
    // number is sent as its own text instead.
    std::vector<Term> words{write_nice(Term(m.name()))};
    if (m.is_number()) words[0] = write_nice(m);
    for (unsigned i = 0; i < m.arity(); ++i) words.push_back(write_nice(m.arg(i)));
    const Term command = Term::list({Term::atom("Query"), Term::compound("br", {Term::list(words)}), Term::atom_from_internal(icon),
                                     Term::atom_from_internal(parent), Term::atom("{}"), Term::compound("br", {buttons})});
    return name_to_term(safe_tcl_eval(command));
}

bool query(const Term& message, std::string_view icon, std::string_view parent, const Term& buttons,
           const Term& answer) {
    // The question is asked even when answer is already bound; the result then tells whether the
    // reply matched it.
    return unify(answer, query(message, icon, parent, buttons));
}

std::string expand_message(const Term& key) { return safe_tcl_eval(Term::list({Term::atom("ExpandMessage"), key})); }

std::optional<Term> expand_message(const Term& key, const Term& args) {
    // Two exchanges: the first fetches the message text for the key, the second has Tcl's format
    // fill in the arguments. The first is made even if args turns out not to be a list.
    const std::string text = expand_message(key);
    std::vector<Term> items;
    if (!list_to_vector(args, items)) return std::nullopt;
    std::vector<Term> words{Term::atom("format"), chars_word(argify(text))};
    // A list argument stays one word, so it fills one place in the format.
    for (const Term& item : items) words.push_back(safe_list(item));
    return name_to_term(safe_tcl_eval(Term::list(words)));
}

void announce(const Term& format, const Term& args) {
    // Here the engine fills in the format itself, and the front end gets finished text.
    const std::string text = sys_format_to_chars(format, args);
    safe_tcl_eval(Term::list({Term::atom("tk_messageBox -title \"Debugging message\" -icon info -message"),
                              chars_word(argify(text)), Term::atom("-type ok")}));
}

Term make_button_strings(const Term& buttons) {
    std::vector<Term> items, words;
    list_to_vector(buttons, items);
    // Each button B becomes br(write(B)), so a label with blanks stays one element.
    for (const Term& b : items) words.push_back(Term::compound("br", {Term::compound("write", {b})}));
    return Term::list(words);
}

bool gtrace() {
    // The answer is dropped, as ok is the only button.
    query(Term::atom("cannot_trace"), "warning", "top", Term::list({Term::atom("ok")}));
    return true;
}

}  // namespace eng
