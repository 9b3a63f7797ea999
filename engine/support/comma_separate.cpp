/*
 * Joins the written elements of a list with commas; an empty list gives no value, not empty text,
 * as does an improper one.
 */
#include "support/comma_separate.h"

#include <vector>

#include "text/text_relations.h"

namespace eng {

std::optional<std::string> comma_separate(const Term& list) {
    std::vector<Term> items;
    if (!list_to_vector(list, items) || items.empty()) return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) text += ',';
        text += sys_write_to_chars(items[i]);
    }
    return text;
}

}  // namespace eng
