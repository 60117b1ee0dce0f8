#include "Unit1.h"

#include "cp1252.h"
#include "phrasebox.h"
#include "ui_Unit1.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QMessageBox>

#include <exception>

namespace {

kwirp::Vocabulary Entries(const QListWidget &list) {
    kwirp::Vocabulary entries;
    entries.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i)
        entries.push_back(kwirp::ToCp1252(list.item(i)->text()));
    return entries;
}

void ShowErrorDialog(QWidget *parent, const QString &text) {
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TForm1>()), Frase((m_ui->setupUi(this), m_ui->Frase)),
      Label1(m_ui->Label1), Verbos(m_ui->Verbos), Palavs(m_ui->Palavs), Mensag(m_ui->Mensag),
      Memo1(m_ui->Memo1), Label2(m_ui->Label2), m_cycle(*this),
      m_reportError([this](const QString &text) { ShowErrorDialog(this, text); }) {
    Frase->setKeyPressHandler([this](QChar &key) { FraseKeyPress(Frase, key); });
}

TForm1::~TForm1() = default;

void TForm1::setErrorReporter(ErrorReporter reporter) { m_reportError = std::move(reporter); }

void TForm1::FraseKeyPress(QObject * /*Sender*/, QChar &Key) {
    const std::optional<char> typed = kwirp::ToCp1252(Key);
    if (!typed)
        return; // not a Windows-1252 character: the phrase will read it as '?'
    char key = *typed;
    // Nothing may escape into Qt's event loop: whatever goes wrong ends this command at the error dialog,
    // and the program goes on.
    try {
        m_cycle.FraseKeyPress(key);
    } catch (const std::exception &error) {
        reportError(kwirp::ErrorDialogText(error.what()));
    } catch (...) {
        reportError(kwirp::ErrorDialogText("Unexpected error"));
    }
    Key = kwirp::FromCp1252(key);
}

std::string TForm1::phraseText() const { return kwirp::ToCp1252(Frase->toPlainText()); }

void TForm1::setPhraseText(std::string_view text) { Frase->setPlainText(kwirp::FromCp1252(text)); }

void TForm1::repaintPhrase() { Frase->repaint(); }

void TForm1::focusPhrase() { Frase->setFocus(Qt::OtherFocusReason); }

void TForm1::setMessage(std::string_view text) { Mensag->setText(kwirp::FromCp1252(text)); }

void TForm1::repaintMessage() { Mensag->repaint(); }

void TForm1::setFileLabel(std::string_view text) {
    Label2->setText(kwirp::FromCp1252(text));
    Label2->adjustSize(); // grows to the right to fit the name
}

void TForm1::showScript(const std::vector<std::string> &lines) {
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += u'\n';
        text += kwirp::FromCp1252(lines[i]);
    }
    Memo1->setPlainText(text);
}

kwirp::Vocabulary TForm1::verbs() const { return Entries(*Verbos); }

kwirp::Vocabulary TForm1::nouns() const { return Entries(*Palavs); }

void TForm1::reportError(std::string_view text) { m_reportError(kwirp::FromCp1252(text)); }
