#include "listmapping.h"

#include "finding.h"
#include "translation.h"

#include <set>

namespace kwirp {

WordCode EntryMapping::operator()(WordCode oldCode) const {
    if (oldCode < 0 || static_cast<std::size_t>(oldCode) >= newCode.size())
        return Gone;
    return newCode[static_cast<std::size_t>(oldCode)];
}

EntryMapping MapEntries(const std::vector<ListEntry> &before, const std::vector<ListEntry> &after) {
    const Vocabulary old = EntryTexts(before);
    const Vocabulary now = EntryTexts(after);
    EntryMapping mapping;
    mapping.newCode.assign(old.size() + 1, EntryMapping::Gone);
    mapping.words.resize(old.size() + 1);
    for (std::size_t index = 0; index < old.size(); ++index) {
        const auto code = static_cast<WordCode>(index + 1);
        std::set<WordCode> codes;
        for (const std::string_view word : MatchableWords(old[index])) {
            // A word an earlier entry holds too was never read as this entry's.
            if (LookupWord(word, old) != code)
                continue;
            mapping.words[index + 1].emplace_back(word);
            if (const WordCode found = LookupWord(word, now); found != 0)
                codes.insert(found);
        }
        mapping.newCode[index + 1] = codes.empty()       ? EntryMapping::Gone
                                     : codes.size() == 1 ? *codes.begin()
                                                         : EntryMapping::Ambiguous;
    }
    return mapping;
}

namespace {

// "verb entry 3 (ABRA)" of the old lists.
std::string OldEntry(std::string_view kind, WordCode code, const EntryMapping &mapping) {
    const std::vector<std::string> &words = mapping.words[static_cast<std::size_t>(code)];
    return Format(kind, {std::to_string(code)}) + (words.empty() ? "" : " (" + Quote(words.front()) + ")");
}

// The new code of one code, or why it has none.
bool MapCode(WordCode &code, const EntryMapping &mapping, std::string_view kind, std::string *why) {
    if (code == 0)
        return true;
    const WordCode mapped = mapping(code);
    if (mapped > 0) {
        code = mapped;
        return true;
    }
    if (why != nullptr) {
        const std::string entry = static_cast<std::size_t>(code) < mapping.words.size()
                                      ? OldEntry(kind, code, mapping)
                                      : Format(kind, {std::to_string(code)});
        *why =
            mapped == EntryMapping::Ambiguous
                // TRANSLATORS: %s is an entry of the lists as they were, such as "verb entry 3 (ABRA)".
                ? Format(Tr("the words of the old %s now stand in different entries, so it stays"), {entry})
                // TRANSLATORS: %s is an entry of the lists as they were, such as "verb entry 3 (ABRA)".
                : Format(Tr("no entry holds a word of the old %s any more, so it stays"), {entry});
    }
    return false;
}

} // namespace

std::optional<CommandCodes> ListsMapping::map(const CommandCodes &before, std::string *why) const {
    CommandCodes codes = before;
    const std::string verb = Tr("verb entry %s");
    const std::string noun = Tr("noun entry %s");
    if (!MapCode(codes.VerbCode, verbs, verb, why) || !MapCode(codes.Noun1Code, nouns, noun, why) ||
        !MapCode(codes.Noun2Code, nouns, noun, why))
        return std::nullopt;
    return codes;
}

ListsMapping MapLists(const VocabularyLists &before, const VocabularyLists &after) {
    return {MapEntries(before.verbs, after.verbs), MapEntries(before.nouns, after.nouns)};
}

} // namespace kwirp
