// The term reader: standard term syntax under the run-time operator table
// (operators()), over internal text.  It reads term after term from a code
// stream; a syntax error raises
//   error(syntax_error(Info), position(Line, Column))
// where Info is the atom "Source:Line (char:Column) Description".  Line and
// Column count from 1 over the stream's whole text (a line feed ends a
// line; columns count codes) and point at the offending token, or at the
// offending character inside a quoted item or number.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/code_stream.h"
#include "text/lexer.h"
#include "terms/term.h"

namespace eng {

struct ReadOptions {
    // True: every term ends with a full stop, and after a syntax error the
    // next read starts behind the full stop that ends the faulty term.
    // False: one term runs to the end of the text (equation text); anything
    // after it is a syntax error.
    bool full_stop = true;
    // Names the text in syntax error reports: a file's path, or a name
    // without a colon for text in memory.
    std::string source = "user";
    // The line the text begins on, in syntax error reports: a piece of a
    // file read a record at a time begins on its own line of the file.
    int first_line = 1;
};

struct VariableName {
    std::string name;
    Term variable;
};

struct ReadTerm {
    Term term;  // the atom end_of_file when only layout was left
    // The named variables of the text (not "_"), in order of first appearance.
    std::vector<VariableName> variables;
};

class TermReader {
public:
    explicit TermReader(CodeStream& stream, ReadOptions options = {});

    // Reads the next term and moves the stream past it.
    ReadTerm read();

    // Line and column (from 1) of a byte offset into the stream's text.
    std::pair<int, int> line_and_column(std::size_t offset);

private:
    // A construct that is waiting for the term being read: an operator that
    // still needs its right operand, or a bracket that still needs its close.
    struct Frame {
        enum Kind : uint8_t { prefix, infix, args, list, list_tail, paren, curly };
        Kind kind;
        int saved_max;         // the priority limit in force outside the construct
        int priority = 0;      // of an operator
        Atom name;             // of an operator or a compound
        std::size_t base = 0;  // first value of the construct on the value stack
    };

    Term parse();
    Token& peek() {
        if (!has_lookahead_) {
            lexer_.next(lookahead());
            has_lookahead_ = true;
        }
        return lookahead();
    }
    Token& take() {
        peek();
        current_ ^= 1;
        has_lookahead_ = false;
        return current();
    }
    Token& current() { return tokens_[current_]; }
    Token& lookahead() { return tokens_[current_ ^ 1]; }
    Term variable(std::string_view name);
    void push_compound(Atom name, std::size_t base);
    [[noreturn]] void fault_at(const Token& tok, std::string description);
    void recover(const SyntaxFault& fault);
    [[noreturn]] void raise(const SyntaxFault& fault);

    CodeStream& stream_;
    ReadOptions options_;
    Lexer lexer_;
    // The token last taken and the one after it, used in turn.
    Token tokens_[2];
    int current_ = 0;
    bool has_lookahead_ = false;
    bool fault_at_end_ = false;  // the faulty token was the closing full stop
    std::vector<Frame> frames_;
    std::vector<Term> values_;
    std::vector<VariableName> variables_;
    std::unordered_map<std::string_view, std::size_t> variable_index_;
    // Where line counting last stopped, so that positions cost no rescans.
    std::size_t anchor_offset_ = 0, anchor_line_start_ = 0;
    int anchor_line_ = 1;
};

// Reads the one term of `text` (see ReadOptions for the full stop).
ReadTerm read_term_from_text(std::string_view text, ReadOptions options = {});

// Raises the reader's syntax error for a fault at line and column of source.
[[noreturn]] void throw_syntax_error(std::string_view source, int line, int column, std::string_view description);

// The parts of a syntax error raised by the reader; empty for any other term.
struct SyntaxErrorReport {
    std::string source;
    int line;
    int column;
    std::string description;
};
std::optional<SyntaxErrorReport> syntax_error_report(const Term& error);

}  // namespace eng
