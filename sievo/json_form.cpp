/*
 * Writes values and closing braces into the text buffer, and turns members collected last first
 * into forward order when their container closes. This relies on member_starts_, a stack shared by
 * nested containers: a closing one drops its own entries, leaving those of the container around it
 * on top.
 */
#include "json_form.h"

#include <string>

#include "descriptor.h"
#include "double_text.h"

namespace sievo {

void JsonForm::close(const Mark& mark) {
  if (mark.backwards) {
    if (mark.members > 1) put_members_in_order(mark.first_start);
    member_starts_.resize(mark.first_start);
  }
  text_.put('}');
}

// The members of the open container were written last first; rewrite
// them in place in the opposite order.
void JsonForm::put_members_in_order(std::size_t first_member) {
  const std::size_t region = member_starts_[first_member];
  const std::size_t end = text_.size();
  std::string ordered;
  ordered.reserve(end - region);
  for (std::size_t m = member_starts_.size(); m-- > first_member;) {
    const std::size_t start = member_starts_[m];
    // The next start minus 1 leaves out the comma. For {"2":7,"1":5 the starts are 1 and 7 and end
    // is 12, so bytes 7 to 11 go first, then 1 to 5.
    const std::size_t stop = m + 1 < member_starts_.size() ? member_starts_[m + 1] - 1 : end;
    ordered.append(text_.data() + start, stop - start);
    if (m > first_member) ordered.push_back(',');
  }
  // The same members and number of commas give the same length, so the text is overwritten
  // exactly.
  std::memcpy(text_.data() + region, ordered.data(), ordered.size());
}

void JsonForm::value(int32_t base_code, const unsigned char* at) {
  // The longest value, -2147483648, takes 11 characters.
  constexpr std::size_t kIntegerSpace = 12;
  switch (base_code) {
    case code::real:
      text_.reserve(kDoubleTextSpace);
      text_.advance(write_double_text(interp_, read_double(at), text_.tail()));
      return;
    case code::flag:
      text_.put(read_int32(at) != 0 ? '1' : '0');
      return;
    case code::no_value:
      text_.put("\"sm\"");
      return;
    default: {
      text_.reserve(kIntegerSpace);
      char* out = text_.tail();
      text_.advance(static_cast<std::size_t>(std::to_chars(out, out + kIntegerSpace, read_int32(at)).ptr - out));
      return;
    }
  }
}

}  // namespace sievo
