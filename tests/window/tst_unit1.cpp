// The whole command cycle through the real window, with simulated keys and input-method commits.
#include "Unit1.h"
#include "phrasebox.h"

#include "testfiles.h"
#include "typing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using kwirp::test::Commit;
using kwirp::test::ScratchDirectory;
using kwirp::test::Type;

namespace {

// The key goes straight to the given widget, as a press and a release.
void Enter(QWidget *widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(widget, Qt::Key_Return, modifiers);
}

} // namespace

// Most tests run phrases through play() and then read the labels, lists and script view. The
// response file's name is the verb's code and two noun codes, three digits each, so Label2 shows
// what the parser made of a phrase even when no such file exists.
class TestUnit1 : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;
    // Filled by the reporter that init() installs, so a test can check which errors a command
    // raised, or that it raised none.
    QStringList m_errors;

    // The box is cleared first because its text, the initial "Frase" included, would otherwise
    // become part of the phrase. Typing goes through key events, so lower-case letters arrive in
    // the parser as capitals.
    void play(const QString &phrase) {
        m_form->Frase->clear();
        Type(m_form->Frase, phrase);
        Enter(m_form->Frase);
    }

  private slots:
    void init() {
        m_errors.clear();
        m_form = std::make_unique<TForm1>();
        // Collecting the errors also keeps the modal dialog away, which would hold up a test until
        // someone closed it.
        m_form->setErrorReporter([this](const QString &text) { m_errors << text; });
        m_form->show();
        // Focus checks need an active window, so this waits for more than exposure.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_form->Frase->setFocus();
    }
    void cleanup() { m_form.reset(); }

    void startsWithItsInitialTexts() {
        QCOMPARE(m_form->Frase->toPlainText(), QStringLiteral("Frase"));
        QCOMPARE(m_form->Mensag->text(), QStringLiteral("Mensag"));
        QCOMPARE(m_form->Label2->text(), QStringLiteral("Label2"));
        QCOMPARE(m_form->Label1->text(), QStringLiteral("Digite aqui a sua frase:"));
        QVERIFY(m_form->Memo1->toPlainText().isEmpty());
        QCOMPARE(m_form->Verbos->count(), 1);
        QCOMPARE(m_form->Verbos->item(0)->text(), QStringLiteral(":PEGAR:PEGUE:"));
        QCOMPARE(m_form->Palavs->count(), 1);
        QCOMPARE(m_form->Palavs->item(0)->text(), QStringLiteral(":MALA:"));
        // Label2 shows its own name at first, while the command state has no file name yet.
        QCOMPARE(m_form->commandState().ResponseFileName, std::string());
    }

    void typedCharactersAreUpperCased_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("throughInputMethod");
        QTest::newRow("letters") << "pegue"
                                 << "PEGUE" << false;
        QTest::newRow("accented letters") << "çãáéíóúõâêôüà"
                                          << "ÇÃÁÉÍÓÚÕÂÊÔÜÀ" << false;
        // Only the letters in the box's own table are raised. These have capitals in Unicode too,
        // yet must stay as typed.
        QTest::newRow("letters outside the table stay") << "èìòùäëïöîûñýÿ"
                                                        << "èìòùäëïöîûñýÿ" << false;
        QTest::newRow("digits and punctuation") << "a-1, b."
                                                << "A-1, B." << false;
        // Characters with no Windows-1252 code pass through unchanged, and the é between them is
        // still raised.
        QTest::newRow("characters outside Windows-1252") << "жé😀"
                                                         << "жÉ😀" << false;
        QTest::newRow("dead key commit") << "ã"
                                         << "Ã" << true;
        // A commit can bring several characters at once, and each is treated by itself: two are
        // raised, the blank and the è stay.
        QTest::newRow("input method commit of several") << "çã è"
                                                        << "ÇÃ è" << true;
        QTest::newRow("input method commit outside Windows-1252") << "ж😀"
                                                                  << "ж😀" << true;
    }
    void typedCharactersAreUpperCased() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, throughInputMethod);
        m_form->Frase->clear();
        // Key presses and input-method commits reach the box as different events, so both routes
        // are tested against the same rule.
        if (throughInputMethod)
            Commit(m_form->Frase, typed);
        else
            Type(m_form->Frase, typed);
        QCOMPARE(m_form->Frase->toPlainText(), shown);
    }

    void pastedTextStaysAsItCame() {
        m_form->Frase->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("pegue a mala"));
        m_form->Frase->paste();
        QCOMPARE(m_form->Frase->toPlainText(), QStringLiteral("pegue a mala"));
        // Capitals are made while typing and not when the phrase is run, so the pasted text
        // reaches the parser in lower case.
        Enter(m_form->Frase);
        QCOMPARE(m_form->Label2->text(), QStringLiteral("000000000.txt")); // lower case matches no verb
    }

    void enterNeverBreaksTheLine_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // The keypad key has its own key code and comes with the keypad modifier, as Qt reports
        // it.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier);
        QTest::newRow("Alt+Return") << int(Qt::Key_Return) << int(Qt::AltModifier);
    }
    void enterNeverBreaksTheLine() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        // The scratch directory has no response file in it. The command still runs, shows the name
        // it looked for and answers that the command is unknown.
        ScratchDirectory dir;
        m_form->Frase->clear();
        QTest::keyClicks(m_form->Frase, "PEGUE");
        QTest::keyClick(m_form->Frase, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_form->Frase->toPlainText(), QString());
        // An empty document has one block, and a line break would have made a second.
        QCOMPARE(m_form->Frase->document()->blockCount(), 1);
        QCOMPARE(m_form->Label2->text(), QStringLiteral("001000000.txt"));
        QCOMPARE(m_form->Mensag->text(), QStringLiteral("Comando desconhecido."));
    }

    void theDemoAdventureAnswers_data() {
        QTest::addColumn<QStringList>("phrases");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("message");
        QTest::newRow("verb and noun") << QStringList{"pegue a mala"} << "001001000.txt"
                                       << "Você pegou a mala. Ela é pesada, de couro, e está trancada.";
        QTest::newRow("verb alone") << QStringList{"pegar"} << "001000000.txt"
                                    << "Pegar o quê? Diga o que você quer pegar, por exemplo: PEGUE A MALA.";
        QTest::newRow("pronoun") << QStringList{"pegue a mala", "pegue-a"} << "001001000.txt"
                                 << "Você pegou a mala. Ela é pesada, de couro, e está trancada.";
        // The name reads 001 001 001: the verb, the noun that the pronoun takes over from the
        // phrase before, and the second noun.
        QTest::newRow("pronoun and a second noun")
            << QStringList{"pegue a mala", "pegue-a com a mala"} << "001001001.txt"
            << "Você tenta pegar a mala com a própria mala. Não dá certo.";
        // With no earlier phrase the pronoun has nothing to stand for, so the first noun's code
        // stays 000 while the second is still found.
        QTest::newRow("pronoun with nothing before") << QStringList{"pegue-a com a mala"} << "001000001.txt"
                                                     << "Pegar o quê com a mala?";
        // Without a verb the whole name is zeros, although "mala" is in the noun list.
        QTest::newRow("unknown verb") << QStringList{"largue a mala"} << "000000000.txt"
                                      << "Comando desconhecido.";
        QTest::newRow("the box's first text is part of the phrase") << QStringList{} << "000000000.txt"
                                                                    << "Comando desconhecido.";
    }
    void theDemoAdventureAnswers() {
        QFETCH(QStringList, phrases);
        QFETCH(QString, fileName);
        QFETCH(QString, message);
        // Response files are looked up in the working directory, which belongs to the whole
        // process. It is put back before the comparisons, because a failed one leaves the function
        // and later tests would run in the demo's directory.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QStringLiteral(KWIRP_DEMO_DIR)));
        if (phrases.isEmpty())
            Enter(m_form->Frase);
        for (const QString &phrase : phrases)
            play(phrase);
        QDir::setCurrent(previous);
        QCOMPARE(m_form->Label2->text(), fileName);
        QCOMPARE(m_form->Mensag->text(), message);
        QCOMPARE(m_form->Frase->toPlainText(), QString());
        QCOMPARE(QApplication::focusWidget(), m_form->Frase);
        QVERIFY(m_errors.isEmpty());
    }

    void upAndDownRecallEarlierPhrases() {
        ScratchDirectory dir;
        play("pegue");
        play("  pegue a mala ");
        play("   "); // an empty phrase is not kept
        // This unfinished text must survive the walk through the history and come back at its end.
        Type(m_form->Frase, "lar");
        QTest::keyClick(m_form->Frase, Qt::Key_Up);
        // The phrase was kept without the blanks typed around it.
        QCOMPARE(m_form->Frase->toPlainText(), QStringLiteral("PEGUE A MALA"));
        QCOMPARE(m_form->Frase->textCursor().position(), 12); // ready to type on
        QTest::keyClick(m_form->Frase, Qt::Key_Up);
        QCOMPARE(m_form->Frase->toPlainText(), QStringLiteral("PEGUE"));
        // The oldest phrase is the end of the way: one more Up changes nothing.
        QTest::keyClick(m_form->Frase, Qt::Key_Up);
        QCOMPARE(m_form->Frase->toPlainText(), QStringLiteral("PEGUE"));
        // The first Down leads back to PEGUE A MALA, the second goes past the newest phrase and
        // restores the draft.
        QTest::keyClick(m_form->Frase, Qt::Key_Down);
        QTest::keyClick(m_form->Frase, Qt::Key_Down);
        QCOMPARE(m_form->Frase->toPlainText(), QStringLiteral("LAR"));

        // A recalled phrase runs like a typed one.
        QTest::keyClick(m_form->Frase, Qt::Key_Up);
        Enter(m_form->Frase);
        QCOMPARE(m_form->Label2->text(), QStringLiteral("001001000.txt"));
    }

    // The parser reads the lists as the list boxes hold them at the time of the command.
    void commandsReadTheListsAsTheyStand() {
        ScratchDirectory dir;
        // A code is the entry's row counted from one, so the second verb gives 002.
        m_form->Verbos->addItem(QStringLiteral(":LARGAR:LARGUE:"));
        play("largue a mala");
        QCOMPARE(m_form->Label2->text(), QStringLiteral("002001000.txt"));
        // With the entry replaced, "mala" is no longer a noun and its code falls to 000.
        m_form->Palavs->item(0)->setText(QStringLiteral(":CAIXA:"));
        play("largue a mala");
        QCOMPARE(m_form->Label2->text(), QStringLiteral("002000000.txt"));
        // takeItem() hands the item over to the caller, who has to delete it. The verb below moves
        // up a row, so its code changes from 002 to 001.
        delete m_form->Verbos->takeItem(0);
        play("largue a caixa");
        QCOMPARE(m_form->Label2->text(), QStringLiteral("001001000.txt"));
        // "caixa" still matches, but with no verb left the result is all zeros.
        m_form->Verbos->clear();
        play("largue a caixa");
        QCOMPARE(m_form->Label2->text(), QStringLiteral("000000000.txt"));
    }

    void scriptViewShowsTheScriptThatRan() {
        ScratchDirectory dir;
        // The bytes are Windows-1252, 0xE1 being á. The file mixes a comment, an empty line,
        // leading blanks and a tab, CRLF endings, a line of 5000 characters and no final line
        // break, all of which the view must show with nothing trimmed or split.
        ScratchDirectory::write("001001000.txt",
                                "// coment\xE1rio\r\nmsg Ol\xE1\r\n\r\n  \t" + std::string(5000, 'x'));
        // This file does end in a line break, which must not appear as an extra empty line in the
        // view.
        ScratchDirectory::write("001000000.txt", "msg s\xF3 o verbo\n");
        play("pegue a mala");
        const QString script = QStringLiteral("// comentário\nmsg Olá\n\n  \t") + QString(5000, u'x');
        QCOMPARE(m_form->Memo1->toPlainText(), script);
        QCOMPARE(m_form->Mensag->text(), QStringLiteral("Olá"));

        // A phrase with no response file leaves the script as it was; one with a file replaces it.
        play("largue");
        QCOMPARE(m_form->Mensag->text(), QStringLiteral("Comando desconhecido."));
        QCOMPARE(m_form->Label2->text(), QStringLiteral("000000000.txt"));
        QCOMPARE(m_form->Memo1->toPlainText(), script);
        // "caixa" is not in the noun list, so the verb alone decides the file.
        play("pegue a caixa");
        QCOMPARE(m_form->Label2->text(), QStringLiteral("001000000.txt"));
        QCOMPARE(m_form->Mensag->text(), QStringLiteral("só o verbo"));
        QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("msg só o verbo"));
    }

    void emptyPhraseChangesNeitherLabelNorScript() {
        ScratchDirectory dir;
        ScratchDirectory::write("001001000.txt", "msg a mala");
        play("pegue a mala");
        // Blanks alone bring up a message and empty the box, but the label and the script stay
        // those of the last phrase that was parsed.
        play("   ");
        QCOMPARE(m_form->Mensag->text(), QStringLiteral("Especifique o comando desejado."));
        QCOMPARE(m_form->Frase->toPlainText(), QString());
        QCOMPARE(m_form->Label2->text(), QStringLiteral("001001000.txt"));
        QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("msg a mala"));
    }

    void fileNameLabelGrowsToTheRight() {
        ScratchDirectory dir;
        const QRect before = m_form->Label2->geometry();
        play("pegue a mala");
        QCOMPARE(m_form->Label2->x(), before.x());
        QCOMPARE(m_form->Label2->y(), before.y());
        // The label must be as wide as its new text needs. "001001000.txt" is longer than
        // "Label2", so keeping the old width would cut it off.
        QVERIFY(m_form->Label2->width() >= m_form->Label2->sizeHint().width());
        QVERIFY(m_form->Label2->width() > before.width());
    }

    // Text from files is shown as it stands: never as markup, and never loading what markup points to.
    void textFromFilesIsPlain() {
        ScratchDirectory dir;
        // Bold text, an image, an entity and a link cover the main things a rich-text label would
        // interpret or try to load.
        const std::string markup = "<b>negrito</b> <img src=\"x.png\"> &amp; <a href=\"http://x\">x</a>";
        ScratchDirectory::write("001001000.txt", "msg " + markup);
        play("pegue a mala");
        QCOMPARE(m_form->Mensag->text(), QString::fromStdString(markup));
        for (const QLabel *label : {m_form->Mensag, m_form->Label2, m_form->Label1})
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(m_form->Memo1->toPlainText(), QString::fromStdString("msg " + markup));
    }

    void errorsGoToTheErrorReporter() {
        ScratchDirectory dir;
        // One character over the limit is the smallest text that must be refused.
        std::string big(kwirp::ScriptViewCapacity + 1, 'x');
        ScratchDirectory::write("001001000.txt", big);
        ScratchDirectory::write("001000000.txt", "msg verbo");
        // The first phrase puts a known script into the view, so the check after the failure can
        // tell an untouched view from an emptied one.
        play("pegue");
        play("pegue a mala");
        QCOMPARE(m_errors, QStringList{"Text exceeds memo capacity."});
        QCOMPARE(m_form->Memo1->toPlainText(), QStringLiteral("msg verbo"));
        // The failed command leaves no message, but the label has already moved on to the file it
        // tried, and the box is emptied as after any command.
        QCOMPARE(m_form->Mensag->text(), QString());
        QCOMPARE(m_form->Label2->text(), QStringLiteral("001001000.txt"));
        QCOMPARE(m_form->Frase->toPlainText(), QString());
    }

    // Root reads every file, so the file is made unreadable and the command runs as nobody.
    void fileWithoutReadPermission() {
        ScratchDirectory dir;
        // A temporary directory is normally open to its owner alone. Others must be able to enter
        // it, so that the file's own mode is what stops the read.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        ScratchDirectory::write("001001000.txt", "msg a mala");
        QVERIFY(::chmod("001001000.txt", 0) == 0);
        const bool root = ::geteuid() == 0;
        m_form->Frase->clear();
        // The phrase is typed before the switch of user, so only the command itself runs without
        // root's rights.
        QTest::keyClicks(m_form->Frase, "pegue a mala");
        if (root)
            QVERIFY(::seteuid(65534) == 0);
        Enter(m_form->Frase);
        // Only the effective user was changed, so the process can return to root. It does so
        // before the comparisons, because a failed one would leave the remaining tests running as
        // nobody.
        if (root)
            QVERIFY(::seteuid(0) == 0);
        QCOMPARE(m_errors, QStringList{"Cannot open file 001001000.txt."});
        QCOMPARE(m_form->Mensag->text(), QString());
        QCOMPARE(m_form->Label2->text(), QStringLiteral("001001000.txt"));
    }

    // Without a reporter of its own, the window shows the platform's error dialog, and goes on running.
    void defaultErrorDialog() {
        ScratchDirectory dir;
        ScratchDirectory::write("001001000.txt", std::string(kwirp::ScriptViewCapacity + 1, 'x'));
        // A second window is needed, as init() has already given m_form a reporter.
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool seen = false;
        QTimer poll;
        // The dialog runs an event loop of its own, so Enter() below does not return until it is
        // closed. The timer fires inside that loop, copies what the dialog shows and clicks OK. It
        // has to be started before the key is sent.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            box->button(QMessageBox::Ok)->click();
        });
        poll.start(10);
        form.Frase->clear();
        QTest::keyClicks(form.Frase, "pegue a mala");
        Enter(form.Frase);
        poll.stop();

        // Without this check a missing dialog would show up only as a puzzling mismatch of empty
        // texts.
        QVERIFY(seen);
        QCOMPARE(text, QStringLiteral("Text exceeds memo capacity."));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(title, QGuiApplication::applicationDisplayName());

        ScratchDirectory::write("001001000.txt", "msg de novo");
        // The box is not cleared here: the failed command must have emptied it, or the new phrase
        // would be added to the old one and match no verb and noun as expected.
        QTest::keyClicks(form.Frase, "pegue a mala");
        Enter(form.Frase);
        QCOMPARE(form.Mensag->text(), QStringLiteral("de novo"));
    }
};

// This makes a program of its own from the class, with its own QApplication.
QTEST_MAIN(TestUnit1)
#include "tst_unit1.moc"
