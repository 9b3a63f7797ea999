// Reconnecting border links from interface records.  After a submodel has
// been put in the place of another, or its contents replaced, the links
// that crossed its border are loose on both sides.  The link records of its
// interface file say which outer end belongs to which inner end: each
// record either matches a crossing the submodel already has or joins the
// loose sections into one chain; every difference between a record and
// what the model then gives is shown to the user, who may go on or stop.
//
// The file is outside input: its records are only read as terms and
// matched, never run.
#pragma once

#include "terms/term.h"
#include "text/reader.h"

namespace eng {

// load_submodel_interface/4 (Stream, Submodel, Type, Direction): reads the
// section(Type, Direction) and link(First, Second, Data) records after the
// references record up to the end of the file, and closes the stream
// there.  Fails, taking back its own changes and leaving the stream open,
// on any other record (a link record before any section record, or one
// holding variables, among them), when the user stops at a message, or
// when joining fails.
bool load_submodel_interface(TermReader& reader, CodeStream& stream, const Term& submodel, const Term& type,
                             const Term& direction);

// make_connection/8 (Submodel, Type, Direction, Crossing, First, Second,
// Data, Message): the first loose section on the source side that fits
// the record (in the store's order), joined by link_ends/4 to each loose
// section on the destination side that fits (in standard order); the
// joined chains are routed again.  For `in` Crossing is the source.
// Message stays unbound when something was joined, else it is
// spare_interface_spec(Type, Direction, source or destination, Field) and
// nothing changes.  Fails, changing nothing, for a submodel in no
// container or when a join is refused.
bool make_connection(const Term& submodel, const Term& type, const Term& direction, const Term& crossing,
                     const Term& first, const Term& second, const Term& data, const Term& message);

// check_input/6 (Type, Direction, Submodel, First, Data, Section): Section
// is a loose section of Type on the source side that fits the record: by
// its own caption (a flow named on that side) or its chain's origin's,
// and ending at a drawn cloud (a flow), at Submodel (`in`; a relation by
// its caption as well) or at a border node (`out`).
bool check_input(const Term& type, const Term& direction, const Term& submodel, const Term& first,
                 const Term& data, const Term& section);

// check_output/6 (Type, Direction, Submodel, Second, Data, Section):
// Section is a loose section of Type on the destination side that fits the
// record: by its own caption (a flow named on that side), its start node's
// (an influence) or its chain's end's; and starting at a drawn cloud (a
// flow), anywhere (an influence), at Submodel (`out` relation, by its
// caption as well) or at a border node (`in`).
bool check_output(const Term& type, const Term& direction, const Term& submodel, const Term& second,
                  const Term& data, const Term& section);

}  // namespace eng
