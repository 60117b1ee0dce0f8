/*
 * Splits Windows-1252 text into words and reports those of a script's messages that a dictionary
 * does not know. WordsOf does the splitting for the messages, the lists and the author's file
 * alike, so a word is cut the same way wherever it comes from. SpellingFindings asks only the
 * dictionary it is given: the words from AdventureWords must have been added to that dictionary
 * beforehand, or they are reported too.
 */
#include "spelling.h"

#include "scriptrunner.h"
#include "translation.h"

#include <algorithm>

namespace kwirp {
namespace {

constexpr unsigned char RightQuote = 0x92; // ’, the apostrophe of a text typed in a word processor

bool IsLetter(char c) {
    // char may be signed, and then bytes from 0x80 up would be negative and fail every comparison
    // below.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'))
        return true;
    switch (byte) {
    case 0x83: // ƒ
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
    case 0x9F: // Ÿ
        return true;
    default:
        return byte >= 0xC0 && byte != 0xD7 && byte != 0xF7; // À to ÿ, but for × and ÷
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool JoinsWords(char c) {
    return c == '-' || c == '\'' || static_cast<unsigned char>(c) == RightQuote;
}

} // namespace

std::vector<std::string> WordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        if (!IsLetter(text[at]) && !IsDigit(text[at])) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        bool number = false;
        while (at < text.size()) {
            if (IsLetter(text[at]) || IsDigit(text[at])) {
                number = number || IsDigit(text[at]);
                // A joiner counts only between two letters or digits, so the full stop and a
                // closing quote stay outside: "PEGUE-A." gives PEGUE-A, and "a--b" gives a and b.
                ++at;
            } else if (JoinsWords(text[at]) && at + 1 < text.size() &&
                       (IsLetter(text[at + 1]) || IsDigit(text[at + 1]))) {
                ++at;
            } else {
                break;
            }
        }
        // One digit drops the whole joined run: "sala-3" gives no word, not even "sala".
        if (!number)
            words.emplace_back(text.substr(start, at - start));
    }
    return words;
}

std::vector<MessageWord> MessageWords(const std::vector<std::string> &lines) {
    std::vector<MessageWord> words;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ScriptLine line = ReadScriptLine(lines[i]);
        if (line.kind != ScriptLineKind::Message)
            continue;
        for (std::string &word : WordsOf(line.argument))
            words.push_back({static_cast<int>(i + 1), std::move(word)});
    }
    return words;
}

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char &c : lower) {
        const auto byte = static_cast<unsigned char>(c);
        // Capitals and small letters lie 0x20 apart here, as Ú (0xDA) and ú (0xFA) do. × (0xD7)
        // sits among the capitals but is no letter. Š, Œ and Ž are 0x10 from their small forms,
        // and Ÿ stands alone, so they have cases of their own.
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
            c = static_cast<char>(byte + 0x20);
        else if (byte == 0x8A || byte == 0x8C || byte == 0x8E)
            c = static_cast<char>(byte + 0x10);
        else if (byte == 0x9F)
            c = static_cast<char>(0xFF);
    }
    return lower;
}

std::vector<std::string> AdventureWords(const VocabularyLists &lists,
                                        const std::vector<ListEntry> &authorEntries) {
    std::vector<std::string> words;
    for (const std::vector<ListEntry> *list : {&lists.verbs, &lists.nouns}) {
        for (const ListEntry &entry : *list) {
            for (const std::string &word : WordsOf(entry.text))
                words.push_back(LowerCase(word));
        }
    }
    for (const ListEntry &entry : authorEntries) {
        // Not put in lower case, so a name in the author's file keeps its capital, and two
        // spellings that differ only in case both stay.
        for (std::string &word : WordsOf(entry.text))
            words.push_back(std::move(word));
    }
    // unique removes only equal neighbours, so the words must be sorted first.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

std::vector<Finding> SpellingFindings(const LoadedScript &script, const std::string &file,
                                      SpellingDictionary &dictionary) {
    std::vector<Finding> findings;
    std::vector<std::string> saidOnLine;
    int line = 0;
    for (const MessageWord &word : MessageWords(script.lines)) {
        // Relies on MessageWords giving the words line by line. Its numbers start at 1, so the 0
        // at the start never matches a line.
        if (word.line != line) {
            line = word.line;
            saidOnLine.clear();
        }
        // Compares the exact spelling, so "Mola" and "mola" on one line are reported separately.
        // The list is searched first, which spares asking the dictionary again about a word
        // already reported.
        if (std::find(saidOnLine.begin(), saidOnLine.end(), word.word) != saidOnLine.end() ||
            dictionary.knows(word.word))
            continue;
        saidOnLine.push_back(word.word);
        std::vector<std::string> suggestions = dictionary.suggest(word.word);
        if (suggestions.size() > ShownSuggestions)
            suggestions.resize(ShownSuggestions);
        std::string shown;
        for (const std::string &suggestion : suggestions)
            shown += (shown.empty() ? "" : ", ") + Quote(suggestion);
        findings.push_back(
            {file, line, Severity::Warning,
             shown.empty()
                 ? Format(Tr("%s is in neither the dictionary nor the adventure's words"), {Quote(word.word)})
                 // TRANSLATORS: %2$s lists the dictionary's suggestions, each in quotes: "mala", "mola".
                 : Format(Tr("%1$s is in neither the dictionary nor the adventure's words; perhaps %2$s"),
                          {Quote(word.word), shown})});
    }
    return findings;
}

} // namespace kwirp
