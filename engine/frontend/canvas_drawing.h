// Drawing on the front end's canvas windows: one relation per drawing
// command.  The diagram layer calls the shape and line relations by the
// name of an element's drawing form with a fixed argument list, so their
// names and arities are part of its contract with this layer.
//
// Each relation sends one command and drops the reply.  It fails, before
// anything is sent, when a Box is not a list of four elements or a point
// (of a Route, or an anchor) not a list of two; a front-end error raises.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// unscramble_coords/3: the route (finish end first) flattened onto Acc in
// reverse, so that with Acc [] the points run from the start end:
// [[Xf, Yf], ..., [Xs, Ys]] gives [Xs, Ys, ..., Xf, Yf].  Empty when Points
// is not a proper list of two-element lists.
std::optional<Term> unscramble_coords(const Term& points, const Term& acc);

// StartGroup <win> 0 0 1 and EndGroup <win> 0 0 1.
bool start_drawing_group(const Term& window);
bool finish_drawing_group(const Term& window);

// A group of drawing commands open while one lives: StartGroup as it is
// made, EndGroup by end() or, however the drawing between is left (an
// error, memory running short), as it goes.  The EndGroup command is made
// before StartGroup goes out, so that ending the group asks for no memory
// of its own; left by an error, the end is only tried.
class DrawingGroup {
public:
    explicit DrawingGroup(const Term& window);
    ~DrawingGroup();
    void end();
    DrawingGroup(const DrawingGroup&) = delete;
    DrawingGroup& operator=(const DrawingGroup&) = delete;

private:
    Term end_;
    bool open_ = false;
};

// The boxed shapes: <Command> <win> <x1> <y1> <x2> <y2> <code> <fatness>
// <density> <flash> {<tags>}.  event/7 sends Code + 100.
bool compartment(const Term& window, const Term& box, const Term& code, const Term& fatness, const Term& density,
                 const Term& flash, const Term& tags);
bool function(const Term& window, const Term& box, const Term& code, const Term& fatness, const Term& density,
              const Term& flash, const Term& tags);
bool variable(const Term& window, const Term& box, const Term& code, const Term& fatness, const Term& density,
              const Term& flash, const Term& tags);
bool event(const Term& window, const Term& box, const Term& code, const Term& fatness, const Term& density,
           const Term& flash, const Term& tags);
bool cloud(const Term& window, const Term& box, const Term& code, const Term& fatness, const Term& density,
           const Term& flash, const Term& tags);
// PutShape <win> <x1> <y1> <x2> <y2> <class> <fatness> <flash> {<tags>};
// the code is not sent.
bool channel(const Term& window, const Term& box, const Term& code, const Term& fatness, const Term& channel_class,
             const Term& flash, const Term& tags);

// submodel/13: PutRoundedRect <win> <x1> <y1> <x2> <y2> <code> <fatness>
// <fill colour> <fill image> <image posn> <inner x> <inner y> <window
// colour> <inner fatness> <flash> {<tags>}.
bool submodel(const Term& window, const Term& box, const Term& code, const Term& fatness, const Term& fill_colour,
              const Term& fill_image, const Term& image_posn, const Term& inner_x, const Term& inner_y,
              const Term& window_colour, const Term& inner_fatness, const Term& flash, const Term& tags);

// bowtie/6: PutBowTie <win> <x1> <y1> <x2> <y2> <fatness> <density> <flash> {<tags>}.
bool bowtie(const Term& window, const Term& box, const Term& fatness, const Term& density, const Term& flash,
            const Term& tags);

// The lines: <Command> <win> {<coords>} ... with the route from its start
// end.  flow/6 is PutFatArrow; the three thin arrows differ only in the
// word after the fatness ({}, dashed, gray50); relation/6 sends no code.
bool flow(const Term& window, const Term& route, const Term& code, const Term& fatness, const Term& flash,
          const Term& tags);
bool influence(const Term& window, const Term& route, const Term& code, const Term& fatness, const Term& flash,
               const Term& tags);
bool broken_influence(const Term& window, const Term& route, const Term& code, const Term& fatness, const Term& flash,
                      const Term& tags);
bool ghost_link(const Term& window, const Term& route, const Term& code, const Term& fatness, const Term& flash,
                const Term& tags);
bool relation(const Term& window, const Term& route, const Term& code, const Term& fatness, const Term& flash,
              const Term& tags);

// text/8: PutText <win> {<x> <y>} {<kind>} {<tags>} <size> <options>
// <flash> <caption>; Options bracketized, the caption one word with its
// text as value.  A caption that is not an atom or a number raises.
bool text(const Term& window, const Term& point, const Term& kind, const Term& tags, const Term& size,
          const Term& options, const Term& flash, const Term& caption);

// report_undrawable/2: puts with one word, "Failed to draw component
// <element> as <style> ...removing", the element and style written plainly.
bool report_undrawable(const Term& element, const Term& style);

}  // namespace eng
