#include "dialog/table_page.h"

#include <optional>
#include <string>
#include <vector>

#include "dialog/table_text.h"
#include "editing/interaction_services.h"
#include "editing/parameters.h"
#include "frontend/command_parts.h"
#include "terms/trail.h"
#include "terms/unify.h"
#include "text/command_words.h"
#include "text/text_relations.h"

namespace eng {
namespace {

const Atom table_data_a("table_data"), equals_a("="), br_a("br"), graph_a("/graph/");

struct StoredTable {
    Term file, data, indices, current, units, bounds;
};

std::optional<Term> first_entry(const std::vector<Term>& entries, const char* key) {
    for (const Term& e : entries) {
        const Term& d = e.deref();
        if (d.is_compound(equals_a, 2) && d.arg(0).deref().is_atom(Atom(key))) return d.arg(1).deref();
    }
    return std::nullopt;
}

// The items a stored value splices into the page: a list's elements, or
// the value itself as one item.  The table reply keeps a table's data as
// the page gave it and a graph's bounds as 1.
std::vector<Term> items_of(const Term& value) {
    std::vector<Term> items;
    if (!list_to_vector(value, items)) items = {value};
    return items;
}

std::optional<StoredTable> stored_table(const Term& holder) {
    const Term value = Term::var();
    Term record;
    {
        TrailScope undo;
        if (!get_av_pair(holder, Term::integer(0), Term(table_data_a), value)) return std::nullopt;
        record = copy_term(value);
    }
    std::vector<Term> entries;
    if (!list_to_vector(record, entries)) return std::nullopt;
    const auto file = first_entry(entries, "file"), data = first_entry(entries, "data"),
               indices = first_entry(entries, "indices"), current = first_entry(entries, "current"),
               units = first_entry(entries, "units"), bounds = first_entry(entries, "bounds");
    if (!file || !data || !indices || !current || !units || !bounds) return std::nullopt;
    return StoredTable{*file, *data, *indices, *current, *units, *bounds};
}

// The value of one element of the page's text.  reverse_engineer/4 gives a
// nested level as br(List) and a member label as the atom {"Name"}, whose
// value is "Name".
std::string element_word(const Term& element);

std::string list_value(const Term& list) {
    std::string out;
    for (Term p = list.deref(); p.is_cons(); p = p.arg(1).deref()) {
        if (!out.empty()) out += ' ';
        out += element_word(p.arg(0));
    }
    return out;
}

Term element_value(const Term& element) {
    const Term& e = element.deref();
    if (e.is_compound(br_a, 1)) return Term::atom_from_internal(list_value(e.arg(0)));
    if (e.is_cons()) return Term::atom_from_internal(list_value(e));
    if (e.is_atom()) {
        const std::string& text = e.as_atom().text();
        if (text.size() >= 4 && text.starts_with("{\"") && text.ends_with("\"}"))
            return Term::atom_from_internal(text.substr(1, text.size() - 2));
    }
    // A number as a caption shows it: a float without the float rule's blank.
    if (e.is_number()) return Term::atom_from_internal(caption_text(e));
    return e;
}

std::string element_word(const Term& element) { return decode_command(plain_value_word(element_value(element))); }

// The whole text as one atom, its value.
Term text_value(const Term& data) {
    const Term value = element_value(data);
    return value.is_atom() ? value : Term::atom_from_internal(sys_write_to_chars(value));
}

}  // namespace

Term table_text(const Term& current, const Term& member_lists) {
    return text_value(reverse_engineer(current, member_lists, 1));
}

TablePage table_page(const Term& holder, const Term& host) {
    const std::optional<StoredTable> table = stored_table(holder);
    if (!table) return {Term::atom(""), Term::atom("{}")};
    const std::vector<Term> indices = items_of(table->indices);
    std::vector<Term> items{table->file};
    if (table->file.is_atom(graph_a)) {
        const std::vector<Term> data = items_of(table->data);
        items.insert(items.end(), data.begin(), data.end());
        items.push_back(table->bounds);
        items.insert(items.end(), indices.begin(), indices.end());
        return {Term::list(items), text_value(table->current)};
    }
    items.push_back(table->data);
    items.insert(items.end(), indices.begin(), indices.end());
    // An empty data text leaves the bounds unset: no index levels.
    std::vector<Term> bounds, member_lists;
    if (!list_to_vector(table->bounds, bounds)) bounds.clear();
    for (const Term& bound : bounds) member_lists.push_back(hooks::insert_mem_list(bound, host));
    member_lists.push_back(hooks::insert_mem_list(table->units, host));
    return {Term::list(items), table_text(table->current, Term::list(member_lists))};
}

}  // namespace eng
