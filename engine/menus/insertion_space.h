// Room for inserted material: the offset by which material that arrives
// at the positions it was saved with is moved, on a grid of 10 units,
// inside the target model's drawing area and clear of what the model
// already draws; the one box that stands for all of the material while
// the offset is sought; and a model's drawing area fitted to its contents
// after a load.
#pragma once

#include "terms/trail.h"

namespace eng {

// merge_box/1 (Box): the fact combined_box_is(Combined) becomes the least
// box holding Box and the combined box so far (Box alone when there is
// none yet).  The caller retracts the fact when its last box is merged.
// Always succeeds.
bool merge_box(const Term& box);

// find_space_for/5 (Box, Model, Material, Point, [Dx, Dy]): the free
// offsets for Box in Model, nearest first: from the wanted offset (the one
// that puts the centre of Box at Point, [PX, PY], or keeps Box where it is
// for any other Point, held inside the drawing area) outward in square
// rings 10 units apart, each candidate inside the area with room to
// spare on the side it moves to (a move that uses the whole room is not
// tried) and interfering with no drawing form of a component that Model
// draws itself, that appears and is not in Material.  When the area
// leaves no multiple of 10 of slack in either direction, only the wanted
// offset itself, unrounded, is tried.  Fails when there is no free offset.
bool find_space_for(const Term& box, const Term& model, const Term& material, const Term& point, const Term& offset,
                    Cont k);
bool find_space_for(const Term& box, const Term& model, const Term& material, const Term& point,
                    const Term& offset);  // the first answer, its bindings kept

// resize_canvas_for/1 (Model): the drawing area becomes the contents'
// bounds with a margin of 10 (for a top-level model, united with its
// bounding box), through expand_canvas/2.  With nothing drawn inside, a
// top-level model's area becomes its bounding box and a submodel keeps
// the area it has.  Fails when the bounds cannot be had or expand_canvas/2
// fails.
bool resize_canvas_for(const Term& model);

}  // namespace eng
