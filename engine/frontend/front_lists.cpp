#include "frontend/front_lists.h"

#include "frontend/command_door.h"
#include "terms/error.h"
#include "text/name_conversion.h"
#include "text/text_relations.h"

namespace eng {
namespace {

// Each chop_list call that sets the front end's list counts one up; a call
// whose wait served a nested chop_list hands its own list over again
// before it asks for the next element.
uint64_t chop_generation = 0;

void hand_over(std::string_view text) {
    ++chop_generation;
    safe_tcl_eval(Term::list({Term::atom("AttackGlobalVariable choppingForProlog {}"), text_word(text)}));
}

std::string element(int64_t index) {
    return safe_tcl_eval(Term::list({Term::atom("lindex $::choppingForProlog"), Term::integer(index)}));
}

}  // namespace

std::optional<std::vector<std::string>> chop_list(std::string_view text) {
    hand_over(text);
    uint64_t mine = chop_generation;
    const Term count = name_to_term(safe_tcl_eval(Term::list({Term::atom("llength $::choppingForProlog")})));
    if (!count.is_int() || count.as_int() < 0) return std::nullopt;
    std::vector<std::string> elements;
    for (int64_t i = 0; i < count.as_int(); ++i) {
        if (chop_generation != mine) {
            hand_over(text);
            mine = chop_generation;
        }
        elements.push_back(element(i));
    }
    return elements;
}

std::vector<std::string> get_elts_from_tcl(int64_t first, int64_t count) {
    std::vector<std::string> elements;
    for (int64_t i = first; i < count; ++i) elements.push_back(element(i));
    return elements;
}

namespace {

std::string printed(const Term& t) { return sys_write_to_chars(t); }

void append_list_word(std::string& out, const Term& t, FunctionRef<std::string(const Term&)> element_word) {
    std::vector<Term> items;
    const Term& d = t.deref();
    if ((d.is_cons() || d.is_nil()) && list_to_vector(d, items)) {
        out += '{';
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) out += ' ';
            append_list_word(out, items[i], element_word);
        }
        out += '}';
        return;
    }
    out += element_word(d);
}

std::string strip_one_brace_pair(std::string element) {
    if (element.size() >= 2 && element.front() == '{' && element.back() == '}')
        return element.substr(1, element.size() - 2);
    return element;
}

}  // namespace

Term list_word(const Term& t, FunctionRef<std::string(const Term&)> element_word) {
    std::string out;
    append_list_word(out, t, element_word);
    return chars_word(out);
}

Term bracketize(const Term& t) {
    // Braced as it stands, unless its braces do not pair up: then escaped,
    // so that a value can never end the word early.
    return list_word(t, [](const Term& e) { return text_word_text(printed(e)); });
}

Term safe_list(const Term& t) {
    return list_word(t, [](const Term& e) { return argify(printed(e)); });
}

std::vector<std::string> new_chop_list(std::string_view text) {
    std::vector<std::string> elements;
    std::string current;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            current += c;
            current += text[++i];
        } else if (c == ' ' && depth == 0) {
            if (!current.empty()) elements.push_back(strip_one_brace_pair(std::move(current)));
            current.clear();
        } else {
            if (c == '{') ++depth;
            if (c == '}') --depth;
            current += c;
        }
    }
    if (!current.empty())
        raise_exception(Term::atom_from_internal(sys_format_to_chars(Term::atom("Incomplete argument ~s at end of line"),
                                                       Term::list({code_list(current)}))));
    return elements;
}

namespace {

// Splits `text` (a blank already in front) with the backslashes at the
// positions in `plain` read as ordinary characters; empty when the
// unescaped braces do not balance.
std::optional<std::vector<std::string>> split_balanced(std::string_view text, const std::vector<bool>& plain) {
    // Brace balance of everything after each position, escapes honoured.
    const std::size_t n = text.size();
    std::vector<bool> escaped(n, false);
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (text[i] == '\\' && !escaped[i] && !plain[i]) escaped[i + 1] = true;
    std::vector<int> balance_after(n + 1, 0);
    for (std::size_t i = n; i-- > 0;) {
        int b = balance_after[i + 1];
        if (!escaped[i]) {
            if (text[i] == '{') ++b;
            if (text[i] == '}') --b;
        }
        balance_after[i] = b;
    }
    if (balance_after[0] != 0) return std::nullopt;
    std::vector<std::string> elements;
    std::string current;
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] == ' ' && !escaped[i] && balance_after[i + 1] == 0) {
            if (!current.empty()) elements.push_back(strip_one_brace_pair(std::move(current)));
            current.clear();
        } else {
            current += text[i];
        }
    }
    if (!current.empty()) elements.push_back(strip_one_brace_pair(std::move(current)));
    return elements;
}

}  // namespace

std::optional<std::vector<std::string>> pl_chop_list(std::string_view text) {
    const std::string padded = " " + std::string(text);
    std::vector<bool> plain(padded.size(), false);
    if (auto split = split_balanced(padded, plain)) return split;
    // Read backslashes before the first separating blank as plain
    // characters, the rightmost first, until the braces balance.
    std::size_t first_blank = padded.find(' ', 1);
    if (first_blank == std::string::npos) first_blank = padded.size();
    for (std::size_t i = first_blank; i-- > 0;) {
        if (padded[i] != '\\') continue;
        plain[i] = true;
        if (auto split = split_balanced(padded, plain)) return split;
    }
    return std::nullopt;
}

}  // namespace eng
