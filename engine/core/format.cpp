/*
 * Expands a format string with tilde directives into text appended to the caller's string.
 * Formatter scans the format once, reads the optional count after each tilde and passes the letter
 * to directive, which takes its arguments from left to right through next_arg. Output is written
 * as the scan goes, so an error thrown midway leaves the text before it in the string. Arguments
 * left over at the end raise no error.
 */
#include "format.h"

#include <charconv>
#include <vector>

#include "error.h"
#include "writer.h"

namespace eng {
namespace {

[[noreturn]] void format_error(std::string message) {
    throw EngineError(error_term(Term::compound("format", {Term::atom(message)})));
}

class Formatter {
public:
    Formatter(std::string& out, std::span<const Term> args) : out_(out), args_(args) {}

    void run(std::string_view format) {
        for (std::size_t i = 0; i < format.size(); ++i) {
            const char c = format[i];
            if (c != '~') {
                out_.push_back(c);
                continue;
            }
            if (++i >= format.size()) format_error("format ends in ~");
            // Kept apart from an explicit 0: ~f prints six fraction digits and ~0f none, ~n writes
            // one newline and ~0n none.
            int count = -1;  // no numeric argument
            if (format[i] == '*') {
                // The count is taken before the directive's own argument, so ~*c with the
                // arguments 3 and 120 writes xxx.
                const Term& n = next_arg();
                if (!n.is_int() || n.as_int() < 0) throw_type_error("non_negative_integer", n);
                count = static_cast<int>(n.as_int());
                ++i;
            } else if (format[i] >= '0' && format[i] <= '9') {
                count = 0;
                // Stops on the first character that is not a digit, which is the directive letter:
                // ~12d leaves count at 12 and i on the d.
                for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
                    count = count * 10 + (format[i] - '0');
            }
            // Both ways of reading a count move i on, so a format such as ~12 or ~* must be caught
            // before format[i] is read.
            if (i >= format.size()) format_error("format ends in a numeric argument");
            directive(format[i], count);
        }
    }

private:
    const Term& next_arg() {
        if (next_ >= args_.size()) format_error("not enough arguments");
        return args_[next_++];
    }

    void write(const Term& t, bool quoted) {
        WriteOptions options;
        options.quoted = quoted;
        options.numbervars = true;
        write_term(out_, t, options);
    }

    void directive(char d, int count) {
        switch (d) {
        case 'w': write(next_arg(), false); return;
        case 'q': write(next_arg(), true); return;
        case 'a': {
            const Term& a = next_arg();
            if (a.is_var() || a.is_compound()) throw_type_error("atomic", a);
            write(a, false);
            return;
        }
        case 'd': integer(next_arg(), count); return;
        case 'f':
        case 'e':
        case 'g': {
            const Term& x = next_arg();
            if (!x.is_number()) throw_type_error("number", x);
            const double v = x.is_int() ? static_cast<double>(x.as_int()) : x.as_float();
            append_c_float(out_, v, d, count < 0 ? 6 : count);
            return;
        }
        case 's': codes(next_arg(), count); return;
        case 'c': {
            const Term& code = next_arg();
            // The code is written as a single byte, hence the upper limit of 255; 0 is refused as
            // well.
            if (!code.is_int() || code.as_int() < 1 || code.as_int() > 255) throw_type_error("code", code);
            out_.append(count < 0 ? 1 : count, static_cast<char>(code.as_int()));
            return;
        }
        case 'n': out_.append(count < 0 ? 1 : count, '\n'); return;
        case 'i': next_arg(); return;
        case '~': out_.push_back('~'); return;
        default: format_error(std::string("unknown directive ~") + d);
        }
    }

    // Writes an integer with its last `point` digits behind a decimal point: with 2, 1234 gives
    // 12.34 and 5 gives 0.05. Without a count, or with 0, the digits go out unchanged.
    void integer(const Term& x, int point) {
        if (!x.is_int()) throw_type_error("integer", x);
        const int64_t v = x.as_int();
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        std::string_view digits(buf, r.ptr - buf);
        if (point <= 0) {
            out_.append(digits);
            return;
        }
        // The sign is written first and removed from the digits, so that the length test and the
        // zero padding count digits alone: -5 with 2 gives -0.05.
        if (v < 0) {
            out_.push_back('-');
            digits.remove_prefix(1);
        }
        const std::size_t n = static_cast<std::size_t>(point);
        if (digits.size() <= n) {
            out_.append("0.");
            out_.append(n - digits.size(), '0');
            out_.append(digits);
        } else {
            out_.append(digits.substr(0, digits.size() - n));
            out_.push_back('.');
            out_.append(digits.substr(digits.size() - n));
        }
    }

    // Without a count the whole list is written and must end in []. With one, exactly that many
    // characters come out: abc with 5 is padded with two blanks, and with 2 gives ab, the rest of
    // the list being left unread and unchecked.
    void codes(const Term& list, int count) {
        std::size_t written = 0;
        const Term* p = &list.deref();
        for (; p->is_cons() && (count < 0 || written < static_cast<std::size_t>(count)); p = &p->arg(1).deref()) {
            const Term& code = p->arg(0);
            if (!code.is_int() || code.as_int() < 1 || code.as_int() > 255) throw_type_error("codes", list);
            out_.push_back(static_cast<char>(code.as_int()));
            ++written;
        }
        if (count < 0) {
            if (!p->is_nil()) throw_type_error("codes", list);
        } else if (written < static_cast<std::size_t>(count)) {
            // The list ran out before the count did, so it has to be a proper list before blanks
            // make up the difference.
            if (!p->is_nil()) throw_type_error("codes", list);
            out_.append(count - written, ' ');
        }
    }

    std::string& out_;
    std::span<const Term> args_;
    std::size_t next_ = 0;
};

}  // namespace

void format_to(std::string& out, std::string_view format, std::span<const Term> args) {
    Formatter(out, args).run(format);
}

std::string format_to_chars(std::string_view format, std::span<const Term> args) {
    std::string out;
    format_to(out, format, args);
    return out;
}

// Any conversion other than f and e takes the general form. std::to_chars formats as printf does
// in the C locale, so the decimal point does not depend on the program's locale.
void append_c_float(std::string& out, double value, char conversion, int precision) {
    const std::chars_format form = conversion == 'f'   ? std::chars_format::fixed
                                   : conversion == 'e' ? std::chars_format::scientific
                                                       : std::chars_format::general;
    // Wide enough for the longest fixed form: 309 integer digits, the
    // point and the fraction.
    const std::size_t size = static_cast<std::size_t>(precision) + 330;
    char small[400];
    // The stack buffer serves precisions up to 70, where the size reaches 400; beyond that the
    // vector is used. The size leaves room for the sign too, so the result of to_chars needs no
    // error test.
    std::vector<char> large(size > sizeof small ? size : 0);
    char* const first = large.empty() ? small : large.data();
    const auto r = std::to_chars(first, first + size, value, form, precision);
    out.append(first, r.ptr);
}

}  // namespace eng
