// The head and the closing lines of the declaration of a submodel type: in
// C++ a class with its base, public constructor and destructor; in Tcl the
// maker procedure of a namespace, or the loops that make one namespace per
// instance of a fixed array.  The structure writer fills in between, at
// the marker lines submodel_decls (the nested types) and proc_decls (the
// members and procedures of the type).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "codegen/target_language.h"
#include "terms/term.h"

namespace eng {

// render/5 of class_declaration for instance(submodel, Node, Expr, Member,
// Class-Sizes): the lines, holding submodel_decls once and proc_decls once
// after it.
//   C++: submodel_decls, an empty line, class Class : public Base { (Base
//        InstanceOfModel for root, vm_submodeltype for a submodel whose
//        instances come and go, else submodeltype), the public section,
//        proc_decls, and }; /* end(class,Class) */ at column 0.  With Node
//        unbound the head has no base and the section is public: alone.
//   Tcl: a maker procedure MemberMaker around namespace eval $instance for
//        a submodel whose instances come and go or are made by records or
//        from a value; else namespace eval Member<$loop ...> inside one
//        counting loop per dimension of the submodel's count.
// In Tcl another kind gives no lines; in C++ it, and any other shape, has
// no rule (empty).
std::optional<std::vector<Term>> class_declaration_lines(Language language, const Term& instance, int64_t indent);

// render/5 of public_cons_dest (C++ only): public: at Indent, then the
// constructor and the destructor 4 deeper, each holding the lines
// make_cons_dest gives for every child submodel in order (a grid's
// neighbour list nbrs first).  Empty for another shape.
std::optional<std::vector<Term>> public_cons_dest_lines(Language language, const Term& instance, int64_t indent);

// make_cons_dest/3: what the constructor and the destructor of a class do
// for one member, each line at 8 blanks.  A list of instances (a submodel
// whose instances come and go, or the neighbour list nbr_list) starts at 0
// and is freed with delete_list; a submodel made by records or from a value
// gets one element with new and frees it with delete []; anything else
// needs no lines.
struct ConsDestLines {
    std::vector<Term> cons;
    std::vector<Term> dest;
};
std::optional<ConsDestLines> make_cons_dest(const Term& member);

// count_base_ptrs/2: the number of instance pointers held by the base
// references base(Other, Link, Pointers) of the list, 0 for []. Empty when
// an element is no base/3 term or a Pointers list is not a proper list.
std::optional<int64_t> count_base_ptrs(const Term& in_refs);

}  // namespace eng
