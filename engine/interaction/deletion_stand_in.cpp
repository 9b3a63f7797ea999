#include "interaction/deletion_stand_in.h"

#include "editing/border_services.h"
#include "editing/edit_scope.h"
#include "editing/implicit_functions.h"
#include "editing/link_sections.h"
#include "editing/severed_links.h"
#include "model/graph_reading.h"
#include "model/link_vocabulary.h"
#include "model/vocabulary_terms.h"

namespace eng {

bool delete_by_dlg(const Term& element) {
    const std::optional<Atom> arc = vocabulary::atom_of(element);
    if (!arc || !graph::type_of(*arc)) return false;
    const std::optional<graph::Ends> ends = graph::ends(*arc);
    if (!ends) return false;
    const bool removed = as_one_edit([&] {
        for (Atom placed : graph::parts(*arc)) oblitterfry(Term(placed));
        remove_equivs(Term::compound(Atom("-"), {Term::var(), Term(*arc)}));
        return is_no_longer_connector(Term(*arc));
    });
    if (!removed) return false;
    remove_floater(Term(ends->from));
    remove_floater(Term(ends->to));
    return true;
}

void provide_deletion_stand_in() {
    hooks::delete_by_dlg.fill([](const Term& element) { return delete_by_dlg(element); });
}

}  // namespace eng
