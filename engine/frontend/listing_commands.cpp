/*
 * Sends the equation listing to the front end piece by piece: a start, then submodels and
 * variables. Each function sends its request at once and keeps no state here, so rows go out in
 * the order of the calls.
 */
#include "frontend/listing_commands.h"

#include "frontend/command_door.h"

namespace eng {

bool tk_equationlisting_start(const Term& name, const Term& model) {
    safe_tcl_eval(Term::list({Term::atom("equationlisting_start"), printed_word(name), model}));
    return true;
}

bool tk_equationlisting_addsubmodel(const Term& sub, const Term& index, const Term& path, const Term& step,
                                    const Term& type) {
    safe_tcl_eval(Term::list({Term::atom("equationlisting_addsubmodel"), sub, printed_word(index), printed_word(path),
                              printed_word(step), printed_word(type)}));
    return true;
}

// The node is the fourth parameter but the first word of the command.
bool tk_equationlisting_addvariable(const Term& class_name, const Term& caption, const Term& equation,
                                    const Term& node, const Term& bounds, const Term& inflows, const Term& outflows) {
    safe_tcl_eval(Term::list({Term::atom("equationlisting_addvariable"), node, printed_word(class_name),
                              printed_word(caption), printed_word(equation), printed_word(bounds),
                              printed_word(inflows), printed_word(outflows)}));
    // Runs pending redraws without handling user input, and only after the row has been sent.
    safe_tcl_eval(Term::list({Term::atom("update idletasks")}));
    return true;
}

}  // namespace eng
