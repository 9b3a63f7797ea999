#include "editing/session_services.h"

#include "terms/unify.h"

namespace eng::hooks {

Hook<Atom()> current_style("get_style");

}  // namespace eng::hooks

namespace eng {

bool get_style(const Term& style) { return unify(style, Term(hooks::current_style())); }

}  // namespace eng
