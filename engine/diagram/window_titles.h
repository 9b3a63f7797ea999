// Model windows on the front end: opening one, its title and background,
// the captions shown again after a rename, and the menu entries enabled or
// greyed in every window a change concerns.
#pragma once

#include <optional>
#include <string>

#include "terms/hooks.h"

namespace eng::hooks {

// update_ability/5 (Model, Item, Menu, Label, State): the session and the
// menus set Save, Undo, Redo and the Edit menu's entries through it; the
// drawing fills it at start-up with update_ability/5 below.
extern Hook<void(const Term& model, const Term& item, const Term& menu, const Term& label, const Term& state)>
    update_ability;

}  // namespace eng::hooks

namespace eng {

// add_window/9 (Name, TopModel, Model, Box, Window, Colours, Number,
// DisplayDepths, IsTop): sends MainWindowDraw with TopModel, Name, the
// model's title, the corners of Box, the colours bracketed level by level,
// Number, IsTop and each display depth; Window is the front end's reply.
// Fails when the title cannot be made.
bool add_window(const Term& name, const Term& top_model, const Term& model, const Term& box, const Term& window,
                const Term& colours, const Term& number, const Term& depths, const Term& is_top);

// make_header/2 (Model, Title): "Caption (ModelWord: FileName)", the model
// word the front end's text of the key `model`, asked each time.  Fails
// when the model has no caption or quick_file/2 fails.
std::optional<Term> make_header(const Term& model);

// quick_file/2 (Model, FileName): the part of the model's recorded file
// path after its last "/", or after a leading drive ("C:") when it has no
// "/"; a path with neither is its own name.  Without a recorded file, the
// front end's text of the key `unsaved`.  Fails only when the recorded
// file is not a text.
std::optional<std::string> quick_file(const Term& model);

// reset_titles/1 (Model): ChangeParentTitle with the title and the
// background [Colour | Images] to every window that shows Model.  Fails
// only when the title cannot be made.
bool reset_titles(const Term& model);

// update_captions/1 (Element): reset_titles/1 of the element, then
// ChangeObjectTitle with its caption in every window where it is drawn.
bool update_captions(const Term& element);

// update_ability/5: UpdateAbility to every window of Model, then to those
// of each model that contains it, outwards.  Always succeeds.
bool update_ability(const Term& model, const Term& item, const Term& menu, const Term& label, const Term& state);

// Start-up: fills hooks::update_ability.
void provide_window_titles();

}  // namespace eng
