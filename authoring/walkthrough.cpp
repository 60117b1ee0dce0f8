/*
 * Plays a walkthrough into a transcript and compares it with an approved one. PhraseLines cuts the
 * bytes into phrases, a single PlaySession answers them in order, and SplitTranscript cuts the
 * output into entries. The approved text goes through the same SplitTranscript, so both sides are
 * cut by one rule, and the entries are then paired purely by position.
 */
#include "walkthrough.h"

#include "finding.h"
#include "playsession.h"
#include "textencoding.h"
#include "translation.h"

#include <algorithm>

namespace kwirp {

void PhraseLines::add(std::string_view bytes) {
    // Lines already given are dropped here rather than in next(), so the buffer is shifted once
    // per piece, not once per line.
    m_buffer.erase(0, m_start);
    m_start = 0;
    m_buffer.append(bytes);
}

bool PhraseLines::next(std::string &phrase) {
    std::size_t end = m_buffer.find('\n', m_start);
    // When no LF is found this wraps to 0, but the branch below then replaces it.
    std::size_t after = end + 1;
    if (end == std::string::npos) {
        // An unfinished line waits until end() is called, since its rest may still come. Text that
        // ends in LF leaves nothing over, so "A\n" gives one phrase, not a second empty one.
        if (!m_ended || m_start == m_buffer.size())
            return false;
        end = after = m_buffer.size();
    }
    phrase.assign(m_buffer, m_start, end - m_start);
    // Only one CR goes; any other stays in the phrase.
    if (!phrase.empty() && phrase.back() == '\r')
        phrase.pop_back();
    m_start = after;
    if (++m_number == 1 && phrase.starts_with(Utf8ByteOrderMark))
        phrase.erase(0, Utf8ByteOrderMark.size());
    return true;
}

std::string NotUtf8Line(long number) {
    return Format(
        Tr("line %s is not UTF-8; each byte that does not belong to a UTF-8 character was read as '?'."),
        {std::to_string(number)});
}

Transcript SplitTranscript(std::string_view transcript) {
    Transcript split;
    std::size_t start = 0;
    while (start < transcript.size()) {
        const std::size_t end = transcript.find('\n', start);
        const std::size_t after = end == std::string_view::npos ? transcript.size() : end + 1;
        const std::string_view line = transcript.substr(start, after - start);
        // The LF is cut off only for recognising a phrase; `line` keeps it for the answer.
        const std::string_view text = line.substr(0, line.find('\n'));
        start = after;
        // A bare ">" is an empty phrase. Its length of 1 is why the cut is limited by the size:
        // substr(2) would throw on it.
        if (text == ">" || text.starts_with("> ")) {
            split.entries.push_back({std::string(text.substr(std::min<std::size_t>(2, text.size()))), {}, 0});
            continue;
        }
        if (split.entries.empty()) {
            split.whole = false;
            continue;
        }
        split.entries.back().answer += line;
    }
    return split;
}

WalkthroughPlay PlayWalkthrough(std::string_view phrases, const VocabularyLists &vocabulary) {
    WalkthroughPlay play;
    PlaySession session(vocabulary, PlayOptions{});
    PhraseLines lines;
    lines.add(phrases);
    // Must come before the loop, or a last line without LF would never be played.
    lines.end();
    std::string phrase;
    while (lines.next(phrase)) {
        bool valid = true;
        const std::string transcript = session.playLine(phrase, &valid);
        if (!valid)
            play.warnings.push_back(NotUtf8Line(lines.number()));
        // A CR inside the line is Enter too: one line, several entries.
        for (TranscriptEntry &entry : SplitTranscript(transcript).entries) {
            // SplitTranscript leaves the line at 0; all entries from one input line get the same
            // number.
            entry.line = lines.number();
            play.entries.push_back(std::move(entry));
        }
        play.transcript += transcript;
    }
    return play;
}

TranscriptComparison CompareTranscripts(const std::vector<TranscriptEntry> &now, std::string_view approved) {
    const Transcript before = SplitTranscript(approved);
    const std::vector<TranscriptEntry> &old = before.entries;
    TranscriptComparison comparison;
    bool samePhrase = false;
    // Nothing is realigned after a difference: approved A, B against new A, X, B gives Other for X
    // against B, then Added for B.
    for (std::size_t at = 0; at < std::max(now.size(), old.size()); ++at) {
        AnswerChange change;
        if (at >= old.size()) {
            change = {AnswerChange::Kind::Added, now[at].line, now[at].phrase, {}, {}, now[at].answer};
        } else if (at >= now.size()) {
            change = {AnswerChange::Kind::Removed, 0, old[at].phrase, {}, old[at].answer, {}};
        } else if (now[at].phrase != old[at].phrase) {
            change = {AnswerChange::Kind::Other,
                      now[at].line,
                      now[at].phrase,
                      old[at].phrase,
                      old[at].answer,
                      now[at].answer};
        } else {
            // Set before the answers are compared, so a phrase whose answer changed still shows
            // that the transcripts belong together.
            samePhrase = true;
            if (now[at].answer == old[at].answer)
                continue;
            change = {AnswerChange::Kind::Changed,
                      now[at].line,
                      now[at].phrase,
                      {},
                      old[at].answer,
                      now[at].answer};
        }
        comparison.changes.push_back(std::move(change));
    }
    // If either side has no entries, no phrase could have matched, so only `whole` decides.
    comparison.follows = before.whole && (samePhrase || now.empty() || old.empty());
    return comparison;
}

std::string ReplaySummary(std::size_t phrases, std::optional<std::size_t> changed) {
    const std::string played = phrases == 0 ? Tr("No phrase") : Plural(phrases, "%s phrase", "%s phrases");
    // No value means nothing was compared, which differs from 0: no phrases give "No phrase."
    // without a value and "No phrase, no answer changed." with 0.
    if (!changed)
        return played + ".";
    const std::string answers =
        *changed == 0 ? Tr("no answer changed") : Plural(*changed, "%s answer changed", "%s answers changed");
    return Format(Tr("%s, %s"), {played, answers}) + ".";
}

} // namespace kwirp
