/*
 * Turns nested stored values back into alternating index and entry words by recursion, into an
 * entry with the inner label lists and along a level with the same ones.
 */
#include "dialog/table_text.h"

#include <vector>

#include "text/text_relations.h"

namespace eng {
namespace {

const Atom br("br");

bool is_zero(const Term& t) { return t.is_int() && t.as_int() == 0; }

}  // namespace

Term make_e_t(const Term& number, const Term& labels) {
    const Term n = number.deref();
    std::vector<Term> list;
    if (labels.is_nil() || !n.is_int() || !list_to_vector(labels, list)) return n;
    if (n.as_int() < 0 || n.as_int() >= static_cast<int64_t>(list.size())) return n;
    const Term label = list[static_cast<std::size_t>(n.as_int())].deref();
    if (!label.is_atomic()) return n;
    return Term::atom_from_internal("{\"" + sys_write_to_chars(label) + "\"}");
}

Term reverse_engineer(const Term& data, const Term& label_lists, int64_t position) {
    const Term d = data.deref(), lists = label_lists.deref();
    const Term labels = lists.is_cons() ? lists.arg(0) : Term(atoms::nil);
    const Term inner = lists.is_cons() ? lists.arg(1) : Term(atoms::nil);
    if (d.is_nil() || is_zero(d)) return d;
    if (!d.is_cons()) return make_e_t(d, labels);
    const Term sub = reverse_engineer(d.arg(0), inner, 1);
    const Term tail = reverse_engineer(d.arg(1), lists, position + 1);
    // Only position 1 wraps its words in br, so the tail's words join the same level: [7,0] with
    // label lists [[],[]] gives br([1,7,2,0]), the 0 being returned before any label is looked up.
    const Term words = Term::cons(make_e_t(Term::integer(position), labels), Term::cons(sub, tail));
    return position == 1 ? Term::compound(br, {words}) : words;
}

}  // namespace eng
