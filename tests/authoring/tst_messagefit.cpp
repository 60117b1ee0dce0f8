// The authors' library measures a msg text as the window's message line, Mensag, shows it: the same font
// file, the same width for every text to a 64th of a pixel, the same line breaks and the same number of lines
// shown, compared with the real window's label and its toolkit's own layout.
#include "Unit1.h"
#include "cp1252.h"
#include "messagefit.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QRandomGenerator>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <QtEndian>

namespace {

struct Line {
    QString text;
    int width; // in 64ths of a pixel
    friend bool operator==(const Line &, const Line &) = default;
};

// The lines as the toolkit lays Mensag's text out: its font, its width, its word wrapping.
QList<Line> WindowLines(const QLabel &label, const QString &text) {
    QTextLayout layout(text, label.font());
    QTextOption option(label.alignment());
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<Line> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
        // The width up to the line's last letter, where it ends in blanks too: there Qt 6.8's natural width
        // is a pixel more than Qt 6.4's, with the line broken at the same place.
        int end = line.textStart() + line.textLength();
        while (end > line.textStart() && text.at(end - 1) == u' ')
            --end;
        const qreal width = end == line.textStart() + line.textLength()
                                ? line.naturalTextWidth()
                                : line.cursorToX(end) - line.cursorToX(line.textStart());
        lines.append({text.mid(line.textStart(), line.textLength()), qRound(width * 64)});
    }
    layout.endLayout();
    return lines;
}

QList<Line> LibraryLines(const std::string &text, const kwirp::MessageLayout &layout) {
    QList<Line> lines;
    for (const kwirp::MessageTextLine &line : layout.lines)
        lines.append({kwirp::FromCp1252(std::string_view(text).substr(line.start, line.length)), line.width});
    return lines;
}

// How many lines the label shows whole, from the height it asks for its text at its width.
int ShownLines(const QLabel &label, int lines) {
    const QFontMetricsF metrics(label.font());
    int top = 0;
    int shown = 0;
    for (int i = 0; i < lines && top + metrics.ascent() + metrics.descent() <= label.height(); ++i) {
        ++shown;
        top = qCeil(top + metrics.ascent() + metrics.descent() + metrics.leading());
    }
    return shown;
}

QString Describe(const QList<Line> &lines) {
    QStringList shown;
    for (const Line &line : lines)
        shown << QStringLiteral("[%1] %2").arg(line.text).arg(line.width / 64.0);
    return shown.join(QStringLiteral("\n"));
}

// Words an author writes, with what gives line breaking and kerning its edge cases: accents, hyphens, dashes,
// brackets, quotes, numbers with commas, currency, no-break spaces, soft hyphens, and a word longer
// than the line.
const QStringList Words{
    QStringLiteral("Você"),
    QStringLiteral("pegou"),
    QStringLiteral("a"),
    QStringLiteral("mala."),
    QStringLiteral("Ela"),
    QStringLiteral("é"),
    QStringLiteral("pesada,"),
    QStringLiteral("AVÔ"),
    QStringLiteral("Tây"),
    QStringLiteral("guarda-chuva"),
    QStringLiteral("PEGUE-A"),
    QStringLiteral("(olhe)"),
    QStringLiteral("\"ABRA-ME\""),
    QStringLiteral("«sim»"),
    QStringLiteral("3,5"),
    QStringLiteral("R$ 10,00"),
    QStringLiteral("50%"),
    QStringLiteral("e/ou"),
    QStringLiteral("fim..."),
    QStringLiteral("—"),
    QStringLiteral("–"),
    QStringLiteral("não!"),
    QStringLiteral("quê?"),
    QStringLiteral("¿qué?"),
    QStringLiteral("Sr.\u00A0Hermógenes"),
    QStringLiteral("trans\u00ADparente"),
    QStringLiteral("FÓSFORO"),
    QStringLiteral("baú"),
    QStringLiteral("ç"),
    QStringLiteral("Wally"),
    QStringLiteral("LT"),
    QStringLiteral("f'"),
    QStringLiteral("pneumoultramicroscopicossilicovulcanoconiótico-e-mais-um-bocado-de-letras"),
    QStringLiteral("…"),
    QStringLiteral("[x]"),
    QStringLiteral("{y}"),
    QStringLiteral("100€"),
    QStringLiteral("±1"),
    QStringLiteral("°C"),
};

const QString JustFits = QStringLiteral(
    "Você abre a porta do porão e desce a escada úmida. Lá embaixo, à luz fraca da lanterna, vê um "
    "baú de madeira escura com uma fechadura de ferro e um bilhete: NÃO ABRA Cuidado! Ouça. Espere.");

} // namespace

class TestMessageFit : public QObject {
    Q_OBJECT

    TForm1 *m_form = nullptr;

  private slots:
    void initTestCase() {
        m_form = new TForm1;
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QCOMPARE(m_form->Mensag->geometry(), QRect(5, 44, kwirp::MessageLineWidth, kwirp::MessageLineHeight));
        QCOMPARE(m_form->Mensag->contentsRect().width(), kwirp::MessageLineWidth);
    }
    void cleanupTestCase() { delete m_form; }

