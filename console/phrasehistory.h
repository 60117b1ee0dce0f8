// The phrases entered in this run, recalled with Up and Down in the phrase box. Nothing outlives the window.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kwirp {

class PhraseHistory {
public:
    // Remembers a phrase that was entered. Empty phrases are not kept, nor a repeat of the newest one.
    void add(const QString &phrase);

    // One phrase older than the one shown. `shown` is what the box holds, kept so that walking back down
    // past the newest phrase restores it. Nothing when there is no older phrase.
    std::optional<QString> older(const QString &shown);

    // One phrase newer, or the text the box held before the walk began. Nothing when not walking.
    std::optional<QString> newer();

private:
    QStringList m_phrases;
    qsizetype m_position = 0; // m_phrases.size() when not walking through the history
    QString m_draft;
};

} // namespace kwirp
