// The vocabulary the tools read: the window's own lists, out of its form, and the faults kwirp-check finds
// in a list.
#include "formvocabulary.h"
#include "toolerror.h"
#include "vocabularycheck.h"

#include "Unit1.h"

#include "testfiles.h"

#include <QTest>

using kwirp::test::bytes;

namespace {

// Keeps the order of the list, so a comparison also fails when two entries have changed places. An
// entry's place is its code.
QByteArrayList Entries(const std::vector<kwirp::ListEntry> &entries) {
    QByteArrayList texts;
    for (const kwirp::ListEntry &entry : entries)
        texts << bytes(entry.text);
    return texts;
}

// The same reduction for the line numbers, kept apart so that the text rows need not say where
// each entry stands.
QList<int> Lines(const std::vector<kwirp::ListEntry> &entries) {
    QList<int> lines;
    for (const kwirp::ListEntry &entry : entries)
        lines << entry.line;
    return lines;
}

// The size goes along with the pointer, so a NUL in the form would not cut it short. The name
// "f.ui" is the one the errors in unreadableForm_data begin with, and a ToolError passes through
// to the caller.
kwirp::VocabularyLists Read(const QByteArray &form) {
    return kwirp::ReadLayoutVocabulary({form.constData(), static_cast<std::size_t>(form.size())}, "f.ui");
}

// A form with the two lists, each entry written as given (markup allowed).
QByteArray Form(const QByteArrayList &verbs, const QByteArrayList &nouns) {
    // Both widgets are written even for an empty list, because a form without one of them is
    // refused. The entries are not escaped here: a row that wants a literal & or < in its word has
    // to write the reference itself.
    QByteArray form = "<ui>\n<widget class=\"QListWidget\" name=\"Verbos\">\n";
    for (const QByteArray &entry : verbs)
        form +=
            "<item><property name=\"text\"><string notr=\"true\">" + entry + "</string></property></item>\n";
    form += "</widget>\n<widget class=\"QListWidget\" name=\"Palavs\">\n";
    for (const QByteArray &entry : nouns)
        form +=
            "<item><property name=\"text\"><string notr=\"true\">" + entry + "</string></property></item>\n";
    return form + "</widget>\n</ui>\n";
}

} // namespace

class TestCheckVocabulary : public QObject {
    Q_OBJECT

  private slots:
    // The tools carry the window's form: what they read is what the window's lists hold.
    void builtInListsAreTheWindows() {
        TForm1 window;
        const kwirp::VocabularyLists lists = kwirp::BuiltInVocabulary();
        // The lists are compared whole and in order. An entry moved by one place would give every
        // later word another code, and so another response file.
        QCOMPARE(lists.verbEntries(), window.verbs());
        QCOMPARE(lists.nounEntries(), window.nouns());
        QCOMPARE(QString::fromStdString(lists.caption), window.windowTitle());
        QCOMPARE(lists.source, std::string("console/Unit1.ui"));
        // A line past the first shows that the built-in lists carry places in the form, so that a
        // finding in them can be looked up there.
        QVERIFY(lists.verbs.front().line > 1);
        QVERIFY(kwirp::CheckVocabulary(lists).empty());
    }

