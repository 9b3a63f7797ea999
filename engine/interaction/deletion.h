// Deleting what is marked: Edit > Delete and Cut, and a dialog or editing
// verb that needs one element gone, delete every doomed element of a model
// (the selection and what the marking shows it takes along), kind by kind,
// dissolving a deleted submodel into its parent rather than deleting its
// contents, and then refresh what depended on what went.  The caller ends
// the move, which makes the whole deletion one undo step.
#pragma once

#include "interaction/deletion_marking.h"
#include "terms/term.h"

namespace eng {

// delete_net/1 (Model): reads the deletion mode again, deletes the doomed
// elements that deletable/3 admits (never Model itself), in four passes:
// influences (a top influence first marks each model holding it out of
// date), then flows, squirts and relations, then boxes, then submodels
// (each dissolved after its partner sections are erased); then the
// elements whose equations depended on a victim are recoloured and
// captioned, and the menu entries follow.  Fails, changing nothing, when
// nothing doomed lies within Model.  All or nothing: a deletion that
// raises takes its changes to the model back, pending changes of earlier
// moves stay pending as they were, the windows of Model's top-level model
// are drawn again, and the error goes on.
bool delete_net(const Term& model);

// deletable/3 (Model, Mode, Element): Element lies within Model; deleting
// end to end also when some section of its chain lies within Model with a
// highlight level below 3.
bool deletable(const Term& model, DeletionMode mode, const Term& element);

// kill_primitive/2 (Element, Mode): Element is erased from every window,
// loses its highlight and leaves the model: by fast_delete/1 end to end,
// by do_delete/1 (which repairs each cut chain) section by section.  As a
// goal it fails once done: run it for its effects.
void kill_primitive(const Term& element, DeletionMode mode);

// delete_by_dlg/1 (Element): gives up every highlight, marks Element with
// what its deletion takes along, and deletes what is doomed in Element's
// top-level model.  Fails when Element lies in no top-level model or
// nothing is deleted; the highlights are gone either way.
bool delete_by_dlg(const Term& element);

// Start-up: model editing reaches delete_by_dlg/1 through its hook, and a
// replayed step the dissolve of a submodel it takes away.
void provide_deletion();

}  // namespace eng
