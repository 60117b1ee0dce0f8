// The dictionary of kwirp-check --spell: Hunspell with Debian's Brazilian Portuguese dictionary, and the
// adventure's own words added to it. The authors' library asks it through SpellingDictionary, so that the
// library stays without Hunspell, which the browser's build lacks.
#pragma once

#include "spelling.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Hunspell;

namespace kwirp {

// Where the dictionary is looked for unless the environment variable of this name gives another folder.
constexpr std::string_view DictionaryFolder = "/usr/share/hunspell";
constexpr std::string_view DictionaryFolderVariable = "KWIRP_DICTIONARY_DIR";
// The dictionary's two files in that folder, and the Debian package that brings them.
constexpr std::string_view DictionaryName = "pt_BR";
constexpr std::string_view DictionaryPackage = "hunspell-pt-br";

// The folder the dictionary is taken from: the variable's, as an absolute path (taken before the tool
// enters the adventure's folder), or DictionaryFolder.
std::string ChosenDictionaryFolder();

class HunspellDictionary final : public SpellingDictionary {
  public:
    // Loads the dictionary of `folder` and adds `words` (Windows-1252) to it. Throws ToolError, naming the
    // package, when the dictionary is not there, and when its encoding cannot be converted to.
    HunspellDictionary(const std::string &folder, const std::vector<std::string> &words);
    ~HunspellDictionary();
    HunspellDictionary(const HunspellDictionary &) = delete;
    HunspellDictionary &operator=(const HunspellDictionary &) = delete;

    bool knows(const std::string &word) override;
    std::vector<std::string> suggest(const std::string &word) override;

  private:
    class Conversion;
    // A word as the dictionary spells it, or nothing when its encoding lacks a character of it.
    std::optional<std::string> toDictionary(std::string word);

    std::unique_ptr<Hunspell> m_hunspell;
    std::unique_ptr<Conversion> m_toDictionary;
    std::unique_ptr<Conversion> m_fromDictionary;
    // Each word asked once, however many files hold it: a suggestion takes Hunspell a long while.
    std::unordered_map<std::string, bool> m_known;
    std::unordered_map<std::string, std::vector<std::string>> m_suggested;
};

} // namespace kwirp
