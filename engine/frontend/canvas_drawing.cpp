/*
 * Turns drawing requests into front-end commands: a command word, the window, the geometry, then
 * style words and tags, sent as one list term through send_command. Shapes with a box go through
 * boxed, which spreads the four corners as separate words; lines go through routed, which packs
 * the whole route into one braced word. Geometry is unpacked before the list is built, so a
 * malformed box, route or anchor gives false with nothing sent. DrawingGroup brackets a run of
 * such commands and keeps its closing command ready from the start.
 */
#include "frontend/canvas_drawing.h"

#include <limits>
#include <vector>

#include "frontend/command_door.h"
#include "frontend/command_parts.h"
#include "terms/error.h"
#include "frontend/front_lists.h"
#include "frontend/protocol.h"
#include "text/text_relations.h"

namespace eng {
namespace {

// The command words, made once: a redraw sends thousands of commands.
const Atom start_group_a("StartGroup"), end_group_a("EndGroup"), put_rectangle_a("PutRectangle"),
    put_hexagon_a("PutHexagon"), put_crossed_circ_a("PutCrossedCirc"), put_cloud_a("PutCloud"),
    put_shape_a("PutShape"), put_rounded_rect_a("PutRoundedRect"), put_bow_tie_a("PutBowTie"),
    put_fat_arrow_a("PutFatArrow"), put_thin_arrow_a("PutThinArrow"), put_relation_a("PutRelation"),
    put_text_a("PutText"), empty_style_a("{}"), dashed_a("dashed"), gray50_a("gray50");

bool send(std::initializer_list<Term> words) { return send_command(Term::list(words)); }

// Start and end differ only in the command word. DrawingGroup builds the same five-word EndGroup
// itself, so a change to the numbers here has to be made there too.
bool group_command(Atom command, const Term& window) {
    return send({Term(command), window, Term::integer(0), Term::integer(0), Term::integer(1)});
}

// The shapes drawn in a box: the command, the window, the box's four
// numbers, then the words that follow them.
bool boxed(Atom command, const Term& window, const Term& box, std::initializer_list<Term> rest) {
    const auto corners = fixed_list(box, 4);
    if (!corners) return false;
    std::vector<Term> words{Term(command), window};
    words.insert(words.end(), corners->begin(), corners->end());
    words.insert(words.end(), rest.begin(), rest.end());
    return send_command(Term::list(words));
}

// Fixes the order of the words after the corners for the five shapes that share it. Shapes whose
// trailing words differ call boxed directly.
bool boxed_shape(Atom command, const Term& window, const Term& box, const Term& code, const Term& fatness,
                 const Term& density, const Term& flash, const Term& tags) {
    return boxed(command, window, box, {code, fatness, density, flash, braced(tags)});
}

// The lines: the command, the window, the route's coordinates from its
// start end in braces, then the words that follow them.
bool routed(Atom command, const Term& window, const Term& route, std::initializer_list<Term> rest) {
    // Starting from the empty list gives the coordinates of this route alone, already turned round
    // to run from the start end.
    const auto flat = unscramble_coords(route, Term(atoms::nil));
    if (!flat) return false;
    std::vector<Term> words{Term(command), window, braced(*flat)};
    words.insert(words.end(), rest.begin(), rest.end());
    return send_command(Term::list(words));
}

bool thin_arrow(const Term& window, const Term& route, const Term& code, const Term& fatness, Atom style,
                const Term& flash, const Term& tags) {
    return routed(put_thin_arrow_a, window, route, {code, fatness, Term(style), flash, braced(tags)});
}

// Code + 100, computed before anything is sent (an integer code stays an
// integer); a code that is no number raises as arithmetic would.
Term valve_code(const Term& code) {
    // Dereferenced first, so the tests below see the value a variable is bound to; only a variable
    // still unbound raises the instantiation error.
    const Term& c = code.deref();
    if (c.is_var()) throw_instantiation_error();
    if (c.is_int()) {
        // Compared before adding, because signed overflow is undefined in C++. The largest code
        // let through is the maximum less 100, which gives exactly the maximum; negative codes
        // cannot overflow.
        if (c.as_int() > std::numeric_limits<int64_t>::max() - 100) throw_evaluation_error("int_overflow");
        return Term::integer(c.as_int() + 100);
    }
    if (c.is_float()) return Term::flt(c.as_float() + 100.0);
    // Whatever is neither integer nor float ends here. A compound such as 1+2 is not evaluated
    // first; it raises the type error as well.
    throw_type_error("evaluable", c);
}

}  // namespace

// Walks the points in order and puts each in front of the result, which reverses the points but
// keeps x before y within each. With Acc [], [[9,8],[5,6],[1,2]] grows as [9,8], then [5,6,9,8],
// then [1,2,5,6,9,8]. An empty route gives Acc itself.
std::optional<Term> unscramble_coords(const Term& points, const Term& acc) {
    std::vector<Term> route;
    if (!list_to_vector(points, route)) return std::nullopt;
    Term flat = acc;
    for (const Term& point : route) {
        const auto xy = fixed_list(point, 2);
        // A bad point found midway discards what was gathered so far, so the caller never sees
        // part of a route.
        if (!xy) return std::nullopt;
        flat = Term::cons((*xy)[0], Term::cons((*xy)[1], flat));
    }
    return flat;
}

bool start_drawing_group(const Term& window) { return group_command(start_group_a, window); }

bool finish_drawing_group(const Term& window) { return group_command(end_group_a, window); }

DrawingGroup::DrawingGroup(const Term& window)
    : end_(Term::list({Term(end_group_a), window, Term::integer(0), Term::integer(0), Term::integer(1)})) {
    // Read before the start is tried, so the handler can tell a failure before StartGroup went
    // out, which owes no EndGroup, from one after it.
    const std::uint64_t sent = commands_sent();
    try {
        start_drawing_group(window);
    } catch (...) {
        // Told to start, the front end is told to end: the group never began.
        if (commands_sent() != sent) {
            // The destructor does not run for an object whose constructor throws, so the closing
            // command has to be sent here. A second failure is swallowed so that the first error
            // is the one rethrown.
            try {
                send_command(end_);
            } catch (...) {
            }
        }
        throw;
    }
    // Set only once the start has returned without an exception; from here on end() or the
    // destructor owes one EndGroup.
    open_ = true;
}

// Does nothing after end(). An exception must not leave a destructor, since that would terminate
// the program, so a failure to send is dropped here, whereas end() lets it reach the caller.
DrawingGroup::~DrawingGroup() {
    if (!open_) return;
    open_ = false;
    try {
        send_command(end_);
    } catch (...) {
    }
}

void DrawingGroup::end() {
    if (!open_) return;
    // Cleared before sending: if the send raises, the destructor finds the group closed and does
    // not send a second EndGroup.
    open_ = false;
    send_command(end_);
}

bool compartment(const Term& window, const Term& box, const Term& code, const Term& fatness, const Term& density,
                 const Term& flash, const Term& tags) {
    return boxed_shape(put_rectangle_a, window, box, code, fatness, density, flash, tags);
}

bool function(const Term& window, const Term& box, const Term& code, const Term& fatness, const Term& density,
              const Term& flash, const Term& tags) {
    return boxed_shape(put_hexagon_a, window, box, code, fatness, density, flash, tags);
}

bool variable(const Term& window, const Term& box, const Term& code, const Term& fatness, const Term& density,
              const Term& flash, const Term& tags) {
    return boxed_shape(put_crossed_circ_a, window, box, code, fatness, density, flash, tags);
}

// Uses the same command as variable and is told apart by the code alone: code 3 goes out as 103
// here and as 3 there. The code is worked out before the box is looked at, so a code that is no
// number raises even when the box is malformed.
bool event(const Term& window, const Term& box, const Term& code, const Term& fatness, const Term& density,
           const Term& flash, const Term& tags) {
    return boxed_shape(put_crossed_circ_a, window, box, valve_code(code), fatness, density, flash, tags);
}

bool cloud(const Term& window, const Term& box, const Term& code, const Term& fatness, const Term& density,
           const Term& flash, const Term& tags) {
    return boxed_shape(put_cloud_a, window, box, code, fatness, density, flash, tags);
}

// The unnamed code parameter keeps the argument list callers rely on; the class word takes the
// place the code has in the other shapes.
bool channel(const Term& window, const Term& box, const Term&, const Term& fatness, const Term& channel_class,
             const Term& flash, const Term& tags) {
    return boxed(put_shape_a, window, box, {plain_value_word(channel_class), fatness, flash, braced(tags)});
}

bool submodel(const Term& window, const Term& box, const Term& code, const Term& fatness, const Term& fill_colour,
              const Term& fill_image, const Term& image_posn, const Term& inner_x, const Term& inner_y,
              const Term& window_colour, const Term& inner_fatness, const Term& flash, const Term& tags) {
    // The colours and the image name come from the model file.
    return boxed(
        put_rounded_rect_a, window, box,
        {code, fatness, plain_value_word(fill_colour), plain_value_word(fill_image), plain_value_word(image_posn),
         inner_x, inner_y, plain_value_word(window_colour), inner_fatness, flash, braced(tags)});
}

bool bowtie(const Term& window, const Term& box, const Term& fatness, const Term& density, const Term& flash,
            const Term& tags) {
    return boxed(put_bow_tie_a, window, box, {fatness, density, flash, braced(tags)});
}

bool flow(const Term& window, const Term& route, const Term& code, const Term& fatness, const Term& flash,
          const Term& tags) {
    return routed(put_fat_arrow_a, window, route, {code, fatness, flash, braced(tags)});
}

// The empty style still goes out as the word {}, so that flash and tags keep the same positions as
// in the dashed and gray50 arrows.
bool influence(const Term& window, const Term& route, const Term& code, const Term& fatness, const Term& flash,
               const Term& tags) {
    return thin_arrow(window, route, code, fatness, empty_style_a, flash, tags);
}

bool broken_influence(const Term& window, const Term& route, const Term& code, const Term& fatness, const Term& flash,
                      const Term& tags) {
    return thin_arrow(window, route, code, fatness, dashed_a, flash, tags);
}

bool ghost_link(const Term& window, const Term& route, const Term& code, const Term& fatness, const Term& flash,
                const Term& tags) {
    return thin_arrow(window, route, code, fatness, gray50_a, flash, tags);
}

bool relation(const Term& window, const Term& route, const Term&, const Term& fatness, const Term& flash,
              const Term& tags) {
    return routed(put_relation_a, window, route, {fatness, flash, braced(tags)});
}

bool text(const Term& window, const Term& point, const Term& kind, const Term& tags, const Term& size,
          const Term& options, const Term& flash, const Term& caption) {
    const auto anchor = fixed_list(point, 2);
    if (!anchor) return false;
    // Made only after the anchor has passed, so a malformed point gives false even if the caption
    // would have raised.
    const Term caption_w = caption_word(caption);
    return send({Term(put_text_a), window, braced(Term::list({(*anchor)[0], (*anchor)[1]})), braced(kind),
                 braced(tags), size, bracketize(options), flash, caption_w});
}

// Only prints the message; the removal it mentions is not done here. The text must stay one word,
// because Tcl's puts would take the first of two arguments as a channel name.
bool report_undrawable(const Term& element, const Term& style) {
    const std::string report = "Failed to draw component " + sys_write_to_chars(element) + " as " +
                               sys_write_to_chars(style) + " ...removing";
    return send({Term::atom("puts"), text_word(report)});
}

}  // namespace eng