    void readForm_data() {
        QTest::addColumn<QByteArray>("form");
        QTest::addColumn<QByteArrayList>("verbs");
        QTest::addColumn<QByteArrayList>("nouns");

        QTest::newRow("plain") << Form({":PEGAR:PEGUE:", ":ABRIR:"}, {":MALA:"})
                               << QByteArrayList{":PEGAR:PEGUE:", ":ABRIR:"} << QByteArrayList{":MALA:"};
        // É is two bytes in this UTF-8 source and the single byte C9 in the entry. € becomes 80, a
        // place where Windows-1252 and Latin-1 differ. The colon after each hex escape also ends
        // it.
        QTest::newRow("UTF-8 letters become Windows-1252")
            << Form({":PEGAR:"}, {":CAFÉ:MAÇÃ:€:"}) << QByteArrayList{":PEGAR:"}
            << QByteArrayList{":CAF\xC9:MA\xC7\xC3:\x80:"};
        // The second entry mixes decimal and hexadecimal references with plain text: 67 is C, 41
        // hex is A, F stands as it is, and C9 hex is É, stored as one byte.
        QTest::newRow("references") << Form({"&lt;A&amp;B&gt; &quot;&apos;", "&#67;&#x41;F&#xC9;"}, {})
                                    << QByteArrayList{"<A&B> \"'", "CAF\xC9"} << QByteArrayList{};
        // Inside CDATA a < is text and not the start of a tag, so the entry comes out whole, and
        // the comment after it adds nothing.
        QTest::newRow("CDATA and comments") << Form({"<![CDATA[:A<B:]]><!-- not here -->"}, {})
                                            << QByteArrayList{":A<B:"} << QByteArrayList{};
        // Qt gives an item without a text an empty entry, which still takes its code.
        QTest::newRow("items without a text")
            << QByteArray(
                   "<ui><widget name=\"Verbos\"><item/><item><property name=\"toolTip\"><string>x</string>"
                   "</property></item><item><property name=\"text\"><string/></property></item></widget>"
                   "<widget name='Palavs'/></ui>")
            << QByteArrayList{"", "", ""} << QByteArrayList{};
        // The first text belongs to another widget. The second is a property of Verbos itself,
        // outside any item. Neither may become an entry, or the codes of the real ones would
        // shift.
        QTest::newRow("other texts of the form are no entries")
            << QByteArray(
                   "<?xml version=\"1.0\"?>\n<!DOCTYPE ui>\n<ui><widget name=\"Frase\"><property "
                   "name=\"text\">"
                   "<string>Frase</string></property></widget><widget name=\"Verbos\"><property "
                   "name=\"text\"><string>no</string></property></widget><widget name=\"Palavs\"/></ui>")
            << QByteArrayList{} << QByteArrayList{};
    }

    void readForm() {
        QFETCH(QByteArray, form);
        QFETCH(QByteArrayList, verbs);
        QFETCH(QByteArrayList, nouns);
        const kwirp::VocabularyLists lists = Read(form);
        QCOMPARE(Entries(lists.verbs), verbs);
        QCOMPARE(Entries(lists.nouns), nouns);
    }

    // Findings point at the line of the entry's text, where the author edits it.
    void entryLines() {
        const kwirp::VocabularyLists lists = Read(
            "<ui>\n<widget name=\"Verbos\">\n <item>\n  <property name=\"text\">\n   <string>:A:</string>\n"
            "  </property>\n </item>\n <item/>\n <!-- a\n comment -->\n <item><property name=\"text\">\n"
            "<string\n>:B:</string></property></item>\n</widget>\n<widget name=\"Palavs\"/></ui>");
        QCOMPARE(Lines(lists.verbs), (QList<int>{5, 8, 12}));
    }

