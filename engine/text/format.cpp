/*
 * Expands a "~" format over a span of terms, appending bytes to the caller's string, and turns
 * doubles into C-style text. Each call of format_to builds a Formatter that walks the format once
 * from left to right; its directives draw arguments through one shared cursor, so their order in
 * the format fixes which term each one gets. Text is appended as it is made, so what was written
 * before an error stays in the string given to format_to. Floats end in append_c_float, which for
 * %g tries two quick exact routes before the general conversion. Both routes append nothing until
 * they are sure to succeed, which lets the next one start afresh.
 */
#include "text/format.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "terms/error.h"
#include "text/writer.h"

namespace eng {
namespace {

[[noreturn]] void format_error(std::string message) {
    throw EngineError(error_term(Term::compound("format", {Term::atom_from_internal(message)})));
}

// Serves one expansion: the cursor next_ only moves forward. It holds the output by reference and
// the arguments as a span, so both must outlive it.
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
            // Kept apart from an explicit 0: ~f gives six decimals but ~0f none, and ~c writes one
            // byte but ~0c nothing.
            int count = -1;  // no numeric argument
            // The count is taken before the directive's own argument: "~*c" with 3 and 120 writes
            // "xxx".
            if (format[i] == '*') {
                const Term& n = next_arg();
                if (!n.is_int() || n.as_int() < 0) throw_type_error("non_negative_integer", n);
                count = static_cast<int>(n.as_int());
                ++i;
            } else if (format[i] >= '0' && format[i] <= '9') {
                count = 0;
                // Stops on the first character that is no digit, so i then stands at the directive
                // letter; for "~12d" the count is 12 and the letter d.
                for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
                    count = count * 10 + (format[i] - '0');
            }
            if (i >= format.size()) format_error("format ends in a numeric argument");
            directive(format[i], count);
        }
    }

