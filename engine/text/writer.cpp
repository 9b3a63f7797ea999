#include "text/writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "text/internal_encoding.h"
#include "text/lexer.h"
#include "text/operator_lookup.h"

namespace eng {
namespace {

// What the last character written was, for deciding where two tokens need
// a blank between them.
enum class Last : uint8_t { none, alnum, digit, symbol, quote, space, punct };

Last class_of_last(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= '0' && u <= '9') return Last::digit;
    if (is_alnum_char(u)) return Last::alnum;
    if (is_symbol_char(u)) return Last::symbol;
    if (c == '\'') return Last::quote;
    if (c == ' ') return Last::space;
    return Last::punct;
}

// An operator name written without blanks around it.
bool is_symbolic_name(const std::string& text) {
    if (text.empty()) return false;
    if (text == "," || text == "!" || text == ";" || text == "|" || text == "||") return true;
    for (char c : text)
        if (!is_symbol_char(static_cast<unsigned char>(c))) return false;
    return true;
}

// An operator name of letters and digits (ne, mod): a blank on each side.
bool is_alphanumeric_name(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!is_alnum_char(static_cast<unsigned char>(c))) return false;
    return true;
}

// The length of the escape unit that begins with the X at `at` when the
// unit may stand as it is in written text, else 0.  Written text leaves
// the engine as UTF-8 and comes back through the internal encoding, so an
// escape stands only where it returns as the same bytes: the letter X
// itself and the code points from 192 up that have a UTF-8 form.  Any other
// X (a cut-short unit, or one that spells a control or Latin character the
// encoding holds as a plain byte) would come back changed, or not at all.
std::size_t kept_escape_length(std::string_view text, std::size_t at) {
    const std::string_view heart = atom_heart();
    std::size_t end = at + 1;
    for (;; ++end) {
        if (end == text.size()) return 0;
        const std::size_t worth = heart.find(text[end]);
        if (worth == std::string_view::npos) return 0;
        if (worth >= 32) break;
    }
    const std::size_t length = end + 1 - at;
    const std::optional<CodePoint> value = convert_ttfn(text.substr(at + 1, length - 1));
    if (!value) return 0;
    const bool kept = *value == 'X' || (*value >= 192 && *value <= max_utf8_code_point);
    return kept ? length : 0;
}

// A bare name: a lower-case letter, then letters, digits, underscores and
// escapes that return unchanged.
bool is_bare_name(std::string_view text) {
    if (text.empty() || text[0] < 'a' || text[0] > 'z') return false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == 'X') {
            const std::size_t length = kept_escape_length(text, i);
            if (length == 0) return false;
            i += length;
        } else if (is_alnum_char(static_cast<unsigned char>(text[i]))) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

bool compute_needs_quotes(const std::string& text) {
    if (text.empty()) return true;
    if (text == "[]" || text == "{}" || text == "!" || text == ";") return false;
    const auto first = static_cast<unsigned char>(text[0]);
    if (first >= 'a' && first <= 'z') return !is_bare_name(text);
    if (is_symbol_char(first)) {
        if (text == "." || text.starts_with("/*")) return true;
        for (char c : text)
            if (!is_symbol_char(static_cast<unsigned char>(c))) return true;
        return false;
    }
    return true;
}

const char* control_escape(unsigned char c) {
    switch (c) {
    case 7: return "\\a";
    case 8: return "\\b";
    case 9: return "\\t";
    case 10: return "\\n";
    case 11: return "\\v";
    case 12: return "\\f";
    case 13: return "\\r";
    case 127: return "\\x7f\\";
    default: return nullptr;
    }
}

// A byte written inside quotes as something else: the quote, the
// backslash and every control code; for text that leaves as UTF-8 also the
// bytes from 192 up, which the internal encoding never holds plain (they
// would go out as a Latin character and come back as its escape), and the
// X, which is decided per unit.
bool is_special_in_quotes(unsigned char c, bool leaves_as_utf8) {
    return c == '\'' || c == '\\' || c < 32 || c == 127 || (leaves_as_utf8 && (c >= 192 || c == 'X'));
}

// How the writer writes a compound term; the first form that fits.
struct Shape {
    enum Form : uint8_t { other, list, curly, var_name, infix, prefix, postfix, canonical };
    Form form = other;
    OpDef def{0, OpType::xfx};
    bool is_operator() const { return form == infix || form == prefix || form == postfix; }
    int priority() const { return is_operator() ? def.priority : 0; }
};

