/*
 * Turns a failed compilation into one or two messages and then unwinds the build by raising
 * aborted. The captions are looked up first, the error_free(build) fact is withdrawn before the
 * user is asked anything, and the rewritten details are made only when they are asked for.
 */
#include "expressions/build_error_report.h"

#include "equations/subexpression_rewrite.h"
#include "expressions/collapse_params.h"
#include "frontend/messages.h"
#include "model/captions.h"
#include "model/drawing_containment.h"
#include "terms/error.h"
#include "terms/fact_store.h"

namespace eng {

namespace {

const Atom ok("ok");

Term caption_or_blank(const Term& element) {
    const Term caption = Term::var();
    if (!element.is_var() && caption_for(element, caption)) return caption.deref();
    return Term::atom(" ");
}

// When no container is found the variable comes back unbound, and caption_or_blank turns that into
// a blank.
Term container_of(const Term& comp) {
    const Term container = Term::var();
    if (!comp.is_var() && find_all_comps(container, comp)) return container.deref();
    return container;
}

// The error with every parameter reference in it written as its storage
// name.  An error term the rewriter cannot take apart is shown as it is.
Term tidied(const Term& error) {
    try {
        // The catch matters to report: an exception escaping from here would leave it in place of
        // aborted.
        if (const auto result = replace_subexps(error, collapse_params, Term::var())) return *result;
    } catch (const EngineError&) {
    }
    return error;
}

}  // namespace

void report(const Term& comp, const Term& error) {
    const Term comp_caption = caption_or_blank(comp);
    const Term container_caption = caption_or_blank(container_of(comp));
    facts().retract(Term::compound("error_free", {Term::atom("build")}));
    const Term answer = query(Term::compound("conversion_failure", {comp_caption, container_caption, error}), "warning",
                              "execution", Term::list({Term(ok), Term::atom("show_full")}));
    if (!answer.is_atom(ok)) query(tidied(error), "info", "execution", Term::list({Term(ok)}));
    raise_exception(Term::atom("aborted"));
}

}  // namespace eng
