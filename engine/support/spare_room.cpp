#include "support/spare_room.h"

#include <cstddef>
#include <memory>
#include <new>

namespace eng {
namespace {

// Enough for the transient needs of taking back a move's changes one by
// one, and for the bookkeeping of putting back what a removal let go of.
constexpr std::size_t spare_bytes = std::size_t{256} << 10;

struct Spare {
    std::unique_ptr<char[]> block;
    int in_use = 0;
};

Spare& spare() {
    static Spare s;
    return s;
}

}  // namespace

void keep_spare_room() {
    Spare& s = spare();
    if (s.block || s.in_use > 0) return;
    s.block.reset(new (std::nothrow) char[spare_bytes]);
}

SpareRoomInUse::SpareRoomInUse() {
    ++spare().in_use;
    spare().block.reset();
}

SpareRoomInUse::~SpareRoomInUse() {
    if (--spare().in_use == 0) keep_spare_room();
}

}  // namespace eng
