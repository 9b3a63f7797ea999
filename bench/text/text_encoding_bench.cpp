// Whole-text conversion between UTF-8 and the internal encoding, on 50 MB
// texts: model text (mostly ASCII, some accents and symbols) and text that
// is non-ASCII throughout.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "text/internal_encoding.h"

namespace eng {
namespace {

// The shift makes this 50 * 1,048,576 = 52,428,800 bytes.
constexpr std::size_t text_size = 50u << 20;

// Whole copies only, so no character is cut in two; the text may run past text_size by up to one
// byte less than a piece. The reserve covers that excess, so appending does not reallocate. The
// piece must not be empty, or the loop would not end.
std::string repeat_to_size(std::string_view piece) {
    std::string text;
    text.reserve(text_size + piece.size());
    while (text.size() < text_size) text.append(piece);
    return text;
}

// Built on the first call and kept. The benchmark functions call it while forming the argument,
// before the timed loop starts, so building is not measured.
const std::string& model_text_utf8() {
    static const std::string text = repeat_to_size(
        "variable(node00042, 'Caf\xc3\xa9 stock', [units('\xe2\x82\xac/year'), "
        "equation('X * 2.5 + rate')]).\n"
        "comment(node00042, 'Na\xc3\xafve estimate \xf0\x9f\x98\x80, see appendix').\n");
    return text;
}

const std::string& non_ascii_utf8() {
    // The piece is 20 bytes: six two-byte characters, two three-byte ones and two blanks.
    // 2,621,440 copies fill text_size exactly.
    static const std::string text = repeat_to_size(
        "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xe4\xb8\x96\xe7\x95\x8c ");
    return text;
}

void utf8_to_internal(benchmark::State& state, const std::string& utf8) {
    for (auto _ : state) {
        auto text = all_utf8_to_ttfn(utf8);
        // Nothing else uses the result; without this the compiler could drop the conversion.
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf8.size()));
}

void internal_to_utf8(benchmark::State& state, const std::string& utf8) {
    // Converted once, outside the loop, so only the way back is timed. The result is dereferenced
    // unchecked, so the text given must be convertible.
    const std::string internal = *all_utf8_to_ttfn(utf8);
    std::ostringstream report;
    for (auto _ : state) {
        auto bytes = all_ttfn_to_utf8(internal, report);
        benchmark::DoNotOptimize(bytes);
    }
    // Counts the bytes of the internal form, the input of this direction, where utf8_to_internal
    // counts UTF-8 bytes. The two rates rest on different sizes when the forms differ in length.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * internal.size()));
}

void BM_ModelTextUtf8ToInternal(benchmark::State& state) { utf8_to_internal(state, model_text_utf8()); }
void BM_ModelTextInternalToUtf8(benchmark::State& state) { internal_to_utf8(state, model_text_utf8()); }
void BM_NonAsciiUtf8ToInternal(benchmark::State& state) { utf8_to_internal(state, non_ascii_utf8()); }
void BM_NonAsciiInternalToUtf8(benchmark::State& state) { internal_to_utf8(state, non_ascii_utf8()); }

BENCHMARK(BM_ModelTextUtf8ToInternal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelTextInternalToUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NonAsciiUtf8ToInternal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NonAsciiInternalToUtf8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng

BENCHMARK_MAIN();
