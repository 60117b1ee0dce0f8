// A walkthrough (phrases one a line) played as kwirp-play plays it, and its transcript held against the one
// the author approved, entry by entry, so that each phrase whose answer changed can be named.
#pragma once

#include "vocabularylists.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

// Phrases one a line, as kwirp-play reads them, fed a piece at a time: a line ends at LF, a CR before the LF
// is no part of it, the last line needs no LF, and a UTF-8 byte order mark opening the first line is no part
// of its phrase (editors on Windows begin UTF-8 files with one).
class PhraseLines {
  public:
    void add(std::string_view bytes);
    // No more bytes come: what is left is the last line.
    void end() { m_ended = true; }
    bool ended() const { return m_ended; }
    // The next line's phrase, or false while no further line is whole.
    bool next(std::string &phrase);
    // The number of the line `next` gave last, from 1.
    long number() const { return m_number; }

  private:
    std::string m_buffer;
    std::size_t m_start = 0;
    long m_number = 0;
    bool m_ended = false;
};

// What kwirp-play says of a line that is not UTF-8, without its name.
std::string NotUtf8Line(long number);

// One Enter in a transcript: the phrase on its ">" line and the lines that answer it.
struct TranscriptEntry {
    std::string phrase; // as the ">" line shows it, without "> "
    std::string
        answer;    // the lines after it, each with its LF (the last may lack one), as the transcript has them
    long line = 0; // the walkthrough's line it was typed on; 0 in a transcript read from a file
};

// A transcript cut into its entries; `whole` is false where it holds text before its first phrase, which
// no transcript does.
struct Transcript {
    std::vector<TranscriptEntry> entries;
    bool whole = true;
};
Transcript SplitTranscript(std::string_view transcript);

// The walkthrough's phrases played on `vocabulary` and the response files of the working directory, from a
// new game, as kwirp-play plays its standard input: the transcript it prints, cut into entries, and what
// it says on standard error of each line that is not UTF-8.
struct WalkthroughPlay {
    std::string transcript;
    std::vector<TranscriptEntry> entries;
    std::vector<std::string> warnings;
};
WalkthroughPlay PlayWalkthrough(std::string_view phrases, const VocabularyLists &vocabulary);

// A place where the new transcript and the approved one differ, as diff would show it, put as phrases.
struct AnswerChange {
    enum class Kind {
        Changed, // the same phrase, another answer
        Other,   // the approved transcript has another phrase here: the walkthrough changed
        Added,   // a phrase past the approved transcript's end
        Removed, // an approved phrase past the walkthrough's end
    };
    Kind kind = Kind::Changed;
    long line = 0;              // the walkthrough's line; 0 for a phrase removed
    std::string phrase;         // the walkthrough's phrase; the approved one for a phrase removed
    std::string approvedPhrase; // Other only
    std::string approved;       // the approved answer; empty for a phrase added
    std::string now;            // the new answer; empty for a phrase removed
};

struct TranscriptComparison {
    std::vector<AnswerChange> changes;
    // False when the approved transcript is no transcript of this walkthrough at all: text before its first
    // phrase, or no phrase where the walkthrough has the same one.
    bool follows = true;
};
TranscriptComparison CompareTranscripts(const std::vector<TranscriptEntry> &now, std::string_view approved);

// "3 phrases, 1 answer changed.", in the user's language; "3 phrases." where there is no approved transcript
// to hold the replay against.
std::string ReplaySummary(std::size_t phrases, std::optional<std::size_t> changed);

} // namespace kwirp
