// Typed characters, from Unicode keys to the Windows-1252 bytes of a phrase, through the window's key path:
// the character is converted at the window's edge, normalised by the command cycle, and converted back
// before the phrase box takes it. Enter (CR) runs the command on what was typed so far.
//
// Input: the keys, read once as UTF-16 units (so lone surrogates come too) and once as UTF-8.
#include "fuzzcheck.h"

#include "commandcycle.h"
#include "cp1252.h"
#include "headlessconsole.h"
#include "text.h"

#include <QString>

#include <array>

using namespace kwirp;

namespace {

constexpr std::string_view AnsweredMessage = "Voc\xEA pegou a mala.";

// One response file, in memory, so that a fuzzer run touches no disk.
class OneResponseFile final : public ResponseFiles {
  public:
    bool exists(const std::string &name) override { return name == "001001000.txt"; }
    LoadedScript load(const std::string &) override {
        LoadedScript script;
        script.lines = {"msg " + std::string(AnsweredMessage)};
        return script;
    }
};

// The lower-case letters of Portuguese that the phrase box upper-cases, and nothing else above ASCII.
constexpr std::string_view AccentedLowerCase = "\xE7\xE1\xE9\xED\xF3\xFA\xE3\xF5\xE2\xEA\xF4\xFC\xE0";

bool IsUpperCasedOnTyping(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') ||
           AccentedLowerCase.find(static_cast<char>(byte)) != std::string_view::npos;
}

void CheckTheTable() {
    for (int byte = 0; byte < 256; ++byte) {
        const char original = static_cast<char>(byte);
        FUZZ_REQUIRE(ToCp1252(FromCp1252(original)) == original);
    }
}

// The phrase box holds Unicode, as the window's does; the cycle reads it in Windows-1252.
struct PhraseBox {
    QString text;
    HeadlessConsole console{{":PEGAR:PEGUE:"}, {":MALA:"}};
};

// What the window does with one typed character; returns what the box takes, or nothing for Enter.
std::optional<QChar> Type(CommandCycle &cycle, PhraseBox &box, QChar key) {
    const std::optional<char> typed = ToCp1252(key);
    if (!typed)
        return key; // the phrase reads it as '?'
    HeadlessConsole &console = box.console;
    if (NormaliseTypedChar(*typed) == EnterKey)
        console.phrase = ToCp1252(box.text);
    const char normalised = cycle.TypeCharacterOrRunCommand(*typed);
    const auto in = static_cast<unsigned char>(*typed);
    const auto out = static_cast<unsigned char>(normalised);
    FUZZ_REQUIRE(out == (IsUpperCasedOnTyping(in) ? in - 0x20 : in));
    FUZZ_REQUIRE(NormaliseTypedChar(normalised) == normalised); // typing it again changes nothing
    const QChar shown = FromCp1252(normalised);
    FUZZ_REQUIRE(ToCp1252(shown) == normalised);
    if (normalised == EnterKey) {
        // The command has run on the box's text and emptied the box, without an error.
        FUZZ_REQUIRE(console.phrase.empty());
        FUZZ_REQUIRE(console.errors.empty());
        box.text.clear();
        FUZZ_REQUIRE(console.message == EmptyPhraseMessage || console.message == UnknownCommandMessage ||
                     console.message == AnsweredMessage);
        return std::nullopt;
    }
    return shown;
}

void TypeAll(const QString &keys) {
    PhraseBox box;
    OneResponseFile files;
    CommandCycle cycle(box.console, files);
    qsizetype characters = 0; // in the box, a surrogate pair being one
    for (const QChar key : keys) {
        const std::optional<QChar> taken = Type(cycle, box, key);
        if (!taken) {
            characters = 0;
            continue;
        }
        if (!(taken->isLowSurrogate() && !box.text.isEmpty() && box.text.back().isHighSurrogate()))
            ++characters;
        box.text += *taken;
    }
    // The phrase is read one byte per character, whatever Windows-1252 cannot hold being '?'.
    const std::string phrase = ToCp1252(box.text);
    FUZZ_REQUIRE(static_cast<qsizetype>(phrase.size()) == characters);
    FUZZ_REQUIRE(FromCp1252(phrase).size() == characters);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const bool tableChecked = (CheckTheTable(), true);
    (void)tableChecked;

    QString units;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units += QChar(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    TypeAll(units);
    TypeAll(QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    return 0;
}
