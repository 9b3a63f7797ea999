// A model text as a model made through the vocabulary, or a generated
// text, has it: without the caches a drawing stores (completeness marks
// and first caption offsets), so that the redraw of a File > open stores
// them again, pending for the model's next recorded move.
#pragma once

#include <string>

namespace eng::bench {

// The text with every completeness mark and first caption offset of its
// records taken out.
inline std::string without_caches(std::string text) {
    for (const std::string item : {"complete=true", "complete=false", "caption_offset=[0,0]"}) {
        std::string out;
        std::size_t at = 0;
        for (std::size_t found; (found = text.find(item, at)) != std::string::npos;) {
            const std::size_t end = found + item.size();
            const char before = found > 0 ? text[found - 1] : '\0';
            if (before != '[' && before != ',') {
                out.append(text, at, end - at);
            } else if (end < text.size() && text[end] == ',') {
                out.append(text, at, found - at);
                at = end + 1;
                continue;
            } else {
                out.append(text, at, found - at - (before == ',' ? 1 : 0));
            }
            at = end;
        }
        out.append(text, at, std::string::npos);
        text = std::move(out);
    }
    return text;
}

}  // namespace eng::bench