    void unreadableForm_data() {
        QTest::addColumn<QByteArray>("form");
        QTest::addColumn<QByteArray>("error");

        // Both lists are there, though empty, so a row built on this fails for the fault it adds
        // and not for a missing list.
        const QByteArray lists = "<widget name=\"Verbos\"/><widget name=\"Palavs\"/>";
        // The line is that of the stray end tag, while the element named is the one still open
        // there.
        QTest::newRow("closed by another tag") << QByteArray("<ui>\n<widget name=\"Verbos\">\n</item>\n</ui>")
                                               << QByteArray("f.ui:3: this is not a form that can be read: "
                                                             "opening and ending tag mismatch in <widget>.");
        QTest::newRow("never closed")
            << "<ui>" + lists + "\n\n<item>"
            << QByteArray("f.ui:3: this is not a form that can be read: the text ends inside <item>.");
        // The open comment swallows </ui>, so the text ends with <ui> still open, and the message
        // names that element.
        QTest::newRow("comment never closed")
            << "<ui>" + lists + "<!-- </ui>"
            << QByteArray("f.ui:1: this is not a form that can be read: the text ends inside <ui>.");
        // XML itself knows only amp, lt, gt, quot and apos. Names from HTML need a declaration,
        // which a form does not have.
        QTest::newRow("HTML entity")
            << "<ui>" + lists + "<string>&nbsp;</string></ui>"
            << QByteArray(
                   "f.ui:1: this is not a form that can be read: entity 'nbsp' not declared in <string>.");
        // D800 lies among the surrogates, D800 to DFFF, which XML does not allow as characters
        // even when written as a reference.
        QTest::newRow("surrogate reference")
            << "<ui>" + lists + "<string>&#xD800;</string></ui>"
            << QByteArray(
                   "f.ui:1: this is not a form that can be read: invalid character reference in <string>.");
        // The error comes before the widget's start tag is complete, so the element named is still
        // <ui>.
        QTest::newRow("unquoted attribute")
            << QByteArray("<ui><widget name=Verbos/></ui>")
            << QByteArray("f.ui:1: this is not a form that can be read: expected ''' or '\"', but got "
                          "'[a-zA-Z]' in <ui>.");
        // This text is well-formed, so the fault has no line: the message gives the file name
        // alone and the widget it looked for.
        QTest::newRow("no noun list")
            << QByteArray("<ui><widget name=\"Verbos\"/></ui>")
            << QByteArray("f.ui has no noun list: no widget in it is named Palavs.");
    }

    void unreadableForm() {
        QFETCH(QByteArray, form);
        QFETCH(QByteArray, error);
        try {
            Read(form);
            // Reached only when Read returns. An exception of another type passes the catch below,
            // so it cannot be taken for the expected refusal.
            QFAIL("the form was read");
        } catch (const kwirp::ToolError &thrown) {
            QCOMPARE(QByteArray(thrown.what()), error);
        }
    }

    // The broken fixture shows each fault once; these are lists that must pass as they are.
    void soundLists_data() {
        QTest::addColumn<QByteArray>("form");
        QTest::newRow("shipped") << Form({":PEGAR:PEGUE:"}, {":MALA:"});
        // The two spellings differ as bytes and so are two words, but they stand in one entry and
        // share its code.
        QTest::newRow("accented and plain spelling as synonyms")
            << Form({":PEGAR:"}, {":CAFÉ:CAFE:", ":CHÁ:"});
        // Both copies lead to the same code, so nothing is ambiguous.
        QTest::newRow("a word twice in one entry") << Form({":PEGAR:PEGAR:"}, {":MALA:"});
        // The colons on both sides of a word set :PEG: apart from :PEGAR:, though the one begins
        // the other.
        QTest::newRow("words that share a beginning")
            << Form({":PEG:", ":PEGAR:", ":PEGUE:"}, {":MAL:", ":MALA:"});
        // Verbs and nouns are two lists with codes of their own, so a word in both is no clash.
        QTest::newRow("the same word as verb and noun") << Form({":ABRIR:"}, {":ABRIR:"});
    }

    void soundLists() {
        QFETCH(QByteArray, form);
        const std::vector<kwirp::Finding> findings = kwirp::CheckVocabulary(Read(form));
        // front() of an empty vector is undefined, so the message needs the same condition as the
        // check. On failure it shows the first finding.
        QVERIFY2(findings.empty(), findings.empty() ? "" : kwirp::FormatFinding(findings.front()).c_str());
    }
};

// TForm1 is a widget and needs a QApplication, which this macro makes. The two other tests get by
// with the main that has no GUI.
QTEST_MAIN(TestCheckVocabulary)
#include "tst_checkvocabulary.moc"
