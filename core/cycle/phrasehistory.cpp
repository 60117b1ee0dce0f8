/*
 * Keeps entered phrases oldest first and moves one position through them, parking the box's own
 * text in a draft while the walk lasts.
 */
#include "phrasehistory.h"

namespace kwirp {

void PhraseHistory::add(std::u32string_view phrase) {
    if (!phrase.empty() && (m_phrases.empty() || m_phrases.back() != phrase))
        m_phrases.emplace_back(phrase);
    m_position = m_phrases.size();
    m_draft.clear();
}

std::optional<std::u32string> PhraseHistory::older(std::u32string_view shown) {
    if (m_position == 0)
        return std::nullopt;
    // Saved only on the first step up, since later steps start from a recalled phrase.
    if (m_position == m_phrases.size())
        m_draft = shown;
    return m_phrases[--m_position];
}

std::optional<std::u32string> PhraseHistory::newer() {
    if (m_position == m_phrases.size())
        return std::nullopt;
    ++m_position;
    return m_position == m_phrases.size() ? m_draft : m_phrases[m_position];
}

} // namespace kwirp