    // The measures were made from the font file the window draws Mensag with, at its size.
    void theWindowsFont() {
        const QRawFont font = QRawFont::fromFont(m_form->Mensag->font());
        const QByteArray head = font.fontTable("head");
        QVERIFY(head.size() >= 12);
        const kwirp::MessageFont measured = kwirp::MeasuredFont();
        QVERIFY2(qFromBigEndian<quint32>(head.constData() + 8) == measured.checksum,
                 qPrintable(QStringLiteral("the window draws Mensag in %1, but the library measures %2 (%3)")
                                .arg(font.familyName(), QString::fromUtf8(measured.file),
                                     QString::fromUtf8(measured.version))));
        QCOMPARE(font.pixelSize(), measured.pixelSize);
        QVERIFY(m_form->Mensag->font().bold());
    }

    // Every character of the code page beside every other: the same width to a 64th of a pixel, kerning
    // included.
    void everyPairHasTheWindowsWidth() {
        const QFontMetricsF metrics(m_form->Mensag->font());
        QList<char> bytes;
        for (int b = 0x20; b < 0x100; ++b) {
            if (b != 0x7F && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D && b != 0xAD)
                bytes << static_cast<char>(b);
        }
        int compared = 0;
        for (const char left : bytes) {
            for (const char right : bytes) {
                const std::string pair{left, right};
                const int window = qRound(metrics.horizontalAdvance(kwirp::FromCp1252(pair)) * 64);
                if (kwirp::MessageTextWidth(pair) != window)
                    QFAIL(qPrintable(QStringLiteral("%1: the window %2, the library %3")
                                         .arg(kwirp::FromCp1252(pair))
                                         .arg(window)
                                         .arg(kwirp::MessageTextWidth(pair))));
                ++compared;
            }
        }
        QVERIFY(compared > 40000);
    }

    // Texts at the edges of the message line, each shown in the window's Mensag: the same lines, the same
    // widths, the same number of lines shown whole, and the same answer to whether it fits.
    void edges_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("fits");
        // Three lines; the last one, "um bilhete: NÃO ABRA Cuidado! Ouça. Espere.", 355.69 px wide.
        QTest::newRow("just fits") << JustFits << 3 << true;
        // One letter more, and "Esperem." goes to a fourth line, which the message line cuts.
        QTest::newRow("just does not fit") << JustFits.chopped(1) + QStringLiteral("m.") << 4 << false;
        // A first line 355.94 px wide.
        QTest::newRow("a line 0.06 px short of the edge")
            << QStringLiteral("Você pegou a mala. Ela é pesada, de couro, e está trancada. Alguém deixou um "
                              "bilhete preso à alça: ABRA-ME SE PUDER, disse o velho Hermógenes à filha.")
            << 3 << true;
        QTest::newRow("a hyphen breaks a long word")
            << QStringLiteral("O nome dele era PNEUMOULTRAMICROSCOPICOSSILICOVULCANOCONIÓTICO-DA-SILVA.") << 3
            << true;
        QTest::newRow("a word wider than the line")
            << QStringLiteral("O nome dele era PNEUMOULTRAMICROSCOPICOSSILICOVULCANOCONIÓTICODASILVA.") << 2
            << false;
        QTest::newRow("empty") << QString() << 0 << true;
    }
    void edges() {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(bool, fits);
        compare(text, lines, fits);
    }

    // Thousands of texts of an author's words, of every length around the message line's three lines.
    void manyTexts() {
        QRandomGenerator random(18);
        for (int i = 0; i < 3000; ++i) {
            QString text;
            const int length = 40 + random.bounded(420);
            while (text.size() < length) {
                if (!text.isEmpty())
                    text += random.bounded(12) == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
                text += Words.at(random.bounded(Words.size()));
            }
            compare(text, -1, std::nullopt);
            if (QTest::currentTestFailed())
                return;
        }
    }

  private:
    void compare(const QString &text, int lines, std::optional<bool> fits) {
        const std::string bytes = kwirp::ToCp1252(text);
        const std::optional<kwirp::MessageLayout> measured = kwirp::LayOutMessage(bytes);
        QVERIFY(measured);
        QLabel *label = m_form->Mensag;
        m_form->setMessage(bytes);
        QCOMPARE(label->text(), text);
        const QList<Line> window = text.isEmpty() ? QList<Line>() : WindowLines(*label, text);
        const QList<Line> library = LibraryLines(bytes, *measured);
        QVERIFY2(library == window, qPrintable(QStringLiteral("the window:\n%1\nthe library:\n%2")
                                                   .arg(Describe(window), Describe(library))));
        // The label's own measure of its text gives as many lines.
        if (!text.isEmpty()) {
            const QFontMetricsF metrics(label->font());
            const int height = label->heightForWidth(kwirp::MessageLineWidth);
            QVERIFY2(
                height == qCeil(13.0 * double(window.size() - 1) + metrics.ascent() + metrics.descent()),
                qPrintable(
                    QStringLiteral("the label is %1 pixels high for\n%2").arg(height).arg(Describe(window))));
        }
        QCOMPARE(measured->shownLines, ShownLines(*label, int(window.size())));
        if (lines >= 0)
            QCOMPARE(int(window.size()), lines);
        if (fits)
            QCOMPARE(kwirp::MessageFits(*measured), *fits);
    }
};

QTEST_MAIN(TestMessageFit)
#include "tst_messagefit.moc"
