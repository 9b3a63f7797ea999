// The members a population's channels make: the initial members of a
// creation channel, and one new member per unit of an immigration or
// reproduction channel's value, linked at the end of the member list.  A
// channel is known to the generated program by its name number, the same
// in every statement.
#pragma once

#include "terms/term.h"
#include "text/file_streams.h"

namespace eng {

// make_create_proc/3: Params [Lang, Pointer, ListEnd, Count, Sub, Indent,
// Used]: Count = init_pop(ListEnd, Pointer's Channel, Count's value, Id);
// in Tcl followed by Pointer's maker of Sub and Sub.  False, writing
// nothing, for parameters of another shape.
bool make_create_proc(const Term& params, const Term& channel, OutputStream& stream);

// add_for_channel/2: Params [Lang, Count, Context, Holder, ListEnd,
// NewMember, Sub, CountValue, Indent, Used], the stream apart: while Context's
// Channel is at least 1 it is taken down by one, Count goes up by one, a
// new member of Sub is made at NewMember and set up (init_pop_member), it
// keeps Context in its base pointer slot 0 when Context is not Holder, and
// ListEnd moves on to its next.  False, writing nothing, for parameters of
// another shape.
bool add_for_channel(const Term& channel, const Term& params, OutputStream& stream);

}  // namespace eng
