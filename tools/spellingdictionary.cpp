#include "spellingdictionary.h"

#include "shownbytes.h"
#include "toolerror.h"
#include "translation.h"

#include <hunspell.hxx>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <iconv.h>

namespace kwirp {

namespace {

constexpr const char *GameEncoding = "WINDOWS-1252";
// ’ in Windows-1252, as a word processor types the apostrophe of d’água; dictionaries spell it '.
constexpr char TypographicApostrophe = '\x92';

// Yes when `path` is a file that can be opened for reading; Hunspell itself says nothing when it cannot.
bool Readable(const std::string &path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && std::ifstream(path).is_open();
}

} // namespace

// Text from one encoding to another, exactly: a character that the other lacks gives nothing, never a
// stand-in, so that a word is looked up as written or not at all.
class HunspellDictionary::Conversion {
  public:
    Conversion(const std::string &to, const std::string &from)
        : m_iconv(iconv_open(to.c_str(), from.c_str())) {}
    ~Conversion() {
        if (valid())
            iconv_close(m_iconv);
    }
    Conversion(const Conversion &) = delete;
    Conversion &operator=(const Conversion &) = delete;

    bool valid() const { return m_iconv != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::string> operator()(std::string in) {
        iconv(m_iconv, nullptr, nullptr, nullptr, nullptr);
        std::string out(in.size() * 4 + 8, '\0');
        char *inAt = in.data();
        std::size_t inLeft = in.size();
        char *outAt = out.data();
        std::size_t outLeft = out.size();
        if (iconv(m_iconv, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1) ||
            iconv(m_iconv, nullptr, nullptr, &outAt, &outLeft) == static_cast<std::size_t>(-1))
            return std::nullopt;
        out.resize(out.size() - outLeft);
        return out;
    }

  private:
    iconv_t m_iconv;
};

std::string ChosenDictionaryFolder() {
    const char *given = std::getenv(std::string(DictionaryFolderVariable).c_str());
    if (given == nullptr || *given == '\0')
        return std::string(DictionaryFolder);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(given, error);
    return error ? std::string(given) : absolute.string();
}

HunspellDictionary::HunspellDictionary(const std::string &folder, const std::vector<std::string> &words) {
    const std::string path = folder + "/" + std::string(DictionaryName);
    const std::string aff = path + ".aff";
    const std::string dic = path + ".dic";
    for (const std::string &file : {aff, dic}) {
        if (!Readable(file))
            throw ToolError(Format(Tr("--spell needs the Brazilian Portuguese dictionary, and %s cannot be "
                                      "read; install Debian's package %s."),
                                   {ShownBytes(file), DictionaryPackage}));
    }
    m_hunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
    // The dictionary names its own encoding in its .aff file (SET); the game's text is Windows-1252.
    const std::string encoding = m_hunspell->get_dict_encoding();
    m_toDictionary = std::make_unique<Conversion>(encoding, GameEncoding);
    m_fromDictionary = std::make_unique<Conversion>(GameEncoding, encoding);
    if (!m_toDictionary->valid() || !m_fromDictionary->valid())
        throw ToolError(Format(Tr("the dictionary %s is written in %s, which this system cannot convert "
                                  "Windows-1252 to."),
                               {ShownBytes(aff), ShownBytes(encoding)}));
    for (const std::string &word : words) {
        // A word that the dictionary's encoding cannot hold is in no msg line it could check either.
        if (const std::optional<std::string> converted = toDictionary(word))
            m_hunspell->add(*converted);
    }
}

HunspellDictionary::~HunspellDictionary() = default;

std::optional<std::string> HunspellDictionary::toDictionary(std::string word) {
    std::replace(word.begin(), word.end(), TypographicApostrophe, '\'');
    return (*m_toDictionary)(std::move(word));
}

bool HunspellDictionary::knows(const std::string &word) {
    if (const auto known = m_known.find(word); known != m_known.end())
        return known->second;
    const std::optional<std::string> converted = toDictionary(word);
    const bool known = converted && m_hunspell->spell(*converted);
    m_known.emplace(word, known);
    return known;
}

std::vector<std::string> HunspellDictionary::suggest(const std::string &word) {
    if (const auto suggested = m_suggested.find(word); suggested != m_suggested.end())
        return suggested->second;
    const std::optional<std::string> converted = toDictionary(word);
    std::vector<std::string> &suggestions = m_suggested[word];
    if (!converted)
        return suggestions;
    for (const std::string &suggestion : m_hunspell->suggest(*converted)) {
        // One the game's text cannot hold is of no use to the author.
        std::optional<std::string> shown = (*m_fromDictionary)(suggestion);
        if (shown && std::find(suggestions.begin(), suggestions.end(), *shown) == suggestions.end())
            suggestions.push_back(std::move(*shown));
    }
    return suggestions;
}

} // namespace kwirp
