/*
 * Parses terms from a code stream by operator precedence and turns faults into error terms with a
 * line and column. read() sets a lexer at the stream's position, lets parse() build one term,
 * checks the token that ends it and moves the stream on. parse() keeps unfinished constructs in
 * frames_ and finished subterms in values_, and works with one token of lookahead. Faults travel
 * as SyntaxFault up to read(), which first skips the rest of the faulty term and then raises the
 * error, so that the next read can go on behind it.
 */
#include "text/reader.h"

#include <charconv>

#include "text/code_lists.h"
#include "terms/error.h"
#include "text/operator_lookup.h"

namespace eng {
namespace {

const Atom end_of_file_atom("end_of_file");
const Atom bar_atom("|");
const Atom syntax_error_atom("syntax_error");
const Atom position_atom("position");

// Closing brackets, commas and bars end an operand, while an opening bracket can begin one.
// parse() uses this to tell whether a prefix operator has anything to apply to.
bool is_terminator(const Token& t) {
    switch (t.kind) {
    case TokenKind::end:
    case TokenKind::eof: return true;
    case TokenKind::punct: return t.punct != '(' && t.punct != '[' && t.punct != '{';
    default: return false;
    }
}

// The default text fits a token that follows a complete term, as in "foo bar", where only an
// operator could have continued.
std::string describe(const Token& t) {
    switch (t.kind) {
    case TokenKind::end: return "unexpected end of clause";
    case TokenKind::eof: return "unexpected end of file";
    case TokenKind::punct: return std::string("unexpected \"") + t.punct + "\"";
    default: return "operator expected";
    }
}

}  // namespace

// The lexer starts over empty text because read() replaces it each time. The anchor line is taken
// from options_, since the parameter has been moved from by then.
TermReader::TermReader(CodeStream& stream, ReadOptions options)
    : stream_(stream), options_(std::move(options)), lexer_(std::string_view(), 0), anchor_line_(options_.first_line) {}

void TermReader::fault_at(const Token& tok, std::string description) {
    // Recorded for recover(): if the faulty token is itself the full stop, skipping to the next
    // one would swallow a whole good term.
    fault_at_end_ = tok.kind == TokenKind::end;
    throw SyntaxFault{tok.offset, std::move(description), false};
}

Term TermReader::variable(std::string_view name) {
    // Each "_" is a new variable and is not listed; a repeated name gives the same variable again.
    if (name == "_") return Term::var();
    // The index is the size before the push, which is where a fresh entry lands. The map's keys
    // are views, so the name's characters must stay in place while the term is read.
    const auto [it, fresh] = variable_index_.try_emplace(name, variables_.size());
    if (fresh) variables_.push_back({std::string(name), Term::var()});
    return variables_[it->second].variable;
}

// Replaces the values from base upward by one compound with them as arguments. With x, a, b on the
// stack and base 1, the arity is 2 and the stack becomes x, name(a, b).
void TermReader::push_compound(Atom name, std::size_t base) {
    const std::size_t arity = values_.size() - base;
    CompoundCell* cell = CompoundCell::make(name, static_cast<uint32_t>(arity));
    for (std::size_t i = 0; i < arity; ++i) cell->args()[i] = std::move(values_[base + i]);
    // Must follow the filling of the arguments, since it concerns their contents.
    cell->refresh_ground();
    values_.resize(base);
    values_.push_back(CompoundCell::wrap(cell));
}

// Operator-precedence parsing with an explicit stack of frames, so that
// long lists and long operator chains use no machine stack.
Term TermReader::parse() {
    // A comma follows nearly every argument and element: look it up once.
    const std::optional<OpDef> comma_def = operator_entries(atoms::comma).infix;
    const std::optional<OpDef> bar_def = operator_entries(bar_atom).infix;
    // A fault may have left frames or values behind, and an empty frame stack is what marks the
    // end of the term.
    frames_.clear();
    values_.clear();
    int max = 1200;     // the highest priority the term being read may have
    int left_prec = 0;  // the priority of the term just read
    bool expecting = true;
    for (;;) {
        // The loop has two states: here an operand must begin, and below one is complete and may
        // be extended or closed. A finished operand starts with priority 0.
        if (expecting) {
            Token& t = take();
            left_prec = 0;
            expecting = false;
            switch (t.kind) {
            case TokenKind::integer:
                // A literal carries no sign of its own here, so a negative value is refused as out
                // of range.
                if (t.integer < 0) fault_at(t, "integer too large");
                values_.push_back(Term::integer(t.integer));
                break;
            case TokenKind::flt: values_.push_back(Term::flt(t.flt)); break;
            case TokenKind::variable: values_.push_back(variable(t.var_name)); break;
            case TokenKind::string:
            case TokenKind::back_string: values_.push_back(code_list(t.chars)); break;
            case TokenKind::punct: {
                if (t.punct == '(') {
                    // The outer limit is saved in the frame and the inside starts afresh at 1200,
                    // so any operator may appear between the parentheses.
                    frames_.push_back({Frame::paren, max, 0, Atom(), 0});
                    max = 1200;
                    expecting = true;
                } else if (t.punct == '[') {
                    if (peek().kind == TokenKind::punct && lookahead().punct == ']') {
                        take();
                        values_.push_back(Term(atoms::nil));
                    } else {
                        frames_.push_back({Frame::list, max, 0, Atom(), values_.size()});
                        // 999 lies just below the comma's standard 1000, so a comma between
                        // elements is refused as an operator and reaches the list frame as a
                        // separator.
                        max = 999;
                        expecting = true;
                    }
                } else if (t.punct == '{') {
                    if (peek().kind == TokenKind::punct && lookahead().punct == '}') {
                        take();
                        values_.push_back(Term(atoms::curly));
                    } else {
                        frames_.push_back({Frame::curly, max, 0, Atom(), 0});
                        max = 1200;
                        expecting = true;
                    }
                } else {
                    fault_at(t, describe(t));
                }
                break;
            }
            case TokenKind::name: {
                // Copied now, because after the next take() this token's buffer serves as the
                // lookahead and gets overwritten.
                const Atom name = t.atom;
                if (t.functional) {
                    take();  // the "("
                    // The base marks where the arguments begin on the value stack. At least one is
                    // required: in "f()" the closing parenthesis comes where an operand is
                    // expected and faults.
                    frames_.push_back({Frame::args, max, 0, name, values_.size()});
                    max = 999;
                    expecting = true;
                    break;
                }
                const bool bare = !t.quoted;
                Token& next = peek();
                // Only an unquoted minus directly before a number makes a negative literal; "- 1"
                // goes on to the prefix operator. In "a -1" the minus follows a complete term, so
                // the infix branch takes it first.
                if (name == atoms::minus && bare && !next.layout_before &&
                    (next.kind == TokenKind::integer || next.kind == TokenKind::flt)) {
                    take();
                    // Negating as unsigned avoids signed overflow: the lowest 64-bit integer maps
                    // to itself, so it can be read after a minus although it is refused without
                    // one.
                    if (current().kind == TokenKind::integer)
                        values_.push_back(Term::integer(static_cast<int64_t>(0 - static_cast<uint64_t>(current().integer))));
                    else
                        values_.push_back(Term::flt(-current().flt));
                    break;
                }
                if (const auto def = operator_entries(name).prefix) {
                    // A prefix operator stands as a plain atom before a token
                    // that cannot begin its operand.
                    bool as_atom = is_terminator(next);
                    // Before "=" a minus is a plain atom, as "=" is infix and has no prefix entry.
                    // Before another minus it stays an operator, since that one can begin an
                    // operand.
                    if (next.kind == TokenKind::name && !next.functional) {
                        const OperatorEntries after = operator_entries(next.atom);
                        as_atom = !after.prefix && (after.infix || after.postfix);
                    }
                    if (!as_atom) {
                        // As an argument, ":- a" faults here because 1200 exceeds 999. Peeking has
                        // not moved current(), so the position is that of the operator.
                        if (def->priority > max) fault_at(current(), "operator priority clash");
                        frames_.push_back({Frame::prefix, max, def->priority, name, 0});
                        max = def->right_max();
                        expecting = true;
                        break;
                    }
                }
                // An operator name standing as an atom counts as priority 0, so it fits as an
                // operand anywhere.
                values_.push_back(Term(name));
                break;
            }
            case TokenKind::end:
            case TokenKind::eof: fault_at(t, describe(t));
            }
            continue;
        }

        // A term has been read: extend it by an infix or postfix operator,
        // or close the construct that waits for it.
        Token& next = peek();
        const bool is_name = next.kind == TokenKind::name;
        const bool is_comma = next.kind == TokenKind::punct && next.punct == ',';
        const bool is_bar = next.kind == TokenKind::punct && next.punct == '|';
        const OperatorEntries entries = is_name ? operator_entries(next.atom) : OperatorEntries{};
        if (is_name || is_comma || is_bar) {
            const Atom op = is_name ? next.atom : is_comma ? atoms::comma : bar_atom;
            const std::optional<OpDef> def = is_name ? entries.infix : is_comma ? comma_def : bar_def;
            // In a-b-c the first minus (yfx, 500) sets the limit to 499, so the second is refused
            // after b. That closes a-b with priority 500 and restores the outer limit, and the
            // second minus is then accepted, since its left side allows 500.
            if (def && def->priority <= max && left_prec <= def->left_max()) {
                take();
                frames_.push_back({Frame::infix, max, def->priority, op, 0});
                max = def->right_max();
                expecting = true;
                continue;
            }
        }
        if (is_name) {
            // The operand is already on the value stack, so no frame is needed. The result may be
            // extended again, now with the operator's priority on its left.
            if (const auto def = entries.postfix; def && def->priority <= max && left_prec <= def->left_max()) {
                const Atom op = next.atom;
                take();
                push_compound(op, values_.size() - 1);
                left_prec = def->priority;
                continue;
            }
        }
        // The token that stopped the term stays in the lookahead for read() to judge.
        if (frames_.empty()) return std::move(values_.back());
        Frame& f = frames_.back();
        // Nothing extends the term, so the innermost construct gets it. Operator frames close
        // without taking the token, which is then tried again under the outer limit.
        switch (f.kind) {
        case Frame::prefix:
            push_compound(f.name, values_.size() - 1);
            left_prec = f.priority;
            break;
        case Frame::infix:
            push_compound(f.name, values_.size() - 2);
            left_prec = f.priority;
            break;
        case Frame::paren:
            if (next.kind != TokenKind::punct || next.punct != ')') fault_at(next, describe(next));
            take();
            // Brackets hide the priority inside them, so a parenthesized clause can be an operand
            // of any operator.
            left_prec = 0;
            break;
        case Frame::curly:
            if (next.kind != TokenKind::punct || next.punct != '}') fault_at(next, describe(next));
            take();
            push_compound(atoms::curly, values_.size() - 1);
            left_prec = 0;
            break;
        case Frame::args:
            if (next.kind == TokenKind::punct && next.punct == ',') {
                take();
                max = 999;
                expecting = true;
                // The frame stays open and the argument stays on the value stack, so this path
                // must skip the restore and pop after the switch.
                continue;
            }
            if (next.kind != TokenKind::punct || next.punct != ')') fault_at(next, describe(next));
            take();
            push_compound(f.name, f.base);
            left_prec = 0;
            break;
        case Frame::list:
        case Frame::list_tail: {
            if (f.kind == Frame::list && next.kind == TokenKind::punct && (next.punct == ',' || next.punct == '|')) {
                // After the bar only one term may follow: in "[a|b,c]" the frame is already
                // list_tail, so the comma faults.
                if (next.punct == '|') f.kind = Frame::list_tail;
                take();
                max = 999;
                expecting = true;
                continue;
            }
            if (next.kind != TokenKind::punct || next.punct != ']') fault_at(next, describe(next));
            take();
            Term list(atoms::nil);
            // The tail is the last value pushed; without a bar the list ends in nil.
            if (f.kind == Frame::list_tail) {
                list = std::move(values_.back());
                values_.pop_back();
            }
            // Builds from the last element to the first, so each cell wraps a finished tail:
            // [a,b|T] first makes [b|T], then puts a in front.
            for (std::size_t i = values_.size(); i-- > f.base;) list = Term::cons(std::move(values_[i]), std::move(list));
            values_.resize(f.base);
            values_.push_back(std::move(list));
            left_prec = 0;
            break;
        }
        }
        max = f.saved_max;
        frames_.pop_back();
    }
}

ReadTerm TermReader::read() {
    if (!stream_.is_open()) throw_existence_error("stream", Term::atom("code_stream"));
    // Made anew for each read, so that it follows the stream's current position.
    lexer_ = Lexer(stream_.text(), stream_.position());
    has_lookahead_ = false;
    fault_at_end_ = false;
    variables_.clear();
    variable_index_.clear();
    const std::size_t start = stream_.position();
    ReadTerm result;
    try {
        // Only layout is left, which is a normal result and not a fault.
        if (peek().kind == TokenKind::eof) {
            take();
            result.term = Term(end_of_file_atom);
        } else {
            result.term = parse();
            Token& last = take();
            // Without the full stop option the text itself must end here, so "a." is reported as
            // an unexpected full stop.
            const TokenKind wanted = options_.full_stop ? TokenKind::end : TokenKind::eof;
            if (last.kind != wanted)
                fault_at(last, last.kind == TokenKind::end ? "unexpected full stop" : describe(last));
            result.variables = std::move(variables_);
        }
    } catch (const SyntaxFault& fault) {
        // The order matters: raise() throws, so the lexer must have skipped the faulty term and
        // the stream must have moved before it. Otherwise the next read would meet the same fault
        // again.
        recover(fault);
        stream_.advance(lexer_.position() - start);
        raise(fault);
    }
    stream_.advance(lexer_.position() - start);
    return result;
}

// Moves the lexer behind the full stop that ends the faulty term.
void TermReader::recover(const SyntaxFault& fault) {
    values_.clear();
    frames_.clear();
    // The text holds a single term, so a fault uses up all of it.
    if (!options_.full_stop) {
        lexer_.set_position(stream_.text().size());
        return;
    }
    // The lexer failed inside a token, so no token boundary is known; skipping goes on from behind
    // the offending character.
    if (fault.lexical) {
        lexer_.set_position(fault.offset + 1);
        lexer_.skip_past_full_stop();
        return;
    }
    // The full stop has already been read, as the faulty token or as the lookahead, and the lexer
    // stands behind it.
    if (fault_at_end_ || (has_lookahead_ && lookahead().kind == TokenKind::end)) return;
    try {
        Token tok;
        do lexer_.next(tok);
        while (tok.kind != TokenKind::end && tok.kind != TokenKind::eof);
    } catch (const SyntaxFault& inner) {
        // The skipped rest can hold a lexical fault of its own; it is not reported, and the search
        // goes on behind it.
        lexer_.set_position(inner.offset + 1);
        lexer_.skip_past_full_stop();
    }
}

std::pair<int, int> TermReader::line_and_column(std::size_t offset) {
    const std::string& text = stream_.text();
    // Counting only runs forward, so an offset before the anchor starts again from the beginning
    // of the text.
    if (offset < anchor_offset_) {
        anchor_offset_ = anchor_line_start_ = 0;
        anchor_line_ = options_.first_line;
    }
    for (std::size_t i = anchor_offset_; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++anchor_line_;
            anchor_line_start_ = i + 1;
        }
    }
    anchor_offset_ = offset;
    // For offset 4 in "ab\ncd" the line start is 3, which gives the second line and column 2.
    return {anchor_line_, static_cast<int>(offset - anchor_line_start_) + 1};
}

