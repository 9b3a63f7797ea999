// Submodel interface records: what crosses a submodel's border, written as
// term records so that the same submodel, or another one put in its place,
// can later be joined to its surroundings again.  A crossing is the outer
// section of a link chain at the border (in the submodel's container);
// the records name the chain's ends and its data by captions, never by
// identifiers, because identifiers do not survive a reload.  The
// `references` list of a submodel travels the same way: each entry as the
// caption of the relation it stands for.
#pragma once

#include "terms/trail.h"
#include "text/file_streams.h"

namespace eng {

// get_connection/8 (Submodel, Type, Direction, Crossing, OriginCaption,
// EndCaption, End, Last): Submodel's link equivalences grouped by Prev,
// the groups in standard order, each group's Nexts sorted.  For `in` the
// crossing is a Prev that ends at Submodel, for `out` the first Next of a
// group when it starts at Submodel; it has type Type.  Origin and End are
// the first answer of connects/3, Last the section of the crossing's chain
// from the crossing on that ends at End.  Type and Direction may be open:
// relation, flow, influence, each with in, then out.
bool get_connection(const Term& submodel, const Term& type, const Term& direction, const Term& crossing,
                    const Term& origin_caption, const Term& end_caption, const Term& end, const Term& last,
                    Cont k);

// get_submodel_interface/5 (Submodel, Type, Direction, Crossing, Link):
// one link(First, Second, Data) per recorded crossing, in the order of
// get_connection/8.  Fields of Link may be given.  A crossing that gives no
// record (a flow without a compartment on the side its record names, an
// influence without a reading) is passed over.
bool get_submodel_interface(const Term& submodel, const Term& type, const Term& direction, const Term& crossing,
                            const Term& link, Cont k);
bool get_submodel_interface(const Term& submodel, const Term& type, const Term& direction, const Term& crossing,
                            const Term& link);  // the first answer, its bindings kept

// get_param_entry/3 (Last, End, Entry): entry(SourceType, RelationCaption,
// LocationKind) for each reading of the input link Last brings to End;
// RelationCaption is `none` where the reading leaves the relation open.
bool get_param_entry(const Term& last, const Term& end, const Term& entry, Cont k);

// member_eg/2 and connects_eg/3: the first answer of member/2 and of
// connects/3 only.
bool member_eg(const Term& element, const Term& list);
bool connects_eg(const Term& arc, const Term& origin, const Term& end);

// save_references/2: the record references(Captions) for Submodel's
// `references`, an entry that stands for nothing written '/disused/'; the
// record no_references when it has none.  Always writes one record.
void save_references(OutputStream& stream, const Term& submodel);

// load_references/2 (Submodel, Captions): the entries the captions stand
// for become Submodel's `references` (changed, or set when it has none).
// Fails, changing nothing, when the user does not go on past a caption
// that matches nothing.
bool load_references(const Term& submodel, const Term& captions);

// pair_with_captions/3 (Submodel, Entries, Captions): the lists element by
// element, either one given.  Per position the first of: the entry's
// caption (match_caption/3); '/disused/' for an entry that stands for
// nothing (writing), `obsolete` for '/disused/' (reading); the warning
// missing_relation(Caption), going on with `obsolete` only when the user
// answers `more`.
bool pair_with_captions(const Term& submodel, const Term& entries, const Term& captions);

// match_caption/3 (Submodel, Entry, Caption): the caption the entry stands
// for.  local(A): A's chain starts, or else ends, at Submodel.
// ancestor(N): the entry at position N of the container's `references`,
// by the same rules there.  With Entry open the local relations are tried
// first (those starting at Submodel, then those ending there), then the
// container's entries from position 0 on; the first match is taken.
bool match_caption(const Term& submodel, const Term& entry, const Term& caption);

}  // namespace eng
