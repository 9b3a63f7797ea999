// A replayed step made to stand in the model as it stands now.  A session
// step was written against the model its writer had; the person may have
// changed the model by hand since (a link drawn to what the step deletes,
// a submodel drawn round what the step links), so the step's records alone
// may leave a link to an element that is gone or one joining two
// containers.  Every replayed step goes through here once its last record
// has entered its slot, and leaves the slot holding a change that keeps
// every rule a model file is read by, or is refused whole.
#pragma once

#include "session/identifier_remapping.h"
#include "terms/hooks.h"

namespace eng {

namespace hooks {
// dissolve_component/1 (Submodel): what Edit > delete does to a submodel
// it deletes, but for the submodel node itself: in the section mode the
// links across its border go, then its contents move up into its
// container (places out of its frame, duplicate captions renamed, the link
// sections that met at its border joined again).  The diagram interaction
// fills it; until then it fails, and what a replayed step leaves in a
// submodel it takes away only goes up a level.
extern Hook<bool(const Term& submodel)> dissolve_component;
}  // namespace hooks

// settle_replayed_step: the step's net change in Slot of Model, judged
// against the model as the step would leave it:
//   - what names an element that will not be there is passed over
//     (StepChanges::pass_over_missing_elements);
//   - a submodel the step takes away that still holds what the person put
//     in it (a component with its function node, a link across its
//     border) is taken as Edit > delete takes it, in the model as the step
//     leaves the rest (dissolve_component); that trial is made under the
//     drawing, and the windows are drawn again once it is taken back;
//   - what hangs on what the step removes goes with it in the slot, as
//     Edit > delete takes it along: the links at a removed element, the
//     sections and border nodes of their chains, the function node on a
//     removed line or tied to a removed component, a cloud or border node
//     left without links; a component left in a submodel the step takes
//     away goes up to that submodel's container, as a dissolved
//     submodel's contents do;
//   - what the step makes that cannot stand is passed over whole with what
//     hangs on it: a link whose ends lie in two containers, a second
//     influence from one start to one component, a function node whose
//     links to its host were passed over;
//   - a step whose own records join two sections of a link at one node
//     (the engine joins them at a submodel and its border node) is a file
//     that has been damaged: ill_formed(arc_across_containers(Section));
//   - then the elements the step touches, and those joined to them, are
//     held to the rules of the model text (element_fault).  A step that
//     still breaks one throws RecordFault ill_formed(Fault), the store as
//     it was and the slot left for the caller to put back.
// Undo of the settled slot gives back all it takes; Redo takes it again.
void settle_replayed_step(const Term& model, int slot, StepChanges& changes);

}  // namespace eng
