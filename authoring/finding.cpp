/*
 * Turns findings, numbers and quoted bytes into the UTF-8 text of the tool's messages.
 */
#include "finding.h"

#include "shownbytes.h"
#include "textencoding.h"
#include "translation.h"

namespace kwirp {

std::string FormatFinding(const Finding &finding) {
    return finding.file + ":" + std::to_string(finding.line) + ": " +
           (finding.severity == Severity::Error ? Tr("error:") : Tr("warning:")) + " " + finding.message;
}

std::string Thousands(std::uintmax_t value) {
    const std::string digits = std::to_string(value);
    // TRANSLATORS: what stands between each group of three digits of a large number, as in 65,536.
    const std::string separator = TrContext("thousands separator", ",");
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains: 65536 gets it before
        // the third digit, giving 65,536. The test of i keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

std::string Quote(std::string_view bytes) {
    std::string shown = "\"";
    const bool cut = bytes.size() > ShownLength;
    for (const char c : bytes.substr(0, ShownLength)) {
        // Where char is signed, bytes above 0x7F are negative and would pass for control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            shown += "\\t";
        } else if (byte < 32 || byte == 0x7F) {
            AppendEscapedByte(shown, c);
        } else {
            // Windows-1252 has one byte to a character, so converting byte by byte, or cutting at
            // ShownLength, splits none.
            shown += Cp1252ToUtf8(std::string_view(&c, 1));
        }
    }
    return shown + (cut ? "...\"" : "\"");
}

std::string Plural(std::uintmax_t count, std::string_view one, std::string_view many) {
    return Format(TrPlural(one, many, count), {std::to_string(count)});
}

} // namespace kwirp
