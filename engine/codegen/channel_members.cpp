/*
 * Writes the statements by which a population's channels make members. Both functions take their
 * settings as one positional list, check its length, language and indent, and take the channel's
 * name number before the first statement goes out, so a refusal writes nothing. The initial
 * members are left to one init_pop call whose result becomes the count; later members are made one
 * at a time by a generated loop that consumes the channel's value and advances the end of the
 * list.
 */
#include "codegen/channel_members.h"

#include <vector>

#include "codegen/expression_code.h"
#include "codegen/expression_syntax.h"
#include "codegen/language_fragments.h"
#include "codegen/level_helpers.h"
#include "codegen/references.h"
#include "codegen/statement_writer.h"
#include "codegen/translation_steps.h"

namespace eng {
namespace {

// Empty for an unbound term, another type or a negative number, which turns away the whole
// parameter list.
std::optional<int64_t> indent_of(const Term& t) {
    const Term& i = t.deref();
    if (!i.is_int() || i.as_int() < 0) return std::nullopt;
    return i.as_int();
}

}  // namespace

bool make_create_proc(const Term& params, const Term& channel, OutputStream& stream) {
    std::vector<Term> p;
    if (!list_to_vector(params, p) || p.size() != 7) return false;
    const auto language = language_named(p[0].deref());
    const auto indent = indent_of(p[5]);
    if (!language || !indent) return false;
    const Term &pointer = p[1], &list_end = p[2], &count = p[3], &submodel = p[4], &used = p[6];
    const auto id = take_name_number(channel, used);
    if (!id) return false;
    // A call as a list of words, the routine's name first: 5 words in general, 7 in Tcl.
    std::vector<Term> words{Term::atom("init_pop"), list_end, member_value(*language, pointer, channel),
                            refer_value(*language, count), Term::integer(*id)};
    if (*language == Language::tcl) {
        words.push_back(member_ref(*language, pointer, suffixed(submodel, "maker")));
        words.push_back(submodel);
    }
    const auto call = call_text(*language, Term::list(words));
    if (!call) return false;
    // Count is on both sides: its present value is an argument, and the result of init_pop
    // replaces it.
    excrete(*language, Term::atom("assignment"), equation(count, *call), *indent, stream);
    return true;
}

bool add_for_channel(const Term& channel, const Term& params, OutputStream& stream) {
    std::vector<Term> p;
    if (!list_to_vector(params, p) || p.size() != 10) return false;
    const auto language = language_named(p[0].deref());
    const auto indent = indent_of(p[8]);
    if (!language || !indent) return false;
    const Language lang = *language;
    const Term &count = p[1], &context = p[2], &holder = p[3], &list_end = p[4], &new_member = p[5],
               &submodel = p[6], &count_value = p[7], &used = p[9];
    const int64_t inner = *indent + 4;
    const auto id = take_name_number(channel, used);
    if (!id) return false;
    const auto write = [&](const char* kind, const Term& data, int64_t at) {
        excrete(lang, Term::atom(kind), data, at, stream);
    };
    // The channel's value as an expression, used both in the loop test and in the subtraction.
    const Term left = member_value(lang, context, channel);
    // Each pass takes one off the channel, which is what ends the loop. A value of 2.5 gives two
    // members, at 2.5 and 1.5, and leaves 0.5 in the channel.
    write("while_start", Term::compound(">=", {left, Term::integer(1)}), *indent);
    write("assignment",
          equation(member_ref(lang, context, channel), make_expr(lang, Term::compound("-", {left, Term::integer(1)}))),
          inner);
    // Raised before the member is made, so a CountValue that reads Count has the new number in the
    // two statements that follow.
    write("increment_by", Term::list({count, Term::integer(1)}), inner);
    const Term made[] = {holder, submodel, Term::list({count_value}), Term::var(), Term(atoms::nil)};
    write("assign_space", equation(new_member, Term::list(made)), inner);
    write("procedure_call", Term::compound("init_pop_member", {new_member, count_value, Term::integer(*id)}), inner);
    // The two are compared by their text, so separately built terms that read the same count as
    // the same place and need no saved pointer.
    if (plain_text(context) != plain_text(holder))
        move_base_ptrs(lang, new_member, Term::atom("save"), inner, Term::list({context}), Term::var(), stream);
    // Last in the body, for it refers to the member just made and the statements before it still
    // see the old ListEnd.
    write("make_reference", equation(list_end, member_ref(lang, new_member, Term::atom("next"))), inner);
    excrete(lang, Term::compound("end", {Term::atom("while")}), Term::atom("New instances"), *indent, stream);
    return true;
}

}  // namespace eng
