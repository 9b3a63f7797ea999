/*
 * Turns a command term into text appended to one string. Both decode_command forms hand the term
 * to word, which recurses through lists and the bracketing forms and passes the rest to the
 * character, format or term writers. The term writes carry portray as their hook, which offers a
 * float inside a written term the same trim_float text that word gives a float it meets itself.
 */
#include "command_words.h"

#include <cmath>

#include "error.h"
#include "format.h"
#include "hooks.h"
#include "text_relations.h"
#include "writer.h"

namespace eng {
namespace {

const Atom chars_atom("chars");
const Atom format_atom("format");
const Atom br_atom("br");
const Atom sqb_atom("sqb");
const Atom dq_atom("dq");
const Atom write_atom("write");
const Atom writeq_atom("writeq");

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
        // An empty list as an element writes nothing but keeps its blank, so [a,[],b] leaves two
        // blanks between a and b.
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
        // A compound of any other name or arity adds nothing to the text.
        return;
    }
    if (t->is_nil() || t->is_var()) return;
    if (t->is_float()) {
        if (const auto text = trim_float(*t)) {
            out.append(*text);
            return;
        }
    }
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
    // Infinities and NaN get no text here; word then falls back to write_term for them.
    if (!value.is_float() || !std::isfinite(value.as_float())) return std::nullopt;
    std::string text = " ";
    append_c_float(text, value.as_float(), 'g', 14);
    // The general form drops the point of a whole value: 2.0 comes out as 2 and is mended to 2.0,
    // and 1e+20 becomes 1.0e+20, as the insertion goes ahead of the exponent.
    if (text.find('.') == std::string::npos) {
        const std::size_t exp = text.find_first_of("eE");
        text.insert(exp == std::string::npos ? text.size() : exp, ".0");
    }
    return text;
}

bool rt_portray(const Term& t, std::string& out) {
    if (wrap_fixes(t)) return true;
    const auto text = trim_float(t);
    if (!text) return false;
    out.append(*text);
    return true;
}

bool portray(const Term& t, std::string& out) { return rt_portray(t, out); }

}  // namespace eng