Shape shape_of(const Term& t, bool numbervars) {
    if (!t.is_compound()) return {};
    const Atom name = t.name();
    const unsigned arity = t.arity();
    if (arity == 2 && name == atoms::dot) return {Shape::list};
    if (arity == 1 && name == atoms::curly) return {Shape::curly};
    if (arity == 1 && name == atoms::var_ && numbervars && t.arg(0).is_int() && t.arg(0).as_int() >= 0)
        return {Shape::var_name};
    if (arity == 2)
        if (const auto def = operator_entries(name).infix) return {Shape::infix, *def};
    if (arity == 1) {
        const OperatorEntries entries = operator_entries(name);
        if (entries.prefix) return {Shape::prefix, *entries.prefix};
        if (entries.postfix) return {Shape::postfix, *entries.postfix};
    }
    return {Shape::canonical};
}

// True when the text of t would begin with a digit, so that a minus sign
// written before it would read as part of a negative number.
bool starts_with_digit(const Term& t, bool numbervars) {
    const Term* p = &t.deref();
    for (;;) {
        if (p->is_int()) return p->as_int() >= 0;
        if (p->is_float()) return std::isfinite(p->as_float()) && !std::signbit(p->as_float());
        const Shape s = shape_of(*p, numbervars);
        if (s.form != Shape::infix && s.form != Shape::postfix) return false;
        p = &p->arg(0).deref();
    }
}

// The operand of prefix minus that is written in brackets of its own.
bool minus_needs_brackets(const Term& t, const Shape& s, bool numbervars) {
    return s.form == Shape::prefix && t.name() == atoms::minus && starts_with_digit(t.arg(0), numbervars);
}

// The reader takes an operator as far to the right as it fits.  So a left
// operand whose right end is still open (an infix or prefix operator that
// would take an operator of q's priority into its right operand) must be
// bracketed before q: X is_connector Y written before /\ would take the /\.
bool absorbs(const Term& left, const OpDef& q, bool numbervars) {
    const Term* t = &left.deref();
    for (;;) {
        const Shape s = shape_of(*t, numbervars);
        if (s.form != Shape::infix && s.form != Shape::prefix) return false;
        const Term& right = t->arg(s.form == Shape::infix ? 1 : 0).deref();
        const int room = s.def.right_max();
        const Shape rs = shape_of(right, numbervars);
        const bool bracketed = minus_needs_brackets(*t, s, numbervars) || rs.priority() > room;
        const int completed = bracketed ? 0 : rs.priority();
        if (q.priority <= room && completed <= q.left_max()) return true;
        if (bracketed || (rs.form != Shape::infix && rs.form != Shape::prefix)) return false;
        t = &right;
    }
}

std::string* current_portray_output = nullptr;

// What is left to write: terms, punctuation and operators, the next on top.
struct Task {
    enum Kind : uint8_t { term, punct, infix_op, prefix_op, postfix_op, list_rest };
    Kind kind;
    bool operand;  // the term stands as the operand of an operator
    char c;        // for punct
    int max;       // the highest priority the term may have unbracketed
    const Term* t;
    Atom op;
};

// One stack for every writer; a writer that a portray hook starts inside
// another works above the outer one's tasks and leaves them as it found them.
class TaskStack {
public:
    std::size_t size() const { return size_; }
    void push_back(const Task& task) {
        if (size_ == tasks_.size()) tasks_.resize(std::max<std::size_t>(64, 2 * size_));
        tasks_[size_++] = task;
    }
    Task pop() { return tasks_[--size_]; }
    void truncate(std::size_t size) { size_ = size; }

private:
    std::vector<Task> tasks_;
    std::size_t size_ = 0;
};

TaskStack task_stack;

class Writer {
public:
    Writer(std::string& out, const WriteOptions& options)
        : out_(out), options_(options) {}

    void write(const Term& t) {
        const std::size_t base = tasks_.size();
        // An exception (from a hook) leaves the stack as it was found.
        struct Truncate {
            TaskStack& tasks;
            std::size_t base;
            ~Truncate() { tasks.truncate(base); }
        } truncate{tasks_, base};
        push_term(&t, 1200, false);
        while (tasks_.size() > base) run(tasks_.pop());
    }

private:
    void push_term(const Term* t, int max, bool operand) {
        // The term is written later: start fetching its cell now.
        if (t->tag() == Kind::Compound) __builtin_prefetch(t->compound_cell());
        tasks_.push_back({Task::term, operand, 0, max, t, Atom()});
    }
    void push_punct(char c) { tasks_.push_back({Task::punct, false, c, 0, nullptr, Atom()}); }
    void push_op(Task::Kind kind, Atom op) { tasks_.push_back({kind, false, 0, 0, nullptr, op}); }

    void push_left_operand(const Term& left, const OpDef& op) {
        const bool open_right = absorbs(left, op, options_.numbervars);
        push_term(&left, open_right ? -1 : op.left_max(), true);
    }

