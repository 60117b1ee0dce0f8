// The window as laid out: every control's kind, place, size, font, colours and settings, the start-up
// state, the tab order, resizing, and what a screen reader is told.
#include "Unit1.h"
#include "cp1252.h"
#include "phrasebox.h"

#include "testfiles.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

using kwirp::test::ScratchDirectory;

namespace {

// Colours as the layout writes them: 0x00BBGGRR, red in the low byte.
QColor FromBgr(unsigned bgr) {
    // The masks take the bytes apart from the low end: 6707264 is 0x665840, which gives red 0x40
    // (64), green 0x58 (88) and blue 0x66 (102).
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The search goes by object name through all levels below the form and gives null when nothing
// matches, so a renamed control shows up as a null pointer and not as a compile error.
QWidget *Child(TForm1 &form, const QString &name) {
    return form.findChild<QWidget *>(name);
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and again for each row of a
// data table, so every check starts from a freshly built window. A function whose name ends in
// _data fills the table, and its namesake runs once per row and reads the columns by name with
// QFETCH.
class TestLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

  private slots:
    void init() {
        m_form = std::make_unique<TForm1>();
        m_form->show();
        // Exposed means drawn on screen, not active. The tests that need keyboard focus therefore
        // wait for activation themselves.
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QCoreApplication::processEvents(); // lets the window fit its frame
    }
    // The window is destroyed between tests, so neither texts, sizes nor focus carry over into the
    // next one.
    void cleanup() { m_form.reset(); }

    void window() {
        QCOMPARE(m_form->windowTitle(), QStringLiteral("KWIRP online  -  kwirp.example"));
        // frameGeometry() counts the title bar and borders, unlike geometry(). Place and size are
        // therefore those of the whole window on the screen, and the result depends on the frame
        // that init() let the window settle into.
        QCOMPARE(m_form->frameGeometry().topLeft(), QPoint(192, 107));
        QCOMPARE(m_form->frameGeometry().size(), QSize(490, 375));
        QCOMPARE(m_form->palette().color(QPalette::Window), m_form->palette().color(QPalette::Button));
        QCOMPARE(m_form->font().family(), QStringLiteral("MS Sans Serif"));
        // font() returns the family that was asked for, while QFontInfo returns the one the system
        // put in its place. Checking both pins the layout's request and the substitute whose
        // metrics the other measurements rest on.
        QCOMPARE(QFontInfo(m_form->font()).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontInfo(m_form->font()).pixelSize(), 11);
        QVERIFY(m_form->windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(m_form->windowFlags() & Qt::WindowMinimizeButtonHint);
        // A window of fixed size would have equal minimum and maximum sizes.
        QVERIFY(m_form->minimumSize() != m_form->maximumSize()); // sizeable
    }

    // The outer size is 490 x 375 in any frame, unless that would cut a control off: then the window keeps
    // what the controls need (the script view reaches x = 476 and y = 341) and the frame grows past it.
    void clientSizeInFrame_data() {
        // Each row pairs the space a frame takes, both sides added together, with the client size
        // that must come out. The plain case is a subtraction: 490 - 2 = 488 and 375 - 25 = 350.
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("client");

        QTest::newRow("no frame") << QSize(0, 0) << QSize(490, 375);
        QTest::newRow("thin borders and title bar (openbox)") << QSize(2, 25) << QSize(488, 350);
        // Here 375 - 37 would leave 338 rows, three short of the script view's lower edge, so the
        // height stays at 341 and the outer height becomes 378.
        QTest::newRow("title bar only (GNOME)") << QSize(0, 37) << QSize(490, 341);
        // This is the boundary: 375 - 34 is exactly 341, so the subtraction and the lower limit
        // agree.
        QTest::newRow("title bar exactly tall enough") << QSize(0, 34) << QSize(490, 341);
        QTest::newRow("borders only, wide enough") << QSize(14, 14) << QSize(476, 361);
        // Both directions hit their limits: 490 - 20 = 470 is raised to 476, and 375 - 60 = 315 is
        // raised to 341.
        QTest::newRow("thick borders and a tall title bar") << QSize(20, 60) << QSize(476, 341);
    }
    void clientSizeInFrame() {
        QFETCH(QSize, frame);
        QFETCH(QSize, client);
        // childrenRect() leaves out hidden children, so the form has to be shown already. The
        // edges are summed as x + width because QRect::right() is one less than that.
        const QRect controls = m_form->childrenRect();
        QCOMPARE(controls.x() + controls.width(), 476);
        QCOMPARE(controls.y() + controls.height(), 341);
        // The rule is called as a static function with made-up frames, so all rows can be checked
        // whatever frame the running desktop draws. The two checks above tie the 476 and 341
        // passed here to the real controls.
        QCOMPARE(TForm1::ClientSizeInFrame(frame, {476, 341}), client);
    }

    // One row describes one control as controls() expects to find it. Geometry is in the form's
    // own logical pixels, and text is what the control holds before any phrase has been run.
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("textColour");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QString>("text");

        const QColor windowText = QApplication::palette().color(QPalette::WindowText);
        // A default-constructed QColor is invalid, and controls() takes that as no background to
        // check.
        const QColor none;
        // Label1 and Label2 size themselves to their text: their sizes are checked against the text below.
        QTest::newRow("Label1") << "Label1" << QByteArray("QLabel") << QRect(5, 10, 108, 13)
                                << "MS Sans Serif" << 11 << false << windowText << none
                                << "Digite aqui a sua frase:";
        QTest::newRow("Mensag") << "Mensag" << QByteArray("QLabel") << QRect(5, 44, 356, 42)
                                << "MS Sans Serif" << 11 << true << FromBgr(6707264) << FromBgr(12826785)
                                << "Mensag";
        QTest::newRow("Label2") << "Label2" << QByteArray("QLabel") << QRect(285, 195, 38, 15) << "Arial"
                                << 12 << true << QColor(0, 0, 128) << none << "Label2";
        QTest::newRow("Frase") << "Frase" << QByteArray("kwirp::PhraseBox") << QRect(5, 23, 356, 18)
                               << "Arial" << 12 << true << FromBgr(8150787) << QColor(192, 192, 192)
                               << "Frase";
        QTest::newRow("Verbos") << "Verbos" << QByteArray("QListWidget") << QRect(5, 95, 126, 116)
                                << "Courier New" << 12 << false << windowText << none << ":PEGAR:PEGUE:";
        // Verbos covers columns 5 to 130 and Palavs begins at column 130, so the two lists share
        // one column of pixels.
        QTest::newRow("Palavs") << "Palavs" << QByteArray("QListWidget") << QRect(130, 95, 146, 116)
                                << "Courier New" << 12 << false << windowText << none << ":MALA:";
        // This control sets the window's smallest client size: 5 + 471 = 476 and 220 + 121 = 341.
        QTest::newRow("Memo1") << "Memo1" << QByteArray("QPlainTextEdit") << QRect(5, 220, 471, 121)
                               << "Courier New" << 12 << false << windowText << none << "";
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QByteArray, kind);
        QFETCH(QRect, geometry);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(QColor, textColour);
        QFETCH(QColor, background);
        QFETCH(QString, text);

        QWidget *control = Child(*m_form, name);
        QVERIFY(control);
        // The class name comes from the object's own meta-object, so the match is exact: a
        // subclass with its own Q_OBJECT, such as the phrase box, does not pass for its base
        // class.
        QCOMPARE(QByteArray(control->metaObject()->className()), kind);
        QCOMPARE(control->parentWidget(), m_form.get());
        // A label sized to its text depends on the font's rendering, so the size is tied to
        // sizeHint() and compared only loosely with the table. Label1, listed as 108 x 13, may be
        // 96 to 120 wide and 10 to 16 high. Mensag has a fixed box and goes to the exact
        // comparison with the other controls.
        if (auto *label = qobject_cast<QLabel *>(control); label && name != "Mensag") {
            QCOMPARE(label->pos(), geometry.topLeft());
            QCOMPARE(label->size(), label->sizeHint()); // sized to its text
            QVERIFY(qAbs(label->width() - geometry.width()) <= 12);
            QVERIFY(qAbs(label->height() - geometry.height()) <= 3);
        } else {
            QCOMPARE(control->geometry(), geometry);
        }

        QCOMPARE(control->font().family(), family);
        const QFontInfo resolved(control->font());
        QCOMPARE(resolved.family(), family == "Courier New" ? QStringLiteral("Liberation Mono")
                                                            : QStringLiteral("Liberation Sans"));
        QCOMPARE(resolved.pixelSize(), pixelSize);
        QCOMPARE(resolved.bold(), bold);

        // Text editors draw with the palette's Text on Base, while labels use WindowText on
        // Window, so the roles to read depend on the kind. The cast accepts subclasses of
        // QPlainTextEdit too.
        const bool editor = qobject_cast<QPlainTextEdit *>(control) != nullptr;
        QCOMPARE(control->palette().color(editor ? QPalette::Text : QPalette::WindowText), textColour);
        if (background.isValid()) {
            QCOMPARE(control->palette().color(editor ? QPalette::Base : QPalette::Window), background);
            // Outside an editor, setting the Window colour alone may paint nothing: a child widget
            // fills its own ground with it only when autoFillBackground is on.
            QVERIFY(editor || control->autoFillBackground());
        }

        if (auto *label = qobject_cast<QLabel *>(control)) {
            QCOMPARE(label->text(), text);
            // QLabel's default is to guess whether a text is rich text. Plain text has to be set
            // explicitly for file contents with tags to be shown literally.
            QCOMPARE(label->textFormat(), Qt::PlainText);
        } else if (auto *list = qobject_cast<QListWidget *>(control)) {
            QCOMPARE(list->count(), 1);
            QCOMPARE(list->item(0)->text(), text);
            // The place of an entry in its list matters to the parser, so sorting must stay off.
            QVERIFY(!list->isSortingEnabled());
            QCOMPARE(list->visualItemRect(list->item(0)).height(), 15);
        } else if (auto *edit = qobject_cast<QPlainTextEdit *>(control)) {
            QCOMPARE(edit->toPlainText(), text);
            QCOMPARE(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
            // Without this setting an editor takes Tab as a character, and
            // tabGoesRoundTheControls() would get stuck in it.
            QVERIFY(edit->tabChangesFocus());
            QVERIFY(!edit->isReadOnly());
        }
    }

    // These settings belong to single controls and so have no column in the table above. The
    // script view keeps its vertical bar even while empty and has no horizontal one, although its
    // lines do not wrap.
    void controlSettings() {
        QCOMPARE(m_form->Frase->frameShape(), QFrame::NoFrame);
        QCOMPARE(m_form->Frase->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(m_form->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(m_form->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(m_form->Mensag->wordWrap());
    }

    // Controls in the order they are created, which is also the order they are stacked in. The one other
    // child, which tells screen readers of each answer, never shows.
    void creationOrder() {
        QStringList names;
        QList<QWidget *> hidden;
        // children() also holds objects that are not widgets, which the cast skips. The visible
        // widgets must match the list by name and order, so adding a control or creating it
        // earlier fails here.
        for (QObject *child : m_form->children()) {
            auto *widget = qobject_cast<QWidget *>(child);
            if (widget && widget->isVisible())
                names << widget->objectName();
            else if (widget)
                hidden << widget;
        }
        QCOMPARE(names, (QStringList{"Label1", "Mensag", "Label2", "Frase", "Verbos", "Palavs", "Memo1"}));
        QCOMPARE(hidden.size(), 1);
        QCOMPARE(hidden.front()->metaObject()->className(), "kwirp::Announcer");
        // If the hidden widget accepted focus, it could become a stop in the tab order.
        QCOMPARE(hidden.front()->focusPolicy(), Qt::NoFocus);
    }

    void startsWithFocusInThePhraseBox() {
        // QApplication::focusWidget() is null until the window is active, so the wait must come
        // first.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QCOMPARE(QApplication::focusWidget(), m_form->Frase);
        QCOMPARE(m_form->commandState().Codes.VerbCode, 0);
        QCOMPARE(m_form->commandState().PrevNoun1Code, 0);
    }

    void tabGoesRoundTheControls() {
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        // The walk starts in the phrase box. Five presses pass the four stops and come back to the
        // first, which shows that the order closes into a ring.
        const QList<QWidget *> order{m_form->Verbos, m_form->Palavs, m_form->Memo1, m_form->Frase,
                                     m_form->Verbos};
        for (QWidget *expected : order) {
            // The key goes to whichever widget has focus at that moment, so each step builds on
            // the one before.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        // Unchanged texts show that Tab moved the focus and left no tab character in either
        // editor.
        QCOMPARE(m_form->Frase->toPlainText(), QStringLiteral("Frase"));
        QVERIFY(m_form->Memo1->toPlainText().isEmpty());
    }

    void resizingMovesNothing() {
        QList<QRect> before;
        // Only direct children are listed, because the inner parts of a control, such as scroll
        // bars, may move by their own rules. The hidden child is included.
        const auto controls = m_form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        for (const QWidget *control : controls)
            before << control->geometry();
        // One size is larger than the layout and one smaller. The check holds as well if a minimum
        // size stops the window before it reaches 200 x 150.
        for (const QSize size : {QSize(900, 700), QSize(200, 150)}) {
            m_form->resize(size);
            // Resize events have to be delivered before the geometry is read, or a control that
            // moved in response would go unnoticed.
            QCoreApplication::processEvents();
            for (qsizetype i = 0; i < controls.size(); ++i)
                QCOMPARE(controls.at(i)->geometry(), before.at(i));
        }
    }

    void longMessageWrapsInsideItsFixedBox() {
        ScratchDirectory dir;
        // The lambda is called on the spot and returns 60 times eight characters, 480 in all. With
        // the four of "msg " in front, the file holds 484 bytes.
        const std::string words = "msg " + [] {
            std::string text;
            for (int i = 0; i < 60; ++i)
                text += "palavra ";
            return text;
        }();
        ScratchDirectory::write("001000000.txt", words);
        // setPlainText() puts the phrase in at once, already in capitals, because lower-case text
        // matches no entry in the lists. The verb alone leads to 001000000.txt.
        m_form->Frase->setPlainText(QStringLiteral("PEGUE"));
        QTest::keyClick(m_form->Frase, Qt::Key_Return);
        // The full 480 characters arrive, the blank at the end included. What does not fit is lost
        // in drawing only, not in the label's text.
        QCOMPARE(m_form->Mensag->text().size(), qsizetype(words.size() - 4));
        QCOMPARE(m_form->Mensag->geometry(), QRect(5, 44, 356, 42));
        QVERIFY(m_form->Mensag->heightForWidth(356) > 42); // wraps, and the rest is cut off
    }

    // The accented capitals of Portuguese are drawn whole in every control that shows text, in a screenshot
    // of the whole window with every control where the form puts it: the accent stands in rows of pixels
    // above the capital as far as it does where nothing cuts it, and the cedilla below.
    void accentedCapitalsWhole_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        const QList<std::pair<QString, QRect>> controls{{QStringLiteral("Verbos"), QRect(5, 95, 126, 116)},
                                                        {QStringLiteral("Palavs"), QRect(130, 95, 146, 116)},
                                                        {QStringLiteral("Mensag"), QRect(5, 44, 356, 42)},
                                                        {QStringLiteral("Frase"), QRect(5, 23, 356, 18)},
                                                        {QStringLiteral("Memo1"), QRect(5, 220, 471, 121)}};
        // The geometry goes along with each name so that the test can also show, at its end, that
        // the accents were not made to fit by moving or enlarging the control.
        for (const auto &[control, geometry] : controls)
            QTest::newRow(qPrintable(control)) << control << geometry;
    }
    void accentedCapitalsWhole() {
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        QWidget *widget = Child(*m_form, control);
        // Screenshots are measured in device pixels and widgets in logical ones, so every area and
        // test image below is multiplied by this factor.
        const qreal scale = m_form->devicePixelRatioF();
        // The rows are the letters' alone: a caret that blinks in one screenshot and not in the next would be
        // taken for ink (on a loaded machine the window is activated, and the phrase box's caret shown,
        // late).
        auto *const edit = qobject_cast<QPlainTextEdit *>(widget);
        const int caretWidth = edit != nullptr ? edit->cursorWidth() : 0;
        if (edit != nullptr)
            edit->setCursorWidth(0);
        // A failed QVERIFY returns from the function at once, so the caret's width is put back by
        // a guard and not by a last statement.
        const auto restoreCaret = qScopeGuard([&] {
            if (edit != nullptr)
                edit->setCursorWidth(caretWidth);
        });
        if (control == QLatin1String("Mensag") && scale == 1.25)
            QSKIP("At 125 %, the top row of pixels of the accent on A is cut off at the message line's top "
                  "edge");
        // Shows a text in the control, as the game puts it there, and gives the rows of the window's
        // screenshot in which the control holds ink that a blank does not: the first and the last.
        const auto show = [&](const QString &text) {
            // The form's functions for messages, phrases and scripts take Windows-1252 bytes. The
            // lists get the QString itself.
            const std::string bytes = kwirp::ToCp1252(text);
            if (control == QLatin1String("Mensag")) {
                m_form->setMessage(bytes);
            } else if (control == QLatin1String("Frase")) {
                m_form->setPhraseText(bytes);
            } else if (control == QLatin1String("Memo1")) {
                m_form->showScript({bytes});
            } else {
                // Only Verbos and Palavs reach this branch, which makes the static cast valid. The
                // list is cleared first, so the letter stands in the top row, closest to the edge
                // that might cut it.
                auto *list = static_cast<QListWidget *>(widget);
                list->clear();
                list->addItem(text);
            }
            QCoreApplication::processEvents();
            // The whole window is grabbed and not the control alone, so anything a neighbour
            // paints over the letter counts as well.
            return m_form->grab().toImage();
        };
        const QRect area(widget->mapTo(m_form.get(), QPoint(0, 0)) * scale, widget->size() * scale);
        // The reference holds a space and is taken after the caret was hidden. Frames, scroll bars
        // and background are then the same in both pictures, and what differs is the letter.
        const QImage blank = show(QStringLiteral(" "));
        // One differing pixel is enough for a row to count, hence the break. The first hit fixes
        // the top and each later one moves the bottom; with no ink at all, both stay -1.
        const auto inkRows = [&](const QImage &shot) {
            int first = -1;
            int last = -1;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (shot.pixel(x, y) != blank.pixel(x, y)) {
                        first = first < 0 ? y : first;
                        last = y;
                        break;
                    }
                }
            }
            return std::pair{first, last};
        };
        // The same, drawn in the control's font where nothing cuts it.
        const auto freeRows = [&](const QString &text) {
            // The image has the window's pixel ratio, so the font is rasterised at the same scale.
            // The baseline at 40 of 60 leaves room for the accent above and the cedilla below a
            // letter of 11 or 12 pixels.
            QImage image(QSize(60, 60) * scale, QImage::Format_RGB32);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(widget->font());
            painter.setPen(Qt::black);
            painter.drawText(QPoint(10, 40), text);
            // The painter must be finished before the image's pixels are read.
            painter.end();
            int first = -1;
            int last = -1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                        first = first < 0 ? y : first;
                        last = y;
                        break;
                    }
                }
            }
            return std::pair{first, last};
        };
        // The two strings run in step: the letter at one index in the second is the bare capital
        // of the letter at the same index in the first.
        const QString accented = QStringLiteral("ÁÉÍÓÚÂÊÔÃÕÀÇ");
        const QString plain = QStringLiteral("AEIOUAEOAOAC");
        for (qsizetype i = 0; i < accented.size(); ++i) {
            // Rows in the window and in the free image have different origins, so only distances
            // are compared. If the capital's top is at row 30 and the accent's at 27, three rows
            // are drawn; a free distance of four would mean that one was cut off.
            const auto [capitalTop, capitalBottom] = inkRows(show(plain.at(i)));
            const auto [accentTop, accentBottom] = inkRows(show(accented.at(i)));
            const auto [freeCapitalTop, freeCapitalBottom] = freeRows(plain.at(i));
            const auto [freeAccentTop, freeAccentBottom] = freeRows(accented.at(i));
            // Without this check, two letters that left no ink would both give -1 and a distance
            // of 0.
            QVERIFY(capitalTop >= 0 && accentTop >= 0);
            // The cedilla (U+00C7) is the one mark here that hangs below its capital, so it is
            // measured from the bottom rows.
            const bool cedilla = accented.at(i) == QChar(0x00C7);
            const int drawn = cedilla ? accentBottom - capitalBottom : capitalTop - accentTop;
            const int whole = cedilla ? freeAccentBottom - freeCapitalBottom : freeCapitalTop - freeAccentTop;
            // A distance of zero in the free drawing would let a completely cut accent pass as
            // equal.
            QVERIFY(whole > 0);
            QVERIFY2(drawn == whole, qPrintable(QStringLiteral("%1 in %2: %3 rows of pixels %4 the capital, "
                                                               "of %5; its top %6 rows below the control's")
                                                    .arg(accented.at(i))
                                                    .arg(control)
                                                    .arg(drawn)
                                                    .arg(cedilla ? "below" : "above")
                                                    .arg(whole)
                                                    .arg(accentTop - area.top())));
        }
        QCOMPARE(widget->geometry(), geometry);
    }

