// The units an accepted equation keeps.  The reply validation has read the
// units the user typed and learned the value type the equation gives; these
// decide what is stored, asking the user once per conflict whether to take
// other units instead, and warn when the units are a bare scale factor.
#pragma once

#include <cstdint>
#include <optional>

#include "terms/term.h"

namespace eng {

struct AcceptedUnits {
    Term units;  // the units to store
    Term error;  // [] or the message term of the first problem found
};

// appropriate_units/6 (UnitsTerm, DefaultUnits, Type, Strictness, Units,
// Error).  UnitsTerm is what the units field read as ('' when empty),
// DefaultUnits the default units of the host's kind (unbound when it has
// none; any for a rule), Type the value type the units must fit.
//
// The type's units are tried in its promotion order, const_int and
// const_ratio passed over, each type once.  For each, the candidates in
// order: 1 for int typed with the type 1; the type's own units for 1 or
// int typed with a type the unit algebra converts; the typed units; the
// default units (present, not any, and not 1 unless the type is int),
// which end the search; the type's own units.  A candidate whose value
// type the type cannot be converted to, and that is not the default
// units, is put to the user as replace_units(TypeUnits, Candidate); ok
// passes it over, any other answer keeps it.  Kept units that fit are then
// checked against the default units (against any, at strictness 0, when
// there are none).  Empty when the user passed over every candidate.
std::optional<AcceptedUnits> appropriate_units(const Term& units_term, const Term& default_units, const Term& type,
                                               int64_t strictness);

// The same for a caller that must refuse rather than give up when the user
// passes over every candidate (the equation reply): the units are then the
// last candidate passed over and the error its bad_type_conversion/2
// term.  Every question is asked once; nothing is tried again.  Empty only
// when no candidate was offered at all.
std::optional<AcceptedUnits> units_or_last_refusal(const Term& units_term, const Term& default_units,
                                                   const Term& type, int64_t strictness);

// warn_dimless_scaler/1: the warning is_scale_factor(Units, Factor) when
// Units reduce to the base 1 with a numeric factor other than 1.0.  The
// answer is not looked at, and a unit that does not reduce gives no
// warning.
void warn_dimless_scaler(const Term& units);

}  // namespace eng