    // A blank goes between two tokens that would otherwise run together.
    bool needs_blank(char first) const {
        const auto c = static_cast<unsigned char>(first);
        if (after_prefix_op_ && c == '(') return true;
        switch (last_) {
        case Last::alnum: return is_alnum_char(c);
        case Last::digit: return is_alnum_char(c) || c == '\'';
        case Last::symbol: return is_symbol_char(c);
        case Last::quote: return c == '\'';
        default: return false;
        }
    }

    void token(std::string_view text) {
        if (text.empty()) return;
        if (needs_blank(text.front())) out_.push_back(' ');
        out_.append(text);
        last_ = class_of_last(text.back());
        after_prefix_op_ = false;
    }

    void punct(char c) {
        if (needs_blank(c)) out_.push_back(' ');
        out_.push_back(c);
        last_ = Last::punct;
        after_prefix_op_ = false;
    }

    void atom(Atom a) {
        const std::string& text = a.text();
        if (options_.quoted && atom_needs_quotes(a)) {
            if (needs_blank('\'')) out_.push_back(' ');
            append_atom_text(out_, a, true, options_.leaves_as_utf8);
            last_ = Last::quote;
            after_prefix_op_ = false;
        } else {
            token(text);
        }
    }

    void operator_name(Task::Kind kind, Atom op) {
        if (op == atoms::comma) {
            punct(',');
            return;
        }
        // Plain text (program expressions) writes every operator that is
        // not a word without blanks: a!=b, a%b.
        const std::string& name = op.text();
        if (is_symbolic_name(name) || (!options_.quoted && !is_alphanumeric_name(name))) {
            atom(op);
            after_prefix_op_ = kind == Task::prefix_op;
            return;
        }
        if (kind != Task::prefix_op) {
            out_.push_back(' ');
            last_ = Last::space;
        }
        atom(op);
        if (kind != Task::postfix_op) {
            out_.push_back(' ');
            last_ = Last::space;
        }
    }

    void run(const Task& task) {
        switch (task.kind) {
        case Task::term: write_one(*task.t, task.max, task.operand); return;
        case Task::punct: punct(task.c); return;
        case Task::infix_op:
        case Task::prefix_op:
        case Task::postfix_op: operator_name(task.kind, task.op); return;
        case Task::list_rest: {
            const Term& tail = task.t->deref();
            if (tail.is_cons()) {
                punct(',');
                tasks_.push_back({Task::list_rest, false, 0, 0, &tail.arg(1), Atom()});
                push_term(&tail.arg(0), 999, false);
            } else if (tail.is_nil()) {
                punct(']');
            } else {
                punct('|');
                push_punct(']');
                push_term(&tail, 999, false);
            }
            return;
        }
        }
    }

    bool try_portray(const Term& t) {
        const std::size_t at = out_.size();
        std::string* const outer = current_portray_output;
        current_portray_output = &out_;
        const bool taken = options_.portray(t, out_);
        current_portray_output = outer;
        if (!taken) return false;
        if (out_.size() > at) {
            if (needs_blank(out_[at])) out_.insert(at, 1, ' ');
            last_ = class_of_last(out_.back());
            after_prefix_op_ = false;
        }
        return true;
    }

    void write_one(const Term& t0, int max, bool operand) {
        const Term& t = t0.deref();
        if (options_.portray && try_portray(t)) return;
        char buf[64];
        switch (t.tag()) {
        case Kind::Var: {
            buf[0] = '_';
            const auto r = std::to_chars(buf + 1, buf + sizeof buf, t.var_cell()->age);
            token(std::string_view(buf, r.ptr - buf));
            return;
        }
        case Kind::Int: {
            const auto r = std::to_chars(buf, buf + sizeof buf, t.as_int());
            token(std::string_view(buf, r.ptr - buf));
            return;
        }
        case Kind::Float: {
            std::string text;
            append_float_text(text, t.as_float());
            token(text);
            return;
        }
        case Kind::Atom:
            if (operand && operator_entries(t.as_atom()).any()) {
                punct('(');
                atom(t.as_atom());
                punct(')');
            } else {
                atom(t.as_atom());
            }
            return;
        case Kind::Compound: write_compound(t, max); return;
        }
    }

