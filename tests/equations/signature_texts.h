// Texts of units, signatures and match results for the tests of value
// types and signature tables: the quoted term text with every variable
// named by its first appearance (_A, _B, ...), so that sharing shows and
// texts do not depend on variable numbers.
#pragma once

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "helpers/parsed_terms.h"
#include "terms/trail.h"

namespace eng::testing {

inline std::string lettered(const std::string& written) {
    std::map<std::string, std::string> names;
    std::string out;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const bool starts_variable = written[i] == '_' && (i == 0 || !std::isalnum(uint8_t(written[i - 1]))) &&
                                     i + 1 < written.size() &&
                                     (std::isdigit(uint8_t(written[i + 1])) || written[i + 1] == 'G');
        if (!starts_variable) {
            out += written[i];
            continue;
        }
        std::size_t end = i + 1;
        while (end < written.size() && std::isalnum(uint8_t(written[end]))) ++end;
        auto [it, fresh] = names.try_emplace(written.substr(i, end - i), "");
        if (fresh) it->second = "_" + std::string(1, char('A' + names.size() - 1));
        out += it->second;
        i = end - 1;
    }
    return out;
}

inline std::string shown(const Term& t) { return lettered(text(t)); }

// The text of `shown_term` at each answer of a relation, in order.
template <class Relation>
std::vector<std::string> each_answer(const Term& shown_term, Relation&& relation) {
    std::vector<std::string> out;
    relation([&] {
        out.push_back(shown(shown_term));
        return false;
    });
    return out;
}

}  // namespace eng::testing
