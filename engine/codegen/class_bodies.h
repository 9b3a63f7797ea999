// The class (C++) or namespace (Tcl) of every submodel type, written from
// the root down: the nested types first, then the members of the level,
// then get_pointer, which maps a member number to the member's storage.
// The metadata table numbers the members the same way, so that the
// support code finds every value through get_pointer.
//
// Members of a level, in the order that fixes their numbers: its child
// submodels, then its instances of the member kinds function,
// init_function, id_function, al_function, fp_compartment, loss, internal,
// external, magnitude, limit, series.  A submodel whose instances come and
// go numbers next (1) and instanceid (2) before them.
#pragma once

#include <optional>
#include <vector>

#include "codegen/target_language.h"
#include "terms/term.h"
#include "text/file_streams.h"

namespace eng {

// generate_main_decls/4 for the root call: writes the class or namespace
// of instance(submodel, Node, xrefs(Level, Bases, _), Name, Type-_) with
// every type nested in it, and gives back its closing lines unwritten, for
// the caller to write after the procedures that go inside it.  Empty when
// the instance or a child is of another shape, or has no class head; what
// was written before stays.  Errors of the statement writer pass through.
std::optional<std::vector<Term>> generate_main_decls(Language language, const Term& instance, OutputStream& stream);

// The same for a nested type: its closing lines are written too.
bool write_nested_class(Language language, const Term& instance, OutputStream& stream);

// extract_instances/2: the members of a level model(Instances, Children)
// as above.  Empty for another shape.
std::optional<std::vector<Term>> extract_instances(const Term& level);

// pick_types/3: the instances of the list whose kind is one of Kinds, in
// their order.  Empty when either is no proper list.
std::optional<std::vector<Term>> pick_types(const Term& instances, const Term& kinds);

// template_type/3: Template, " <", Name, "type> *" as one atom.
Term template_type(const Term& template_name, const Term& name);

}  // namespace eng
