// The phrases entered in this run, recalled with Up and Down in the phrase box. Nothing outlives the window.
// Phrases are kept as the box held them, one Unicode code point an element: a character that Windows-1252
// lacks comes back as it was typed, not as the '?' the command read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

class PhraseHistory {
  public:
    // Remembers a phrase that was entered. Empty phrases are not kept, nor a repeat of the newest one.
    void add(std::u32string_view phrase);

    // One phrase older than the one shown. `shown` is what the box holds, kept so that walking back down
    // past the newest phrase restores it. Nothing when there is no older phrase.
    std::optional<std::u32string> older(std::u32string_view shown);

    // One phrase newer, or the text the box held before the walk began. Nothing when not walking.
    std::optional<std::u32string> newer();

  private:
    std::vector<std::u32string> m_phrases;
    std::size_t m_position = 0; // m_phrases.size() when not walking through the history
    std::u32string m_draft;
};

} // namespace kwirp
