// The name a parameterised test takes from its case's name: the case's
// letters and digits, which is all a test name may hold.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace eng::testing {

inline std::string letters_and_digits(std::string_view name) {
    std::string kept;
    for (const char c : name)
        if (std::isalnum(static_cast<unsigned char>(c))) kept += c;
    return kept;
}

}  // namespace eng::testing
