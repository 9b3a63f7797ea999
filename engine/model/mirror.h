// The mirror of model facts in the front end: goals that send model facts
// to the front end as PrologAssert, PrologQuery and PrologRetract commands,
// each argument packed as one braced word.  Nothing in the engine calls
// them; the front end may call them as goals.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "terms/trail.h"

namespace eng {

// What the mirror borrows from the front-end link and from the term reader
// and writer: by default the engine's own safe_tcl_eval, chop_list,
// sys_writeq_to_chars and sys_read_from_chars.  Tests put stand-ins in their
// place; a service left empty raises existence_error(procedure, Name/Arity)
// for the relation it stands for.
struct MirrorServices {
    // safe_tcl_eval/2: sends a command term (a list of words) to the front
    // end and gives the result text; an error reply raises.
    std::function<std::string(const Term& command)> send;
    // chop_list/2: the elements of a front-end list, in order; empty when
    // the front end cannot split it.
    std::function<std::optional<std::vector<std::string>>(const std::string& list)> chop_list;
    // sys_writeq_to_chars/2: the quoted text of a term.
    std::function<std::string(const Term& term)> writeq;
    // sys_read_from_chars/2: the term held by a text that ends in a full stop.
    std::function<Term(const std::string& text)> read;

    MirrorServices();
};
MirrorServices& mirror_services();

// The text of a packed word: "*" for a term that holds a variable; "." and
// the atom's text or the number's text for an atom or a number; the quoted
// text of any other term.
std::string packed_text(const Term& term);
// pack_term/2: the packed word: the text in braces, or escaped where
// braces would not keep it one word with exactly that value.
Term pack_term(const Term& term);
// unpack_term/2: "." and a number's text gives the number, "." and any
// other text the atom of that text; any other text is read as a term.
Term unpack_term(const std::string& text);

// The commands, as command terms: PrologAssert or PrologQuery, the fact's
// relation name, then its arguments packed; PrologRetract, the relation
// name, then an answer's text as the front end gave it, unbraced.
Term prolog_assert_command(const Term& fact);
Term prolog_query_command(const Term& fact);
Term prolog_retract_command(Atom name, const std::string& answer);

// tcl_assert/1: sends PrologAssert; succeeds once and binds nothing.
bool tcl_assert(const Term& fact);
// tcl_call/3: sends PrologQuery; one answer per element of the reply, in
// order: Name is the relation name, Answer the element's text as a code
// list, and the fact's arguments are unified with the element's unpacked
// fields.  An element whose field count differs from the arity gives no
// answer.
bool tcl_call(const Term& fact, const Term& name, const Term& answer, Cont k);
// tcl_retract/1: for each answer of tcl_call in turn, sends PrologRetract.
bool tcl_retract(const Term& fact, Cont k);

}  // namespace eng
