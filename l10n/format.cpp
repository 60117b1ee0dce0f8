// Filling a message's places, the same for every backend.
#include "translation.h"

#include <string>
#include <vector>

namespace kwirp {

// Walks the pattern once from left to right, so a percent sign inside an argument is copied as
// text and never read as a place. A percent sign that ends the pattern is kept as it is.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    const std::vector<std::string_view> values(arguments);
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // A numbered place leaves `next` alone: in "%2$s %s" the first place takes argument 2 and
        // the second takes argument 1.
        std::size_t index = next;
        std::size_t end = i + 1;
        while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9')
            ++end;
        if (end > i + 1 && end + 1 < pattern.size() && pattern[end] == '$' && pattern[end + 1] == 's') {
            index = 0;
            for (std::size_t d = i + 1; d < end; ++d)
                index = index * 10 + static_cast<std::size_t>(pattern[d] - '0');
            index -= index > 0 ? 1 : 0;
            // Stops on the s, which the loop's own step then passes.
            i = end + 1;
        } else if (pattern[i + 1] == 's') {
            ++next;
            ++i;
        } else {
            out += '%';
            continue;
        }
        // A place without an argument adds nothing.
        if (index < values.size())
            out += values[index];
    }
    return out;
}

} // namespace kwirp
