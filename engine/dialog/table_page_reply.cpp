// The table page's reply: the table or graph the equation looks values up
// in.  The table text is a list: a graph's is /graph/, three data items,
// its dimensions and its indices; a table's its file, its data and its
// indices.  A graph's data text is kept as its items; a table's is parsed.
#include <string>
#include <vector>

#include "dialog/reply_kinds.h"
#include "dialog/table_data.h"
#include "frontend/front_lists.h"
#include "terms/error.h"
#include "text/code_lists.h"

namespace eng {
namespace {

enum Field { table_text, data_text };

const Atom graph_a("/graph/");

Term changed_to(const Term& record) { return Term::compound("table_spec_changed_to", {record}); }

std::optional<Term> graph(const std::vector<Term>& rest, const std::string& data_text) {
    if (rest.size() < 4) return std::nullopt;
    const std::optional<std::vector<std::string>> items = chop_list(data_text);
    if (!items) return std::nullopt;
    std::vector<Term> current;
    for (const std::string& item : *items) current.push_back(Term::atom_from_internal(item));
    const Term data = Term::list({rest[0], rest[1], rest[2]});
    const Term indices = Term::list(std::vector<Term>(rest.begin() + 4, rest.end()));
    const Term one = Term::integer(1);
    return changed_to(table_data_record(Term(graph_a), data, indices, Term::list(current), one, one, rest[3]));
}

// The text the table reader refused the data with: its own texts are code
// lists, a front end's error an atom.  Any other term raises.
Term refusal_text(const Term& error) {
    const Term& e = error.deref();
    if (e.is_atom()) return number_or_atom(e.as_atom().text());
    const std::optional<std::string> text = code_list_text(e);
    if (!text) throw_type_error("text", e);
    return number_or_atom(*text);
}

}  // namespace

std::optional<Term> table_page_reply(const Term& holder, const ReplyTexts& texts) {
    const Term spec = read_field(texts[table_text]).term.deref();
    std::vector<Term> rest;
    if (!spec.is_cons() || !list_to_vector(spec.arg(1), rest)) return std::nullopt;
    const Term file = spec.arg(0).deref();
    if (file.is_atom(graph_a)) return graph(rest, texts[data_text]);
    if (rest.empty()) return std::nullopt;
    const TableData table = get_table_data(holder, texts[data_text]);
    if (table.error) return advice(Term::compound("bad_table_data", {refusal_text(*table.error)}));
    const Term indices = Term::list(std::vector<Term>(rest.begin() + 1, rest.end()));
    return changed_to(
        table_data_record(file, rest[0], indices, table.current, table.units, table.bounds, table.dims));
}

}  // namespace eng
