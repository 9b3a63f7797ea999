// The property dialogs of a submodel, a relation link and a text box: each
// names its element by its caption, waits for the user to close the dialog
// and hands the reply back as atoms and numbers (strings_to_atoms).
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// do_disag_dialog/4 (Window, Submodel, Settings, Choices): Disaggregate
// with the submodel's caption and its current settings; Choices is the
// converted reply [E1, ..., P, R] (P the last but one element split into a
// list, R the last split twice), or '' when the reply holds fewer than two
// elements (the user cancelled).  Empty when the submodel has no caption,
// the settings are fewer than fourteen or no proper list, or a reply
// element cannot be split.
std::optional<Term> do_disag_dialog(const Term& window, const Term& submodel, const Term& settings);

struct RelationChoices {
    Term first, rest, second;
};

// do_relation_dialog/9 (Window, Element, A, B, C, D, First, Rest, Second):
// RelationCheck with the caption of Element (the name host of the link) and
// the dialog's contents A to D; First and Second are the reply's first two
// elements converted, Rest the converted list of the others ('' when there
// are none).  Empty when the reply holds fewer than two elements or the
// element has no caption.
std::optional<RelationChoices> do_relation_dialog(const Term& window, const Term& element, const Term& a,
                                                  const Term& b, const Term& c, const Term& d);

struct TextItemChoices {
    Term first, rest;
};

// do_text_item_dialog/5 (Window, Element, Items, First, Rest):
// TextCheckAndSet with the text box's caption and its settings; First is
// the reply's first element converted, Rest the converted list of the
// others ('' when there are none).  Empty on an empty reply or when the
// text box has no caption.
std::optional<TextItemChoices> do_text_item_dialog(const Term& window, const Term& element, const Term& items);

}  // namespace eng
