// How a single unit name is read: as a synonym, a base unit, a defined unit
// or an SI prefix followed by a unit.  The names mean something only through
// the unit facts in the fact store, which the function library loader adds
// at the front of their relations (the fact loaded last is found first):
//   baseline(Name, Base)             Name is a base unit, Base stands for it
//   unit_definition(Name, Expr)      Name equals the unit expression Expr
//   longhand(Lower, Name)            the lower-case Lower is a synonym of Name
// Only the prefix table is built in.
#pragma once

#include <vector>

#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng {

// One answer of a relation whose answers are terms; returns whether the
// caller is satisfied.
using TermAnswer = FunctionRef<bool(const Term& answer)>;

// unit_prefixes/3: one row of the prefix table.  Factors 10, 100 and 1000
// are integers, the others doubles; symbols compare with their case.
struct UnitPrefix {
    Term factor;
    Atom prefix;
    Atom symbol;
};

// The 21 rows in the order prefix readings are tried.  Both micro symbols
// (the micro sign, code 181, and the Greek mu) give 1.0e-6.
const std::vector<UnitPrefix>& unit_prefixes();

// The second arguments of the unit facts Relation(Key, Value) for one key,
// in fact order (the one loaded last first).
std::vector<Term> unit_facts(Atom relation, const Term& key);

// standard_name/2: a non-atom unchanged; an atom whose case-folded text
// (A to Z lowered, the escape of X included, no other escape changed) has a
// longhand/2 fact gives that fact's Name; any other atom is kept unfolded.
Term standard_name(const Term& unit);

// unit_expansion/2: for an atom, its definition alone when it has one;
// otherwise Factor*Meaning for each prefix row, in table order, whose symbol
// begins the name, and each reading Meaning of the rest (stands_for/2).
bool unit_expansion(const Term& name, TermAnswer k);

// stands_for/2: the name itself once per baseline/2 fact, then each
// definition; no prefixes, no synonyms.
bool stands_for(const Term& name, TermAnswer k);

// defined_as_unit/2: the standard name once per baseline/2 fact of it, then
// each expansion of it.  No answer means the name is no unit.
bool defined_as_unit(const Term& name, TermAnswer k);

}  // namespace eng
