/*
 * Works byte by byte on the text behind terms. split_path_chars and replace_char hand their
 * results to name_to_term, so one that reads as a number may come back as a number.
 * alphanumeric_only writes any term, trims it, and passes the first byte to starter_only and the
 * rest to continuer_only; both take their letter classes from uppercase and lowercase.
 */
#include "support/text_utils.h"

#include "text/name_conversion.h"
#include "text/text_relations.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

std::optional<PathParts> split_path_chars(std::string_view path) {
    // A slash wins over a drive prefix: C:/a/b gives C:/a and b, and /b gives an empty folder.
    if (const auto slash = path.rfind('/'); slash != std::string_view::npos)
        return PathParts{name_to_term(path), std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
    if (path.size() >= 2 && path[1] == ':') {
        const std::string folder(path.substr(0, 2));
        const std::string file(path.substr(2));
        return PathParts{name_to_term(folder + "/" + file), folder, file};
    }
    return std::nullopt;
}

namespace {

// The text of an atom or number, by the name conversion's rules.
std::optional<std::string> text_of(const Term& t) {
    const Term& d = t.deref();
    if (d.is_atom()) return d.as_atom().text();
    if (d.is_number()) return sys_write_to_chars(d);
    return std::nullopt;
}

std::optional<char> single_char(const Term& t) {
    const auto text = text_of(t);
    if (!text || text->size() != 1) return std::nullopt;
    return (*text)[0];
}

// The language counts as c only when it unifies with c.
bool is_c(const Term& language) {
    TrailScope scope;
    // An unbound language unifies with c too, and so gets only the ASCII letters.
    return unify(language, Term::atom("c"));
}

}  // namespace

std::optional<Term> replace_char(const Term& old_char, const Term& in, const Term& new_char) {
    const auto from = single_char(old_char), to = single_char(new_char);
    auto text = text_of(in);
    if (!from || !to || !text) return std::nullopt;
    for (char& c : *text)
        if (c == *from) c = *to;
    return name_to_term(*text);
}

std::string trim_nonprinters(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && !prints(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && !prints(static_cast<unsigned char>(text[last - 1]))) --last;
    // Keeps the result from being empty, since alphanumeric_only reads text[0] without a check.
    if (first == last) return "anon";
    return std::string(text.substr(first, last - first));
}

bool uppercase(const Term& language, int code) {
    if (code >= 'A' && code <= 'Z') return true;
    // Code 215, the multiplication sign, splits the range because it is no letter.
    return !is_c(language) && ((code >= 192 && code <= 214) || (code >= 216 && code <= 222));
}

bool lowercase(const Term& language, int code) {
    if (code >= 'a' && code <= 'z') return true;
    return !is_c(language) && (code == 181 || (code >= 223 && code <= 246) || (code >= 248 && code <= 255));
}

int starter_only(int code, const Term& language) {
    return uppercase(language, code) || lowercase(language, code) ? code : '_';
}

std::string continuer_only(std::string_view codes, const Term& language) {
    std::string out(codes);
    for (char& c : out) {
        // A plain char may be signed, and codes above 127 would then turn negative and miss the
        // letter ranges.
        const int code = static_cast<unsigned char>(c);
        if (!uppercase(language, code) && !lowercase(language, code) && !(code >= '0' && code <= '9')) c = '_';
    }
    return out;
}

Atom alphanumeric_only(const Term& t, const Term& language) {
    const std::string text = trim_nonprinters(sys_format_to_chars(Term::atom("~w"), Term::list({t})));
    // A leading digit is replaced, not kept behind a prefix: 9ab gives _ab, while foo(1) gives
    // foo_1_.
    std::string name(1, static_cast<char>(starter_only(static_cast<unsigned char>(text[0]), language)));
    name += continuer_only(std::string_view(text).substr(1), language);
    return Atom::from_internal(name);
}

}  // namespace eng
