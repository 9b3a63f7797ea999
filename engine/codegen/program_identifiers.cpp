/*
 * Lays out the used-names list of a program and finds free identifiers for it. initial_used_names
 * builds the list with an unbound tail, and generate_program_name tries a base and then its
 * numbered variants against that list until ensure_unused accepts one. name_number reads a name's
 * place back, so the order of the entries is part of the result. The refused names sit in a set
 * beside the list, where they block a candidate without moving a place.
 */
#include "codegen/program_identifiers.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "codegen/statement_text.h"
#include "support/atom_helpers.h"
#include "support/identifier_generation.h"
#include "support/text_utils.h"
#include "support/used_name_index.h"
#include "terms/order.h"

namespace eng {
namespace {

// The order counts, because a word's index here plus one is its name number: and is 1, asm is 2,
// xor is 73. Inserting, removing or moving a word renumbers entries after it, external procedures
// and run-time names included.
constexpr const char* reserved_words[] = {
    "and", "asm", "auto", "bad_cast", "bad_typeid", "bool", "break", "case", "catch", "char", "class", "const",
    "const_cast", "continue", "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "except",
    "export", "extern", "false", "far", "finally", "float", "for", "friend", "goto", "huge", "if", "inline", "int",
    "long", "namespace", "near", "new", "not", "operator", "private", "protected", "public", "or", "register",
    "reinterpret_cast", "return", "short", "signed", "sizeof", "static", "static_cast", "struct", "switch",
    "template", "then", "this", "throw", "true", "try", "type_info", "typedef", "typeid", "union", "unsigned",
    "using", "virtual", "void", "volatile", "while", "xalloc", "xor"};

// These follow the external procedures, so their places depend on how many distinct procedures
// there are: tree is 74 with none and 76 with two.
constexpr const char* run_time_names[] = {
    "tree", "type", "set", "newvalue", "finished", "current", "context", "dtarget", "btarget",
    "instance", "time_step", "time", "times", "ts", "dts", "channelId", "version", "on_step",
    "on_reset", "use_param_state", "id", "dims", "next", "instanceid", "new_instance", "cause"};

// Names that would break the program although the used-names list lacks
// them, as internal texts (HEX_NBR holds an X).
const std::unordered_set<std::string>& refused_names() {
    // Filled on the first call and shared by later ones. Nothing depends on the order here, so a
    // word can be added without changing the numbers of names already in a list. The words are
    // converted because lookups compare them with the internal text of atoms.
    static const std::unordered_set<std::string> names = [] {
        std::unordered_set<std::string> texts;
        for (const char* word : {
        // C++ keywords and alternative tokens the reserved words miss
        "alignas", "alignof", "and_eq", "bitand", "bitor", "char8_t", "char16_t", "char32_t", "compl", "concept",
        "consteval", "constexpr", "constinit", "co_await", "co_return", "co_yield", "decltype", "explicit",
        "mutable", "noexcept", "not_eq", "nullptr", "or_eq", "requires", "static_assert", "thread_local",
        "typename", "wchar_t", "xor_eq", "NULL", "main",
        // the support code: routines, types and templates
        "abort_check", "prune", "locate", "locate_nbr", "delete_list", "nbrlist", "payload", "collect",
        "insert_to_pipe", "make_fixed_nbr_list", "assign_if_min", "assign_if_max", "fill_nbr_ptrs", "init_pop",
        "init_pop_member", "graphpoint", "stop_on_id", "stage_incr", "check_limit", "glob_element",
        "setup_graph_data", "requests_record_count", "myabs", "ryn_rand", "use_rand", "step_list",
        "InstanceOfModel", "submodeltype", "vm_submodeltype", "node_data_line", "enum_type_data",
        "ghost_ref_data", "BOOLEAN",
        // the metadata codes
        "VALUELESS", "FLAG", "INTEGER", "REAL", "DERIVED", "INPUT", "LIMIT", "TABLE", "POPULATION", "GRID",
        "HONEYCOMB", "BLOCK", "SUBMODEL", "VARIABLE", "COMPARTMENT", "FLOW", "CONDITION", "ALARM", "CREATION",
        "REPRODUCTION", "IMMIGRATION", "LOSS", "EVENT", "SQUIRT", "STATE", "MEMBERS", "RECORDS", "START_VM",
        "END_VM", "RECT_NBR", "HEX_NBR",
        // the program's own globals, procedures and members
        "RYN_model", "vorela_identifier", "phasecount", "nodecount", "nodedata", "advancemodel", "updatemodel",
        "evalmodel", "do_exitmodel", "do_evalmodel", "get_pointer", "phase", "baseptrs", "nbrs",
        // the math functions the program calls unqualified
        "exp", "log", "log10", "pow", "sqrt", "sin", "cos", "tan", "asin", "acos", "atan", "atan2", "sinh", "cosh",
        "tanh", "floor", "ceil", "fabs", "fmod", "abs", "min", "max", "round"})
            texts.insert(source_text_to_internal(word));
        return texts;
    }();
    return names;
}

bool any_refused(const std::vector<Term>& forms) {
    return std::any_of(forms.begin(), forms.end(), [](const Term& form) {
        return form.is_atom() && is_refused_identifier(form.as_atom().text());
    });
}

// append_atoms delivers its result by binding the fresh variable, which is dereferenced so that
// callers get the joined term rather than the variable.
Term joined(const Term& a, const Term& b) {
    const Term out = Term::var();
    append_atoms(a, b, out);
    return out.deref();
}

}  // namespace

// Procedures g, f, g end up as f at 74 and g at 75. Duplicates are dropped among the procedures
// only: one named like a reserved or run-time word leaves two equal entries in the list.
Term initial_used_names(const std::vector<Term>& external_procedures) {
    std::vector<Term> names;
    for (const char* word : reserved_words) names.push_back(Term::atom(word));
    std::vector<Term> procedures = external_procedures;
    // std::unique drops only equal neighbours, so the copy must be sorted first. Both steps use
    // compare and therefore agree on what counts as equal.
    std::sort(procedures.begin(), procedures.end(), [](const Term& a, const Term& b) { return compare(a, b) < 0; });
    procedures.erase(std::unique(procedures.begin(), procedures.end(),
                                 [](const Term& a, const Term& b) { return compare(a, b) == 0; }),
                     procedures.end());
    names.insert(names.end(), procedures.begin(), procedures.end());
    for (const char* word : run_time_names) names.push_back(Term::atom(word));
    // The fresh variable as tail keeps the list open; generate_program_name returns false for a
    // closed one.
    return Term::list(names, Term::var());
}

bool is_refused_identifier(std::string_view name) { return refused_names().contains(std::string(name)); }

bool generate_program_name(Language language, const Term& text, const Term& name, const Term& used,
                           const Term& extensions) {
    // A name that is still bound after this call makes the function fail before any candidate is
    // tried.
    nuke_if_grounded(name);
    if (!name.is_var()) return false;
    std::vector<Term> extension_list;
    if (!list_to_vector(extensions, extension_list)) return false;
    const Term base(alphanumeric_only(text, language_term(language)));
    // A closed list can take no name: trying candidates is vain.
    if (!UsedNames(used).tail().is_var()) return false;
    // Tests one suffix, which goes before the extensions. Base node with extension data gives the
    // forms node and nodedata; nodedata is refused, so node is passed over too. Suffix _1 then
    // gives node_1 and node_1data.
    auto free_candidate = [&](const Term& suffix) {
        const Term candidate = joined(base, suffix);
        std::vector<Term> forms{candidate};
        for (const Term& extension : extension_list) forms.push_back(joined(candidate, extension));
        // Every form has to pass before ensure_unused runs, since that call is handed the unbound
        // name and the open list.
        if (any_refused(forms) || something_used_in(Term::list(forms), used)) return false;
        return ensure_unused(candidate, name, used, extensions);
    };
    // The bare base comes first, so a number is added only when the base itself does not get
    // through.
    if (free_candidate(Term(atoms::empty))) return true;
    return search_suffixes(used, name_kind("program", base, extension_list), 100000,
                           [&](int64_t k) { return free_candidate(Term::atom_from_internal("_" + std::to_string(k))); });
}

// The first match decides: with a single external procedure called time, the answer for time is
// 74, not the run-time entry's 86.
int64_t name_number(const Term& name, const Term& used) { return UsedNames(used).place(name); }

}  // namespace eng
