// Converts a described value into one result, nested as the value is: the
// elements of arrays and counted lists keyed by position from 1, the
// records of indexed lists grouped and keyed by their stored indices.
//
// A signed value limit says how many base values to take: a positive one
// from the front, a negative one from the back. Each base value moves the
// limit one step towards 0, and containers stop taking elements at 0.
// A container that runs backwards collects its members back to front and
// puts them in ascending order when it closes, so both ends give the same
// shape.
//
// The Form builds the result (Tcl list objects or JSON text):
//   Mark open(backwards, members)   starts a container; members is the most
//                                   it will hold when known cheaply, else 0
//   extend(mark, key, convert)      adds one member; convert() produces it
//   close(mark)                     ends the container
//   empty_container()               a container without members
//   value(base_code, address)       one base value
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "descriptor.h"

namespace sievo {

template <class Form>
class ValueConverter {
 public:
  ValueConverter(Form& form, int32_t limit) : form_(form), limit_(limit) {}

  void convert_to_tcl(const Level* level, const unsigned char* at) {
    const Level* element = level + 1;
    switch (level->kind) {
      case Kind::array:
        append_array_members(level->count, element, at);
        return;
      case Kind::counted_list: {
        const ListHead head = read_list_head(at);
        append_array_members(head.count, element, head.elements);
        return;
      }
      case Kind::indexed_list:
        convert_indexed_list(level, at);
        return;
      case Kind::value:
        form_.value(level->code, at);
        step_limit();
        return;
    }
  }

 private:
  // The records of one indexed list and the reading position in them.
  struct Records {
    int32_t indices;  // per record, before the element
    int64_t stride;   // bytes per record
    const unsigned char* first;
    int64_t remaining;
    int64_t cursor;  // record number
    std::array<int32_t, kMaxIndices> prefix;

    const unsigned char* at_cursor() const { return first + cursor * stride; }
    int32_t index(int depth) const { return read_int32(at_cursor() + int64_t{kIndexSize} * depth); }
  };

  bool forwards() const { return limit_ > 0; }
  void step_limit() { limit_ > 0 ? --limit_ : ++limit_; }

  void append_array_members(int64_t count, const Level* element, const unsigned char* first) {
    if (element->kind == Kind::value) {
      append_values(count, element, first);
      return;
    }
    const bool ahead = forwards();
    auto mark = form_.open(!ahead, 0);
    for (int64_t step = 0; step < count && limit_ != 0; ++step) {
      const int64_t i = ahead ? step : count - 1 - step;
      form_.extend(mark, i + 1, [&] { convert_to_tcl(element, first + i * element->size); });
    }
    form_.close(mark);
  }

  // A run of base values: each takes one step of the limit, so the limit
  // says which ones are taken, and they are converted front to back from
  // either end.
  void append_values(int64_t count, const Level* element, const unsigned char* first) {
    const int64_t wanted = limit_ > 0 ? int64_t{limit_} : -int64_t{limit_};
    const int64_t taken = count > 0 ? std::min(count, wanted) : 0;
    const int64_t start = limit_ > 0 ? 0 : count - taken;
    auto mark = form_.open(false, taken);
    for (int64_t i = start; i < start + taken; ++i) {
      form_.extend(mark, i + 1, [&] { convert_to_tcl(element, first + i * element->size); });
    }
    form_.close(mark);
  }

  void convert_indexed_list(const Level* level, const unsigned char* at) {
    const ListHead head = read_list_head(at);
    Records records;
    records.indices = level->count;
    records.stride = level->stride;
    records.first = head.elements;
    records.remaining = head.count;
    records.cursor = limit_ < 0 ? int64_t{head.count} - 1 : 0;
    append_list_members(records, 0, level + 1);
  }

  // Converts the records that share records.prefix[0 .. depth) into one
  // container per level, until the element itself at depth == indices.
  void append_list_members(Records& records, int depth, const Level* element) {
    const bool ahead = forwards();
    if (depth == records.indices) {
      if (records.remaining <= 0) {
        form_.empty_container();
        return;
      }
      convert_to_tcl(element, records.at_cursor() + int64_t{kIndexSize} * records.indices);
      records.cursor += ahead ? 1 : -1;
      --records.remaining;
      return;
    }
    auto mark = form_.open(!ahead, 0);
    while (records.remaining > 0 && limit_ != 0 && shares_prefix(records, depth)) {
      const int32_t key = records.index(depth);
      records.prefix[depth] = key;
      form_.extend(mark, key, [&] { append_list_members(records, depth + 1, element); });
    }
    form_.close(mark);
  }

  static bool shares_prefix(const Records& records, int depth) {
    for (int d = 0; d < depth; ++d) {
      if (records.index(d) != records.prefix[d]) return false;
    }
    return true;
  }

  Form& form_;
  int32_t limit_;
};

}  // namespace sievo
