/*
 * Walks a position through the entered phrases, where the slot past the newest stands for the
 * unsent draft.
 */
#include "phrasehistory.h"

namespace kwirp {

void PhraseHistory::add(const QString &phrase) {
    if (!phrase.isEmpty() && (m_phrases.isEmpty() || m_phrases.constLast() != phrase))
        m_phrases.append(phrase);
    m_position = m_phrases.size();
    m_draft.clear();
}

std::optional<QString> PhraseHistory::older(const QString &shown) {
    if (m_position == 0)
        return std::nullopt;
    if (m_position == m_phrases.size())
        m_draft = shown;
    return m_phrases.at(--m_position);
}

std::optional<QString> PhraseHistory::newer() {
    if (m_position == m_phrases.size())
        return std::nullopt;
    ++m_position;
    // With two phrases, stepping from position 1 gives 2, the list's size, so the draft comes
    // back.
    return m_position == m_phrases.size() ? m_draft : m_phrases.at(m_position);
}

} // namespace kwirp