void TermReader::raise(const SyntaxFault& fault) {
    const auto [line, column] = line_and_column(fault.offset);
    throw_syntax_error(options_.source, line, column, fault.description);
}

// Builds text such as "user:3 (char:7) operator expected". syntax_error_report() takes this form
// apart again, so the two must change together.
void throw_syntax_error(std::string_view source, int line, int column, std::string_view description) {
    std::string info(source);
    info += ':' + std::to_string(line) + " (char:" + std::to_string(column) + ") ";
    info += description;
    throw EngineError(error_term(Term::compound(syntax_error_atom, {Term::atom_from_internal(info)}),
                                 Term::compound(position_atom, {Term::integer(line), Term::integer(column)})));
}

ReadTerm read_term_from_text(std::string_view text, ReadOptions options) {
    // The reader keeps a reference to the stream, so the stream is declared first and outlives it.
    // Only one term is read; with full stops, text behind the first term is ignored.
    CodeStream stream{std::string(text)};
    TermReader reader(stream, std::move(options));
    return reader.read();
}

std::optional<SyntaxErrorReport> syntax_error_report(const Term& error) {
    if (!error.is_compound(atoms::error, 2)) return std::nullopt;
    const Term& formal = error.arg(0);
    if (!formal.is_compound(syntax_error_atom, 1) || !formal.arg(0).is_atom()) return std::nullopt;
    const std::string& info = formal.arg(0).as_atom().text();
    // Source may hold colons itself (a drive letter): try each colon that
    // is not followed by a slash until the rest has the report's form.
    for (std::size_t colon = info.find(':'); colon != std::string::npos; colon = info.find(':', colon + 1)) {
        if (colon + 1 < info.size() && info[colon + 1] == '/') continue;
        const std::size_t char_mark = info.find(" (char:", colon + 1);
        // If no mark follows this colon, none follows a later one either, so the search can stop.
        if (char_mark == std::string::npos) break;
        const std::size_t close = info.find(") ", char_mark + 7);
        if (close == std::string::npos) break;
        SyntaxErrorReport report{info.substr(0, colon), 0, 0, info.substr(close + 2)};
        const char* line_first = info.data() + colon + 1;
        const char* line_last = info.data() + char_mark;
        const char* column_first = info.data() + char_mark + 7;
        const char* column_last = info.data() + close;
        const auto line = std::from_chars(line_first, line_last, report.line);
        const auto column = std::from_chars(column_first, column_last, report.column);
        // Both numbers must fill their whole range. For "C:x:3 (char:7) ..." the first colon
        // leaves "x:3", which is no number, so the next colon is tried and the source becomes
        // "C:x".
        if (line.ec == std::errc() && line.ptr == line_last && column.ec == std::errc() && column.ptr == column_last)
            return report;
    }
    return std::nullopt;
}

}  // namespace eng
