#include "text/command_words.h"

#include <charconv>
#include <cmath>

#include "terms/error.h"
#include "text/format.h"
#include "terms/hooks.h"
#include "text/text_relations.h"
#include "text/writer.h"

namespace eng {
namespace {

const Atom chars_atom("chars");
const Atom format_atom("format");
const Atom br_atom("br");
const Atom sqb_atom("sqb");
const Atom dq_atom("dq");
const Atom write_atom("write");
const Atom writeq_atom("writeq");

// The float rule's text appended to out; false, with nothing appended, for a
// value that is not finite.
bool append_float_rule(std::string& out, double value) {
    if (!std::isfinite(value)) return false;
    const std::size_t start = out.size();
    out.push_back(' ');
    append_c_float(out, value, 'g', 14);
    const std::string_view text = std::string_view(out).substr(start);
    if (text.find('.') == std::string_view::npos) {
        const std::size_t exp = text.find_first_of("eE");
        out.insert(exp == std::string_view::npos ? out.size() : start + exp, ".0");
    }
    return true;
}

void word(std::string& out, const Term& t0);

void bracketed(std::string& out, char open, const Term& inner, char close) {
    out.push_back(open);
    word(out, inner);
    out.push_back(close);
}

void word(std::string& out, const Term& t0) {
    const Term* t = &t0.deref();
    // The elements of a list are words of their own, joined by blanks; a
    // list nested in a list adds its elements to the same run.
    while (t->is_cons()) {
        word(out, t->arg(0));
        const Term& rest = t->arg(1).deref();
        if (rest.is_nil()) return;
        out.push_back(' ');
        t = &rest;
    }
    if (t->is_compound()) {
        const Atom name = t->name();
        const unsigned arity = t->arity();
        if (arity == 1 && name == chars_atom) {
            sys_write_chars(out, t->arg(0));
            return;
        }
        if (arity == 2 && name == format_atom) {
            out.append(sys_format_to_chars(t->arg(0), t->arg(1)));
            return;
        }
        if (arity == 1 && name == br_atom) return bracketed(out, '{', t->arg(0), '}');
        if (arity == 1 && name == sqb_atom) return bracketed(out, '[', t->arg(0), ']');
        if (arity == 1 && name == dq_atom) return bracketed(out, '"', t->arg(0), '"');
        if (arity == 1 && name == write_atom) return write_term(out, t->arg(0), {false, true, portray});
        if (arity == 1 && name == writeq_atom) return write_term(out, t->arg(0), {true, false, portray});
        return;
    }
    if (t->is_nil() || t->is_var()) return;
    // Written plainly, an atom is its text and an integer its digits: most
    // words of a drawing command are one or the other.
    if (t->is_atom()) {
        out.append(t->as_atom().text());
        return;
    }
    if (t->is_int()) {
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, t->as_int()).ptr);
        return;
    }
    if (t->is_float() && append_float_rule(out, t->as_float())) return;
    write_term(out, *t, {false, true, portray});
}

}  // namespace

void decode_command(std::string& out, const Term& command) { word(out, command); }

std::string decode_command(const Term& command) {
    std::string out;
    word(out, command);
    return out;
}

std::optional<std::string> trim_float(const Term& value) {
    std::string text;
    if (!value.is_float() || !append_float_rule(text, value.as_float())) return std::nullopt;
    return text;
}

// Every subterm comes here when the hook is on: the test for a float comes
// first and is cheap.
bool rt_portray(const Term& t, std::string& out) {
    if (wrap_fixes(t)) return true;
    return t.is_float() && append_float_rule(out, t.as_float());
}

bool portray(const Term& t, std::string& out) { return rt_portray(t, out); }

}  // namespace eng
