/*
 * Supplies the small text and matching steps that statement rules build on. The text helpers put
 * together indents, comments and statement ends for each target. The matchers unify data with a
 * pattern of fresh variables and hand over the parts only when that succeeds.
 */
#include "codegen/statement_text.h"

#include "terms/error.h"
#include "terms/trail.h"
#include "terms/unify.h"
#include "text/format.h"

namespace eng {
namespace {

const Atom equals_atom("=");

}  // namespace

Term language_term(Language language) { return Term::atom(language == Language::c ? "c" : "tcl"); }

// A negative indent must be caught before the cast, which would turn it into a huge length.
std::string blanks(int64_t indent) { return std::string(indent > 0 ? static_cast<std::size_t>(indent) : 0, ' '); }

std::string atom_directive(const Term& t) { return format_to_chars("~a", std::span<const Term>(&t, 1)); }

CommentForm comment_form(Language language) {
    return language == Language::c ? CommentForm::block : CommentForm::to_line_end;
}

std::string comment_text(CommentForm form, std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\n' || ch == '\r') {
            out += ' ';
        } else if (form == CommentForm::block && ch == '*' && i + 1 < text.size() && text[i + 1] == '/') {
            out += "* ";
        } else {
            out += ch;
        }
    }
    // Checked after the loop, because a line end after the backslash has by then become a blank
    // and needs no second one.
    if (form == CommentForm::to_line_end && !out.empty() && out.back() == '\\') out += ' ';
    return out;
}

std::string comment_text(CommentForm form, const Term& t) { return comment_text(form, plain_text(t)); }

std::string comment_statement(Language language, const Term& text, int64_t indent) {
    const std::string inner = comment_text(comment_form(language), text);
    return blanks(indent) + (language == Language::c ? "/* " + inner + " */" : ";# " + inner);
}

std::string function_statement(Language language, std::string_view text, int64_t indent) {
    return blanks(indent) + std::string(text) + (language == Language::c ? ";" : "");
}

std::optional<Term> call_words(const Term& call) {
    const Term& c = call.deref();
    if (c.is_var()) throw_instantiation_error();
    if (!c.is_atom() && !c.is_compound()) return std::nullopt;
    std::vector<Term> words{Term(c.name())};
    // An atom has arity 0, so it gives a one-element list; f(1,2) gives [f,1,2].
    for (unsigned i = 0; i < c.arity(); ++i) words.push_back(c.arg(i));
    return Term::list(words);
}

bool match_list(const Term& data, std::size_t n, std::vector<Term>& parts) {
    std::vector<Term> fresh;
    for (std::size_t i = 0; i < n; ++i) fresh.push_back(Term::var());
    // Undoes the bindings of a failed unification on return; keep() makes them last once the match
    // has succeeded.
    TrailScope bindings;
    if (!unify(data, Term::list(fresh))) return false;
    bindings.keep();
    parts = std::move(fresh);
    return true;
}

bool match_equation(const Term& data, Term& left, Term& right) {
    const Term l = Term::var(), r = Term::var();
    TrailScope bindings;
    if (!unify(data, Term::compound(equals_atom, {l, r}))) return false;
    bindings.keep();
    // Assigned only after success, so a failed match leaves the caller's terms as they were.
    left = l;
    right = r;
    return true;
}

}  // namespace eng