private:
    // The one place where arguments are consumed, also for "*" counts and for ~i, so running out
    // raises the same error everywhere.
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

    // Carries out one directive. A count of -1 means none was given, and each case picks its own
    // default; w, q, a, i and ~ ignore it.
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
            // Integers pass through a double, so those beyond 2^53 in size may lose their low
            // digits here.
            const double v = x.is_int() ? static_cast<double>(x.as_int()) : x.as_float();
            append_c_float(out_, v, d, count < 0 ? 6 : count);
            return;
        }
        case 's': codes(next_arg(), count); return;
        case 'c': {
            const Term& code = next_arg();
            // Each code becomes a single byte, hence the upper bound of 255; zero is refused.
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

    // Places the point in the digit text without any floating arithmetic, so every digit is kept:
    // 12345 with point 2 gives 123.45.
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
        // The sign is cut from the text rather than v negated, which would overflow for the
        // smallest int64_t. It also keeps the padding zeros behind the sign: -5 with point 2 gives
        // -0.05.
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

    // With a count, the walk ends after that many codes and the rest of the list is not looked at:
    // ~3s of the codes of "abcdef" writes "abc", and of "ab" writes "ab" and a blank.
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
            // A list shorter than the count must still end properly; an unbound or other tail
            // raises instead of being padded.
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

namespace {

// %.<precision>g without a second rounding pass in the common case: when the
// shortest text that reads back as the value has no more digits than the
// precision, those digits are exactly what the rounding gives, provided the
// precision stays at 15 digits or fewer and the value is normal (decimals
// of that precision lie further apart than such doubles).  False when the value needs more digits (or
// is not finite); the caller rounds then.
bool append_short_g(std::string& out, double value, int precision) {
    if (value != 0 && !std::isnormal(value)) return false;
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (r.ec != std::errc()) return false;
    const std::string_view text(buf, r.ptr - buf);
    const std::size_t e = text.find('e');
    if (e == std::string_view::npos) return false;  // inf or nan
    std::size_t first = 0;
    const bool negative = text[0] == '-';
    if (negative) first = 1;
    char digits[20];
    int count = 0;
    for (std::size_t i = first; i < e; ++i) {
        if (text[i] == '.') continue;
        if (count == 20) return false;
        digits[count++] = text[i];
    }
    // 1234567.5 needs eight digits, so at precision 6 it must be rounded and is left to the
    // caller.
    if (count > precision) return false;
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so a plus is stepped over first.
    const auto x = std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    if (x.ec != std::errc()) return false;
    while (count > 1 && digits[count - 1] == '0') --count;
    if (negative) out.push_back('-');
    // C's rule for %g: at precision 6, 1500000 has exponent 6 and becomes 1.5e+06, while 0.00012
    // has exponent -4 and stays fixed.
    if (exponent < -4 || exponent >= precision) {
        out.push_back(digits[0]);
        if (count > 1) {
            out.push_back('.');
            out.append(digits + 1, count - 1);
        }
        out.push_back('e');
        out.push_back(exponent < 0 ? '-' : '+');
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out.push_back('0');
        out.append(std::to_string(magnitude));
    } else if (exponent >= 0) {
        const int whole = exponent + 1;
        // Places past the last digit are filled with zeros: digits 12 with exponent 3 give 1200.
        for (int i = 0; i < whole; ++i) out.push_back(i < count ? digits[i] : '0');
        if (count > whole) {
            out.push_back('.');
            out.append(digits + whole, count - whole);
        }
    } else {
        out.append("0.");
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits, count);
    }
    return true;
}

// The fastest way for the floats model text is full of, values that are a
// short decimal fraction such as 2.5 or 0.25: the decimal N / 10^d that reads
// back as the value is the value's %g text, for the same reason as above.
bool append_decimal_g(std::string& out, double value, int precision) {
    static constexpr double powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const double magnitude = std::fabs(value);
    // Below 1e-4 %g needs an exponent, which this route never writes. The negated test also turns
    // away NaN, and zero goes to the next route.
    if (!(magnitude >= 1e-4) || magnitude >= powers[8] * 1e6) return false;
    const double limit = std::pow(10.0, precision);
    for (int d = 0; d <= 8; ++d) {
        const double scaled = magnitude * powers[d];
        // Keeps N within the precision and, with at most 15 digits, within int64_t for the casts
        // below. It also means the value itself is below 10^precision, so fixed notation is right.
        if (scaled >= limit) return false;
        // The product may have been rounded to a whole number, so dividing back must give the very
        // same double. For 0.25, d = 2 is the first to pass, with N = 25.
        if (scaled != std::floor(scaled) || static_cast<double>(static_cast<int64_t>(scaled)) / powers[d] != magnitude)
            continue;
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(scaled));
        std::string_view all(digits, r.ptr - digits);
        int fraction = d;
        while (fraction > 0 && all.back() == '0') {
            all.remove_suffix(1);
            --fraction;
        }
        if (std::signbit(value)) out.push_back('-');
        // Digits before the point; zero or less means zeros must follow it: 0.05 has N = 5 and
        // fraction 2, so whole is -1 and one zero goes in before the 5.
        const int whole = static_cast<int>(all.size()) - fraction;
        if (whole <= 0) {
            out.append("0.");
            out.append(static_cast<std::size_t>(-whole), '0');
            out.append(all);
        } else {
            out.append(all.substr(0, whole));
            if (fraction > 0) {
                out.push_back('.');
                out.append(all.substr(whole));
            }
        }
        return true;
    }
    return false;
}

}  // namespace

// The precision must not be negative; directive puts 6 for a missing count. Any conversion but 'f'
// and 'e' is treated as 'g'.
void append_c_float(std::string& out, double value, char conversion, int precision) {
    if (conversion == 'g' && precision > 0 && precision <= 15 && append_decimal_g(out, value, precision)) return;
    if (conversion == 'g' && precision > 0 && precision <= 15 && append_short_g(out, value, precision)) return;
    const std::chars_format form = conversion == 'f'   ? std::chars_format::fixed
                                   : conversion == 'e' ? std::chars_format::scientific
                                                       : std::chars_format::general;
    // Wide enough for the longest fixed form: 309 integer digits, the
    // point and the fraction.
    const std::size_t size = static_cast<std::size_t>(precision) + 330;
    // Precisions up to 70 fit on the stack; only larger ones allocate.
    char small[400];
    std::vector<char> large(size > sizeof small ? size : 0);
    char* const first = large.empty() ? small : large.data();
    const auto r = std::to_chars(first, first + size, value, form, precision);
    out.append(first, r.ptr);
}

}  // namespace eng
