/*
 * Model facts are turned into front-end commands here, and the replies are turned back into terms.
 * A fact goes through command, which packs each argument, and then out through the send service.
 * For queries, each_answer splits the reply into elements and each element into fields, unpacks
 * them and unifies them with the fact's arguments before running the continuation. The outside
 * calls for sending, splitting, quoting and reading go through the one shared MirrorServices
 * object.
 */
#include "mirror.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "frontend/command_door.h"
#include "terms/error.h"
#include "frontend/front_lists.h"
#include "text/text_relations.h"
#include "terms/unify.h"
#include "text/writer.h"

namespace eng {
namespace {

const Atom slash_a("/");
const Atom prolog_assert_a("PrologAssert"), prolog_query_a("PrologQuery"), prolog_retract_a("PrologRetract");

// An empty std::function tests false, so a missing service becomes an existence error naming its
// relation, such as chop_list/2, instead of a C++ bad_function_call.
template <class Service>
const Service& connected(const Service& service, const char* relation, int arity) {
    if (!service)
        throw_existence_error("procedure", Term::compound(slash_a, {Term::atom(relation), Term::integer(arity)}));
    return service;
}

// The number a text spells: an integer or a float in the standard syntax,
// with an optional leading minus.
std::optional<Term> number_in(const std::string& text) {
    // The minus is skipped only when something follows it, and at least one digit must come next,
    // so "-" and "-x" are no numbers.
    std::size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    const std::size_t first_digit = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == first_digit) return std::nullopt;
    if (i == text.size()) {
        // strtoll reports overflow through errno but does not clear it on success, so an old
        // ERANGE must be wiped first. An integer out of range counts as no number, and unpack_term
        // then makes an atom of it.
        errno = 0;
        const long long v = std::strtoll(text.c_str(), nullptr, 10);
        if (errno == ERANGE) return std::nullopt;
        return Term::integer(v);
    }
    // A point needs a digit on both sides, and an exponent is read only after a fraction: "1.5e-3"
    // is a float, while "3.", "1e5" and "1.5e" are not.
    if (text[i] != '.' || i + 1 >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i + 1])))
        return std::nullopt;
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));) ++i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t exp_digits = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        if (i == exp_digits) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    return Term::flt(std::strtod(text.c_str(), nullptr));
}

Term command(Atom verb, const Term& fact) {
    const Term& f = fact.deref();
    if (f.is_var()) throw_instantiation_error();
    if (f.is_number()) throw_type_error("callable", f);
    // The relation name goes out plain and only the arguments are packed: size(a, 3) under
    // PrologAssert gives the words PrologAssert, size, and the packed forms of ".a" and ".3". A
    // plain atom gives just the verb and its name.
    std::vector<Term> words{Term(verb), Term(f.name())};
    for (unsigned i = 0; i < f.arity(); ++i) words.push_back(pack_term(f.arg(i)));
    return Term::list(words);
}

}  // namespace

MirrorServices::MirrorServices()
    : send([](const Term& command) { return safe_tcl_eval(command); }),
      chop_list([](const std::string& list) { return eng::chop_list(list); }),
      writeq([](const Term& term) { return sys_writeq_to_chars(term); }),
      read([](const std::string& text) { return sys_read_from_chars(text).term; }) {}

MirrorServices& mirror_services() {
    static MirrorServices services;
    return services;
}

std::string packed_text(const Term& term) {
    const Term& t = term.deref();
    // One variable anywhere makes the whole argument "*", so the bound parts of a partly bound
    // term are not sent.
    if (!is_ground(t)) return "*";
    switch (t.tag()) {
    case Kind::Atom: return "." + t.as_atom().text();
    case Kind::Int: return "." + std::to_string(t.as_int());
    case Kind::Float: {
        std::string text = ".";
        append_float_text(text, t.as_float());
        return text;
    }
    default: return connected(mirror_services().writeq, "sys_writeq_to_chars", 2)(t);
    }
}

Term pack_term(const Term& term) { return text_word(packed_text(term)); }

Term unpack_term(const std::string& text) {
    if (!text.empty() && text[0] == '.') {
        const std::string rest = text.substr(1);
        if (auto number = number_in(rest)) return *number;
        return Term::atom_from_internal(rest);
    }
    // The reader wants a text ending in a full stop, which packed_text does not write, so it is
    // added here.
    return connected(mirror_services().read, "sys_read_from_chars", 2)(text + ".");
}

Term prolog_assert_command(const Term& fact) { return command(prolog_assert_a, fact); }

Term prolog_query_command(const Term& fact) { return command(prolog_query_a, fact); }

Term prolog_retract_command(Atom name, const std::string& answer) {
    return Term::list({Term(prolog_retract_a), Term(name), chars_word(answer)});
}

bool tcl_assert(const Term& fact) {
    // The scope is never kept, so no binding outlives the call. The reply text is ignored, and an
    // error reply leaves by exception.
    TrailScope undo;
    connected(mirror_services().send, "safe_tcl_eval", 2)(prolog_assert_command(fact));
    return true;
}

namespace {

// Sends PrologQuery for the fact and offers each answer of the reply, in
// order, with the fact's arguments unified with the answer's fields.
bool each_answer(const Term& fact, FunctionRef<bool(const std::string& text)> k) {
    const MirrorServices& services = mirror_services();
    const Term query = prolog_query_command(fact);
    const std::string reply = connected(services.send, "safe_tcl_eval", 2)(query);
    const auto& chop = connected(services.chop_list, "chop_list", 2);
    const auto answers = chop(reply);
    if (!answers) return false;
    const Term& f = fact.deref();
    for (const std::string& text : *answers) {
        const auto fields = chop(text);
        // The field count is checked before unpacking, so bind_fields can index values by argument
        // position.
        if (!fields || fields->size() != f.arity()) continue;
        std::vector<Term> values;
        for (const std::string& field : *fields) values.push_back(unpack_term(field));
        auto bind_fields = [&] {
            for (unsigned i = 0; i < f.arity(); ++i)
                if (!unify(f.arg(i), values[i])) return false;
            return true;
        };
        // When the unification or the continuation fails, the loop goes on to the next element.
        // The first continuation that returns true ends the search.
        if (offer(bind_fields, [&] { return k(text); })) return true;
    }
    return false;
}

}  // namespace

bool tcl_call(const Term& fact, const Term& name, const Term& answer, Cont k) {
    const Atom relation = fact.deref().name();
    return each_answer(fact, [&](const std::string& text) {
        // Name and Answer are unified after the fact's own arguments. A mismatch in either rejects
        // this element only.
        return offer([&] { return unify(name, Term(relation)) && unify(answer, code_list(text)); }, k);
    });
}

bool tcl_retract(const Term& fact, Cont k) {
    const Atom relation = fact.deref().name();
    return each_answer(fact, [&](const std::string& text) {
        // The retraction is sent before the continuation runs, so a continuation that returns
        // false causes the next answer to be retracted as well. One that succeeds at once leaves
        // the later answers in place.
        connected(mirror_services().send, "safe_tcl_eval", 2)(prolog_retract_command(relation, text));
        return k();
    });
}

}  // namespace eng
