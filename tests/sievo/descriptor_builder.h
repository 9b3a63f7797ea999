// Value descriptors and the storage they describe, laid out in memory as
// a simulation program lays them out.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace sievo_test {

struct Descriptor {
  int32_t codes[32];
  const void* data;
};
static_assert(sizeof(Descriptor) == 136);

// Slots after the sequence hold a positive code, which would read as an
// array if anything looked past the sequence's end.
inline Descriptor describe(std::initializer_list<int32_t> codes, const void* data) {
  Descriptor descriptor;
  for (int32_t& slot : descriptor.codes) slot = 7;
  int slot = 0;
  for (int32_t code : codes) descriptor.codes[slot++] = code;
  descriptor.data = data;
  return descriptor;
}

struct ListHead {
  int32_t count;
  int32_t unused;
  const void* elements;
};
static_assert(sizeof(ListHead) == 16);

inline ListHead head(int32_t count, const void* elements) { return ListHead{count, 0, elements}; }

// Records of an indexed list: each record's indices, then its element,
// packed without padding.
template <class Element>
std::vector<unsigned char> records(
    std::initializer_list<std::pair<std::vector<int32_t>, Element>> entries) {
  std::vector<unsigned char> bytes;
  auto append = [&bytes](const void* from, std::size_t size) {
    const auto* first = static_cast<const unsigned char*>(from);
    bytes.insert(bytes.end(), first, first + size);
  };
  for (const auto& [indices, element] : entries) {
    for (int32_t index : indices) append(&index, sizeof index);
    append(&element, sizeof element);
  }
  return bytes;
}

}  // namespace sievo_test
