#include "messagefit.h"

#include "messagefont.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kwirp {
namespace {

namespace font = messagefont;

constexpr int Pixel = 64;
constexpr int LineWidth = MessageLineWidth * Pixel;
constexpr unsigned char Blank = 0x20;
constexpr unsigned char SoftHyphen = 0xAD;

// The classes of Unicode's line-breaking rules that Windows-1252 has, as the window's toolkit applies them
// between two characters that are not blanks (a blank ends a word whatever follows it).
enum Class : unsigned char {
    AL, // letters and most symbols
    NU, // digits
    PR, // currency and other signs that go with a number: $ % + \ and the like
    QU, // quotation marks
    OP, // opening brackets, and the marks that open a Spanish sentence
    CP, // closing brackets
    EX, // ! ? / }
    IS, // , . : ;
    HY, // the hyphen
    BA, // | and the en dash, the soft hyphen
    IN, // the ellipsis
    B2, // the em dash
    GL, // the no-break space
    BB, // the acute accent
    SP, // the blank
    CM, // control characters, the tab among them, and the five bytes the code page leaves undefined
    BK, // line and paragraph breaks
};

// clang-format off
constexpr std::array<Class, 256> ClassOf{
    CM, CM, CM, CM, CM, CM, CM, CM, CM, CM, BK, BK, BK, BK, CM, CM,
    CM, CM, CM, CM, CM, CM, CM, CM, CM, CM, CM, CM, CM, CM, CM, CM,
    SP, EX, QU, AL, PR, PR, AL, QU, OP, CP, AL, PR, IS, HY, IS, EX,
    NU, NU, NU, NU, NU, NU, NU, NU, NU, NU, IS, IS, AL, AL, AL, EX,
    AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL,
    AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, OP, PR, CP, AL, AL,
    AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL,
    AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, OP, BA, EX, AL, CM,
    PR, CM, OP, AL, OP, IN, AL, AL, AL, PR, AL, QU, AL, CM, AL, CM,
    CM, QU, QU, QU, QU, AL, BA, B2, AL, AL, AL, QU, AL, CM, AL, AL,
    GL, OP, PR, PR, PR, PR, AL, AL, AL, AL, AL, QU, AL, BA, AL, AL,
    PR, PR, AL, AL, BB, AL, AL, AL, AL, AL, AL, QU, AL, AL, AL, OP,
    AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL,
    AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL,
    AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL,
    AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL, AL,
};

// Whether a line may break between a character of the row's class and one of the column's, in the order of
// the enumeration from AL to BB.
constexpr std::array<std::string_view, 14> BreakBetween{
    "00000000000101", // AL
    "00000000000101", // NU
    "00101000000101", // PR
    "00000000000000", // QU
    "00000000000000", // OP
    "00101000000101", // CP
    "11101000000101", // EX
    "01101000000101", // IS
    "10101000000111", // HY
    "11101000000111", // BA
    "11101000000101", // IN
    "11101000000001", // B2
    "00000000000000", // GL
    "00000000000000", // BB
};
// clang-format on

Class Of(char c) {
    return ClassOf[static_cast<unsigned char>(c)];
}

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) == Blank;
}

// A break between text[at - 1] and text[at], neither of them a blank.
bool BreakBefore(std::string_view text, std::size_t at) {
    const Class left = Of(text[at - 1]);
    const Class right = Of(text[at]);
    // A number goes on past a comma or a full stop: 3,5 stays whole.
    if (left == IS && right == NU && at >= 2 && Of(text[at - 2]) == NU)
        return false;
    return BreakBetween[left][right] == '1';
}

int Kerning(char left, char right) {
    const auto l = static_cast<unsigned char>(left);
    const auto r = static_cast<unsigned char>(right);
    const auto pair =
        std::lower_bound(font::Kerning.begin(), font::Kerning.end(), std::pair{l, r},
                         [](const font::KerningPair &p, const std::pair<unsigned char, unsigned char> &k) {
                             return p.left != k.first ? p.left < k.first : p.right < k.second;
                         });
    return pair != font::Kerning.end() && pair->left == l && pair->right == r ? pair->amount : 0;
}

