// Writes the window's built-in vocabulary lists, as its form holds them, into a C++ source for the
// programs that cannot read a form themselves: the authors' studio in the browser has no XML reader of
// the toolkit, and plays a folder without lists of its own against these, as the window does.
#include "formvocabulary.h"

#include <cstdio>
#include <string>

namespace {

// Any bytes as a C++ string literal.
std::string Literal(const std::string &bytes) {
    std::string out = "std::string(\"";
    for (const char c : bytes) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
        out += escaped;
    }
    return out + "\", " + std::to_string(bytes.size()) + ")";
}

std::string Entries(const std::vector<kwirp::ListEntry> &entries) {
    std::string out = "{";
    for (const kwirp::ListEntry &entry : entries)
        out += "{" + Literal(entry.text) + ", " + std::to_string(entry.line) + ", " +
               (entry.unconvertible ? "true" : "false") + "},\n";
    return out + "}";
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    const kwirp::VocabularyLists lists = kwirp::BuiltInVocabulary();
    const std::string source =
        "// Generated at build time from the window's form; edit the form, not this file.\n"
        "#include \"builtinlists.h\"\n\nnamespace kwirp {\n\n"
        "VocabularyLists BuiltInLists() {\n    VocabularyLists lists;\n"
        "    lists.source = " +
        Literal(lists.source) + ";\n    lists.nounSource = " + Literal(lists.nounSource) +
        ";\n    lists.caption = " + Literal(lists.caption) + ";\n    lists.verbs = " + Entries(lists.verbs) +
        ";\n    lists.nouns = " + Entries(lists.nouns) + ";\n    return lists;\n}\n\n} // namespace kwirp\n";
    std::FILE *out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(source.data(), 1, source.size(), out) != source.size() ||
        std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
