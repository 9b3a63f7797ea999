// The walk over every stored base value of a described value, in storage
// order: outer levels first, each list in element order, each array in
// index order. Value limits play no part here.
#pragma once

#include <cstdint>

#include "descriptor.h"

namespace sievo {

// Calls visit(address) for every base value of the value at `at`.
template <class Visit>
void call_for_each_val(const Level* level, const unsigned char* at, Visit& visit) {
  const Level* element = level + 1;
  switch (level->kind) {
    case Kind::value:
      visit(at);
      return;
    case Kind::array:
      for (int64_t i = 0; i < level->count; ++i) {
        call_for_each_val(element, at + i * element->size, visit);
      }
      return;
    case Kind::counted_list: {
      const ListHead head = read_list_head(at);
      for (int64_t k = 0; k < head.count; ++k) {
        call_for_each_val(element, head.elements + k * element->size, visit);
      }
      return;
    }
    case Kind::indexed_list: {
      const ListHead head = read_list_head(at);
      const int64_t indices_size = int64_t{kIndexSize} * level->count;
      for (int64_t k = 0; k < head.count; ++k) {
        call_for_each_val(element, head.elements + k * level->stride + indices_size, visit);
      }
      return;
    }
  }
}

template <class Visit>
void call_for_each_val(const Descriptor& descriptor, Visit&& visit) {
  call_for_each_val(descriptor.top(), descriptor.data, visit);
}

// The number of base values of a descriptor. Lists can hold up to 2^31
// elements each, so the count is 64-bit.
inline int64_t count_base_values(const Descriptor& descriptor) {
  int64_t count = 0;
  auto add_to_size = [&count](const unsigned char*) { ++count; };
  call_for_each_val(descriptor, add_to_size);
  return count;
}

}  // namespace sievo