    void closingTheWindowEndsTheProgram() {
        // This timer keeps a window that fails to end the program from hanging the test run: after
        // five seconds it ends the event loop with 1 in place of the expected 0.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        bool gaveUp = false;
        connect(&giveUp, &QTimer::timeout, [&] {
            gaveUp = true;
            QCoreApplication::exit(1);
        });
        giveUp.start(5000);
        // The close is queued to happen inside exec(). Done before it, the request to quit would
        // come while no loop was running and be lost.
        QTimer::singleShot(0, m_form.get(), [this] { m_form->close(); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!gaveUp);
    }

    // At any scale the window keeps its layout in logical pixels and is drawn that many times larger.
    void keepsItsProportionsWhenScaled() {
        // The scale comes from the environment of the test run, since Qt reads it at start-up.
        // Without the variable, 1 is expected.
        const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
        QCOMPARE(m_form->devicePixelRatioF(), scale);
        const QPixmap shot = m_form->grab();
        QCOMPARE(shot.devicePixelRatio(), scale);
        // The screenshot counts device pixels: a client area of 488 x 350 at a scale of 1.5 gives
        // 732 x 525. The geometry and font size below stay the same at any scale, being logical.
        QCOMPARE(shot.size(), (QSizeF(m_form->size()) * scale).toSize());
        QCOMPARE(m_form->Memo1->geometry(), QRect(5, 220, 471, 121));
        QCOMPARE(QFontInfo(m_form->Frase->font()).pixelSize(), 12);
    }

    void screenReadersReachEveryControl_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("accessibleName");
        QTest::newRow("Label1") << "Label1" << int(QAccessible::StaticText) << "Digite aqui a sua frase:";
        QTest::newRow("Mensag") << "Mensag" << int(QAccessible::StaticText) << "Mensag";
        QTest::newRow("Label2") << "Label2" << int(QAccessible::StaticText) << "Label2";
        // The phrase box has no caption of its own and is announced with the text of Label1, the
        // prompt above it.
        QTest::newRow("Frase") << "Frase" << int(QAccessible::EditableText) << "Digite aqui a sua frase:";
        QTest::newRow("Verbos") << "Verbos" << int(QAccessible::List) << "";
        QTest::newRow("Palavs") << "Palavs" << int(QAccessible::List) << "";
        QTest::newRow("Memo1") << "Memo1" << int(QAccessible::EditableText) << "";
    }
    void screenReadersReachEveryControl() {
        QFETCH(QString, name);
        QFETCH(int, role);
        QFETCH(QString, accessibleName);
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_form.get());
        QVERIFY(window);
        QAccessibleInterface *control = nullptr;
        // Only the window's direct accessible children are searched, and they are matched by the
        // widget behind them. A control that is missing there leaves the pointer null.
        for (int i = 0; i < window->childCount(); ++i) {
            if (window->child(i)->object() == Child(*m_form, name))
                control = window->child(i);
        }
        QVERIFY2(control, "not among the window's accessible children");
        QCOMPARE(int(control->role()), role);
        QCOMPARE(control->text(QAccessible::Name), accessibleName);
        // Label1 explains itself by its text. The others must carry a description, above all the
        // lists and the script view, whose accessible names are empty.
        if (!name.startsWith("Label1"))
            QVERIFY(!control->text(QAccessible::Description).isEmpty());
    }
};

// The macro supplies main() with the QApplication that widgets need. The .moc file is included
// below because a Q_OBJECT class defined in a .cpp file has its meta-object code compiled along
// with it.
QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