    void write_compound(const Term& t, int max) {
        const Shape shape = shape_of(t, options_.numbervars);
        const Atom name = t.name();
        const bool bracket = shape.priority() > max;
        if (bracket) {
            punct('(');
            push_punct(')');
        }
        switch (shape.form) {
        case Shape::list:
            punct('[');
            tasks_.push_back({Task::list_rest, false, 0, 0, &t.arg(1), Atom()});
            push_term(&t.arg(0), 999, false);
            return;
        case Shape::curly:
            punct('{');
            push_punct('}');
            push_term(&t.arg(0), 1200, false);
            return;
        case Shape::var_name: {
            const int64_t n = t.arg(0).as_int();
            char buf[32];
            buf[0] = static_cast<char>('A' + n % 26);
            std::size_t len = 1;
            if (n >= 26) len += std::to_chars(buf + 1, buf + sizeof buf, n / 26).ptr - (buf + 1);
            token(std::string_view(buf, len));
            return;
        }
        case Shape::infix:
            push_term(&t.arg(1), shape.def.right_max(), true);
            push_op(Task::infix_op, name);
            push_left_operand(t.arg(0), shape.def);
            return;
        case Shape::prefix:
            if (minus_needs_brackets(t, shape, options_.numbervars)) {
                push_punct(')');
                push_term(&t.arg(0), 1200, false);
                push_punct('(');
            } else {
                push_term(&t.arg(0), shape.def.right_max(), true);
            }
            push_op(Task::prefix_op, name);
            return;
        case Shape::postfix:
            push_op(Task::postfix_op, name);
            push_left_operand(t.arg(0), shape.def);
            return;
        default: break;
        }
        // [] and {} are written bare only as atoms; as names of compound
        // terms they need their quotes to read back.
        if (options_.quoted && (name == atoms::nil || name == atoms::curly)) {
            if (needs_blank('\'')) out_.push_back(' ');
            out_.push_back('\'');
            out_.append(name.text());
            out_.push_back('\'');
        } else {
            atom(name);
        }
        out_.push_back('(');
        last_ = Last::punct;
        push_punct(')');
        for (unsigned i = t.arity(); i-- > 0;) {
            push_term(&t.arg(i), 999, false);
            if (i > 0) push_punct(',');
        }
    }

    std::string& out_;
    const WriteOptions& options_;
    TaskStack& tasks_ = task_stack;
    Last last_ = Last::none;
    bool after_prefix_op_ = false;
};

}  // namespace

bool atom_needs_quotes(Atom a) {
    // Atom texts never change, so the answer is kept per atom.
    static std::vector<uint8_t> known;  // 0 not yet asked, 1 bare, 2 quoted
    const uint32_t i = a.index();
    if (i >= known.size()) known.resize(std::max<std::size_t>(i + 1, known.size() * 2), 0);
    if (known[i] == 0) known[i] = compute_needs_quotes(a.text()) ? 2 : 1;
    return known[i] == 2;
}

void append_atom_text(std::string& out, Atom a, bool quoted, bool leaves_as_utf8) {
    const std::string& text = a.text();
    if (!quoted || !atom_needs_quotes(a)) {
        out.append(text);
        return;
    }
    out.push_back('\'');
    std::size_t plain_from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!is_special_in_quotes(c, leaves_as_utf8)) continue;
        out.append(text, plain_from, i - plain_from);
        plain_from = i + 1;
        if (c == 'X') {
            const std::size_t length = kept_escape_length(text, i);
            if (length > 0) {
                out.append(text, i, length);
                i += length - 1;
                plain_from = i + 1;
            } else {
                out.append("\\x58\\");  // the digits after it follow as plain text
            }
        } else if (c == '\'' || c == '\\') {
            out.push_back(static_cast<char>(c));
            out.push_back(static_cast<char>(c));
        } else if (const char* escape = control_escape(c)) {
            out.append(escape);
        } else {
            static constexpr char hex[] = "0123456789abcdef";
            out.append("\\x");
            if (c >= 16) out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
            out.push_back('\\');
        }
    }
    out.append(text, plain_from, std::string::npos);
    out.push_back('\'');
}

void append_float_text(std::string& out, double value) {
    if (std::isnan(value)) {
        out.append("NaN");
        return;
    }
    if (std::isinf(value)) {
        out.append(value < 0 ? "-Inf" : "Inf");
        return;
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
    const std::string_view text(buf, r.ptr - buf);
    const std::size_t exp = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, exp);
    out.append(mantissa);
    if (mantissa.find('.') == std::string_view::npos) out.append(".0");
    if (exp != std::string_view::npos) out.append(text.substr(exp));
}

void write_term(std::string& out, const Term& t, const WriteOptions& options) {
    Writer(out, options).write(t);
}

std::string term_text(const Term& t, const WriteOptions& options) {
    std::string out;
    write_term(out, t, options);
    return out;
}

std::string* portray_output() { return current_portray_output; }

void end_record(std::string& out) {
    if (!out.empty() && is_symbol_char(static_cast<unsigned char>(out.back()))) out.push_back(' ');
    out.push_back('.');
}

}  // namespace eng
