/*
 * Turns the path of a fragment file into a fragment_expansion/5 fact and a line of description.
 * load_fragment_macro drives the rest: it cuts the path at "/", the base name at "," and the
 * fields at ".", then has the type pieces decoded against one tie map. That map starts as an
 * unbound variable and grows at its open end, so the fields of one name must all be given the same
 * term. The fact is added only after the checks that can turn a name down.
 */
#include "equations/fragment_functions.h"

#include "equations/function_library_hooks.h"
#include "frontend/native_files.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"
#include "text/code_lists.h"
#include "text/format.h"
#include "text/text_relations.h"

namespace eng {
namespace {

// Positions here match those in letter_types and also key the tie map, so the two tables must
// change together: "n" is at 3, which gives "ordinal".
constexpr std::string_view type_letters = "abinr";
constexpr const char* letter_types[] = {"all", "boolean", "int", "ordinal", "real"};
constexpr std::string_view fragment_ending = ".vrl";

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The tie of (place, digits) in the open list tie_map, added at its open
// end when no entry has it yet.  Empty when the map is closed without it.
std::optional<Term> tie_for(const Term& tie_map, const Term& place, const Term& digits) {
    Term rest = tie_map.deref();
    while (rest.is_cons()) {
        const Term entry = rest.arg(0).deref();
        // The comparison binds nothing, so searching the map leaves its entries as they were.
        if (entry.is_compound(Atom("tie"), 3) && identical(entry.arg(0), place) &&
            identical(entry.arg(1), digits))
            return entry.arg(2);
        rest = rest.arg(1).deref();
    }
    // A variable here is the open end of the list; binding it adds the entry and a new open end in
    // one step. Anything else means the list was closed and cannot take the entry.
    if (!rest.is_var()) return std::nullopt;
    const Term tie = Term::var();
    unify(rest, Term::cons(Term::compound("tie", {place, digits, tie}), Term::var()));
    return tie;
}

}  // namespace

// Gives at least one piece, which is why callers may take the first or last without asking. For
// example "a,,b," gives "a", "", "b" and "". The pieces are copies and do not depend on `codes`
// afterwards.
std::vector<std::string> split_into_list(std::string_view codes, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cut = codes.find(separator, start);
        if (cut == std::string_view::npos) break;
        pieces.emplace_back(codes.substr(start, cut - start));
        start = cut + 1;
    }
    pieces.emplace_back(codes.substr(start));
    return pieces;
}

std::optional<TypeField> match_to_pl_vars(std::string_view field, const Term& tie_map) {
    if (field.empty()) return std::nullopt;
    const std::size_t place = type_letters.find(field[0]);
    if (place == std::string_view::npos) return std::nullopt;
    const Term type = Term::atom(letter_types[place]);
    const std::string_view digits = field.substr(1);
    if (digits.empty()) return TypeField{type, Term::var()};
    if (!all_digits(digits)) return std::nullopt;
    // The tie number by its value: r2 and r02 share a tie.
    std::string_view number = digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1));
    // The cut above keeps one digit even when all are zeros: "02" becomes "2" and "00" becomes
    // "0". The letter's place is counted from 1, so r2 looks for tie(5, '2', Tie) and i2 for
    // tie(3, '2', Tie), two separate ties.
    const std::optional<Term> tie =
        tie_for(tie_map, Term::integer(static_cast<int64_t>(place) + 1), Term::atom_from_internal(number));
    if (!tie) return std::nullopt;
    return TypeField{type, *tie};
}

std::optional<FormalParam> convert_formal_params(const std::vector<std::string>& pieces, const Term& tie_map) {
    if (pieces.size() < 2) return std::nullopt;
    std::optional<Term> first_type;
    // Each type field must decode, though only the first gives the type: "x.r.i" gives caption x
    // and type real, while "x.r.q" gives nothing.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const std::optional<TypeField> field = match_to_pl_vars(pieces[i], tie_map);
        if (!field) return std::nullopt;
        if (!first_type) first_type = field->type;
    }
    return FormalParam{Term::atom_from_internal(pieces[0]), *first_type};
}

std::optional<Term> load_fragment_macro(const Term& path, const Term& root, const Term& category) {
    const std::string path_text = file_name_text(path);
    if (!path_text.ends_with(fragment_ending)) return std::nullopt;
    const std::string_view stem = std::string_view(path_text).substr(0, path_text.size() - fragment_ending.size());
    const std::string base = split_into_list(stem, '/').back();
    const std::string root_text = file_name_text(root);
    if (!stem.starts_with(root_text)) return std::nullopt;
    // What follows the root must be Folder "/" Base: a file directly in the
    // root declares no fragment.
    const std::string_view rest = stem.substr(root_text.size());
    if (rest.size() <= base.size()) return std::nullopt;
    // The 1 taken off is the "/" before the base. With the root ending in "/", a rest of
    // "maths/ramp,out" (14) and a base of "ramp,out" (8) leave 5 characters, "maths".
    const std::string folder(rest.substr(0, rest.size() - base.size() - 1));

    const std::vector<std::string> fields = split_into_list(base, ',');
    if (fields.size() < 2) return std::nullopt;
    const std::vector<std::string> result_pieces = split_into_list(fields[1], '.');
    const Term name = Term::atom_from_internal(fields[0]);
    const Term result_caption = Term::atom_from_internal(result_pieces[0]);

    TrailScope scope;  // the tie map goes with the call
    const Term tie_map = Term::var();
    std::optional<Term> result_type;
    // Types count only when the result field has them and all of them decode. Otherwise the name
    // is read as untyped, and the parameter fields below become captions whole, dots included.
    bool typed = result_pieces.size() > 1;
    for (std::size_t i = 1; typed && i < result_pieces.size(); ++i) {
        const std::optional<TypeField> field = match_to_pl_vars(result_pieces[i], tie_map);
        if (!field) typed = false;
        else if (!result_type) result_type = field->type;
    }

    std::vector<Term> captions;
    std::string description;
    if (typed) {
        std::vector<Term> types;
        for (std::size_t i = 2; i < fields.size(); ++i) {
            const std::optional<FormalParam> param = convert_formal_params(split_into_list(fields[i], '.'), tie_map);
            // Once the result is typed, a parameter without a valid type rejects the file; there
            // is no falling back to the untyped reading.
            if (!param) return std::nullopt;
            captions.push_back(param->caption);
            types.push_back(param->type);
        }
        const std::optional<std::string> arg_list = hooks::make_arg_list(Term::list(types));
        const Term args[] = {category, code_list(folder), name, code_list(*arg_list), *result_type};
        description = format_to_chars("{~a {~s}} fragment ~a (~s) returns ~a", args);
    } else {
        for (std::size_t i = 2; i < fields.size(); ++i) captions.push_back(Term::atom_from_internal(fields[i]));
        const Term args[] = {category, code_list(folder), name};
        description = format_to_chars("{~a {~s}} fragment ~a", args);
    }
    facts().assertz(Term::compound("fragment_expansion", {category, path.deref(), name, result_caption, Term::list(captions)}));
    return Term::atom_from_internal(description);
}

}  // namespace eng