// What a character takes on its line: its advance, and its kerning with the character after it. The soft
// hyphen shows only at the end of a line.
class Advances {
  public:
    explicit Advances(std::string_view text) : m_text(text) {}

    int operator[](std::size_t i) const {
        const char c = m_text[i];
        if (static_cast<unsigned char>(c) == SoftHyphen)
            return 0;
        const int advance = font::Advance[static_cast<unsigned char>(c)];
        if (i + 1 >= m_text.size() || static_cast<unsigned char>(m_text[i + 1]) == SoftHyphen)
            return advance;
        return advance + Kerning(c, m_text[i + 1]);
    }

  private:
    std::string_view m_text;
};

// The ink of a character past its advance, when the window computes it: only near the line's end.
int Overhang(char c) {
    return font::Overhang[static_cast<unsigned char>(c)];
}

} // namespace

std::optional<MessageLayout> LayOutMessage(std::string_view text) {
    for (const char c : text) {
        if (const Class k = Of(c); k == CM || k == BK)
            return std::nullopt;
    }
    const Advances advance(text);
    MessageLayout layout;
    std::size_t at = 0;
    while (at < text.size()) {
        MessageTextLine line{at, 0, 0};
        int width = 0;      // the words taken, with the blanks between them
        int softHyphen = 0; // the hyphen a line that ends in a soft hyphen shows
        int lastInk = 0;    // the ink of the last character taken past its advance
        std::size_t end = at;
        bool taken = false;
        while (end < text.size()) {
            // The blanks before the next word.
            int blanks = 0;
            std::size_t word = end;
            while (word < text.size() && IsBlank(text[word]))
                blanks += advance[word++];
            if (blanks > LineWidth || word == text.size()) {
                // Blanks that fall out of the line, or end the text, end the line, and no ink is added.
                end = word;
                lastInk = 0;
                break;
            }
            // The next piece of a word: up to a blank or a place where a line may break.
            int piece = 0;
            std::size_t after = word;
            do
                piece += advance[after++];
            while (after < text.size() && !IsBlank(text[after]) && !BreakBefore(text, after));
            const bool breaksAfterSoftHyphen = static_cast<unsigned char>(text[after - 1]) == SoftHyphen &&
                                               (after == text.size() || !IsBlank(text[after]));
            const int hyphen = breaksAfterSoftHyphen ? font::Advance[SoftHyphen] : 0;
            int wanted = width + blanks + piece + (width > 0 ? hyphen : 0);
            if (wanted + font::MostOverhang > LineWidth)
                wanted += Overhang(text[after - 1]);
            if (taken && wanted > LineWidth) {
                // The line ends before the piece; the ink past its end is that of the character before it.
                lastInk = Overhang(text[word - 1]);
                break;
            }
            width += blanks + piece;
            softHyphen = hyphen;
            lastInk = Overhang(text[after - 1]);
            taken = true;
            end = after;
        }
        // The blanks at the end of the line stay on it.
        while (end < text.size() && IsBlank(text[end]))
            ++end;
        line.length = end - at;
        line.width = width + softHyphen + lastInk;
        layout.lines.push_back(line);
        at = end;
    }
    // Each line stands on a whole pixel, the line's height and the face's leading below the one before.
    int top = 0;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        if (top + font::Ascent + font::Descent > MessageLineHeight * Pixel)
            break;
        ++layout.shownLines;
        top = (top + font::Ascent + font::Descent + font::Leading + Pixel - 1) / Pixel * Pixel;
    }
    return layout;
}

int MessageTextWidth(std::string_view text) {
    const Advances advance(text);
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        width += advance[i];
    return width;
}

bool MessageFits(const MessageLayout &layout) {
    return layout.shownLines == static_cast<int>(layout.lines.size()) &&
           std::all_of(layout.lines.begin(), layout.lines.end(),
                       [](const MessageTextLine &line) { return line.width <= LineWidth; });
}

MessageFont MeasuredFont() {
    return {font::FontFile, font::FontVersion, font::FontChecksum, font::PixelSize};
}

} // namespace kwirp
