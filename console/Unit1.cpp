#include "Unit1.h"

#include "adventurevocabulary.h"
#include "announcer.h"
#include "cp1252.h"
#include "phrasebox.h"
#include "text.h"
#include "toolerror.h"
#include "ui_Unit1.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QWindow>

namespace {

// Where the window is and how large, frame included, as Qt knows it: a diagnostic for the window checks on
// desktops whose windows the checks cannot measure from outside (Wayland). Off unless Qt's logging rules
// turn it on: QT_LOGGING_RULES=kwirp.window.debug=true.
Q_LOGGING_CATEGORY(lcWindow, "kwirp.window", QtInfoMsg)

// The layout names the classic Windows fonts. Map them onto metric-compatible fonts that Linux desktops
// ship, here rather than in fontconfig, so the window looks the same where fontconfig has no such aliases.
void InstallFontSubstitutions() {
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                           QStringLiteral("DejaVu Sans")};
    const QStringList mono{QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
                           QStringLiteral("DejaVu Sans Mono")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("Arial"), sans);
    QFont::insertSubstitutions(QStringLiteral("Courier New"), mono);
}

std::unique_ptr<Ui::TForm1> BuildLayout(TForm1 *form) {
    InstallFontSubstitutions();
    auto ui = std::make_unique<Ui::TForm1>();
    ui->setupUi(form);
    return ui;
}

// Every entry of a vocabulary list is one row of the same height, as the layout gives it.
class FixedItemHeight final : public QStyledItemDelegate {
  public:
    FixedItemHeight(int height, QObject *parent) : QStyledItemDelegate(parent), m_height(height) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

    // The style centres the text on the row and clips it to the row, which cuts the accent off a capital
    // (FÓSFORO read FOSFORO): the text is drawn here with its baseline low enough for an accented capital,
    // and the descenders still inside the row.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem item(option);
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        const QFontMetrics metrics(item.font);
        // The ink of the tallest and the deepest letters the game has, centred on the row.
        const QRect ink =
            metrics.tightBoundingRect(QStringLiteral("\u00C1\u00C9\u00CD\u00D3\u00DA\u00C2\u00CA"
                                                     "\u00D4\u00C3\u00D5\u00C0\u00C7gjpqy"));
        const int baseline = item.rect.top() - ink.top() + std::max(0, item.rect.height() - ink.height()) / 2;
        painter->save();
        painter->setClipRect(item.rect);
        painter->setFont(item.font);
        painter->setPen(item.palette.color(item.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                               : QPalette::Text));
        painter->drawText(
            QPoint(area.left() + style->pixelMetric(QStyle::PM_FocusFrameHMargin, &item, widget) + 1,
                   baseline),
            metrics.elidedText(text, Qt::ElideNone, area.width()));
        painter->restore();
    }

  private:
    const int m_height;
};

constexpr int VocabularyItemHeight = 15;

kwirp::Vocabulary Entries(const QListWidget &list) {
    kwirp::Vocabulary entries;
    entries.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i)
        entries.push_back(kwirp::ToCp1252(list.item(i)->text()));
    return entries;
}

// Marks `stale` whenever the list box changes, whichever way, for as long as `owner` connects them.
void WatchForChanges(QObject *owner, const QListWidget &list, bool &stale) {
    QAbstractItemModel *model = list.model();
    const auto refresh = [&stale] { stale = true; };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, owner, refresh);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, owner, refresh);
    QObject::connect(model, &QAbstractItemModel::rowsMoved, owner, refresh);
    QObject::connect(model, &QAbstractItemModel::dataChanged, owner, refresh);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, owner, refresh);
    QObject::connect(model, &QAbstractItemModel::modelReset, owner, refresh);
}

void ShowErrorDialog(QWidget *parent, const QString &text) {
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent), m_ui(BuildLayout(this)), Frase(m_ui->Frase), Label1(m_ui->Label1),
      Verbos(m_ui->Verbos), Palavs(m_ui->Palavs), Mensag(m_ui->Mensag), Memo1(m_ui->Memo1),
      Label2(m_ui->Label2), m_cycle(*this), m_announcer(new kwirp::Announcer(this)),
      m_reportError([this](const QString &text) { ShowErrorDialog(this, text); }) {
    Frase->setKeyPressHandler([this](QChar &key) { FraseKeyPress(Frase, key); });
    WatchForChanges(this, *Verbos, m_verbs.stale);
    WatchForChanges(this, *Palavs, m_nouns.stale);

    // The window's face is the desktop's button colour.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);

    // A borderless one-line box 18 pixels high: the text starts at its edge, as in a plain edit control.
    Frase->document()->setDocumentMargin(1);
    for (QListWidget *list : {Verbos, Palavs}) {
        list->setItemDelegate(new FixedItemHeight(VocabularyItemHeight, list));
        list->setUniformItemSizes(true);
    }
    Label1->adjustSize();
    Label2->adjustSize();

    // Screen readers read each control's text as its name; the description says what the control is.
    Label1->setBuddy(Frase);
    Frase->setAccessibleDescription(QStringLiteral("Frase: digite um comando e tecle Enter"));
    Mensag->setAccessibleDescription(QStringLiteral("Mensagem: a resposta ao comando"));
    Label2->setAccessibleDescription(QStringLiteral("Arquivo de resposta procurado"));
    Verbos->setAccessibleDescription(QStringLiteral("Verbos do vocabul\u00E1rio"));
    Palavs->setAccessibleDescription(QStringLiteral("Substantivos do vocabul\u00E1rio"));
    Memo1->setAccessibleDescription(QStringLiteral("Script de resposta executado"));

    move(DesignedPosition);
    resize(DesignedOuterSize);
    Frase->setFocus(Qt::OtherFocusReason);
}

TForm1::~TForm1() {
    // The list boxes outlive the members that watch them, and empty themselves as they go.
    Verbos->model()->disconnect(this);
    Palavs->model()->disconnect(this);
}

void TForm1::setErrorReporter(ErrorReporter reporter) {
    m_reportError = std::move(reporter);
}

bool TForm1::UseAdventureWords() {
    const auto fill = [](QListWidget *list, const std::vector<kwirp::ListEntry> &entries) {
        list->clear();
        for (const kwirp::ListEntry &entry : entries)
            list->addItem(kwirp::FromCp1252(entry.text));
    };
    try {
        if (const std::optional<kwirp::VocabularyLists> lists = kwirp::ReadFolderVocabulary({})) {
            fill(Verbos, lists->verbs);
            fill(Palavs, lists->nouns);
        }
        return true;
    } catch (const kwirp::ToolError &error) {
        Verbos->clear();
        Palavs->clear();
        Frase->setPlainText({});
        Frase->setEnabled(false);
        m_reportError(QString::fromStdString(error.what()));
        return false;
    }
}

void TForm1::FraseKeyPress(QObject * /*Sender*/, QChar &Key) {
    const std::optional<char> typed = kwirp::ToCp1252(Key);
    if (!typed)
        return; // not a Windows-1252 character: the phrase will read it as '?'
    const bool enter = *typed == kwirp::EnterKey;
    // Enter, in the order the player meets it: the phrase joins the history for Up and Down, the command
    // runs, and then the answer as it stands is read out once, whether or not it repeats the last one.
    if (enter)
        Frase->rememberPhrase();
    Key = kwirp::FromCp1252(m_cycle.TypeCharacterOrRunCommand(*typed));
    if (enter)
        m_announcer->announce(Mensag->text());
}

void TForm1::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    fitOuterSize();
    reportGeometry();
}

void TForm1::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    fitOuterSize();
    reportGeometry();
}

void TForm1::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    reportGeometry();
}

void TForm1::reportGeometry() const {
    if (!lcWindow().isDebugEnabled() || !isVisible())
        return;
    const QRect outer = frameGeometry();
    const QRect client = geometry();
    qCDebug(lcWindow, "outer %dx%d at %d,%d; client %dx%d at %d,%d", outer.width(), outer.height(), outer.x(),
            outer.y(), client.width(), client.height(), client.x(), client.y());
}

// The layout's size includes the frame, which the desktop draws only after the window is shown; the window
// learns of it when the desktop moves the window into its frame. A frame may lack some sides (GNOME's has a
// title bar and no borders), so only a frame of no size at all counts as none yet.
void TForm1::fitOuterSize() {
    if (m_outerSizeFitted || !isVisible())
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.isNull())
        return; // no frame (yet): the window itself is the outer rectangle
    m_outerSizeFitted = true;
    const QRect controls = childrenRect();
    resize(ClientSizeInFrame(frame, {controls.x() + controls.width(), controls.y() + controls.height()}));
    move(DesignedPosition);
}

QSize TForm1::ClientSizeInFrame(QSize frame, QSize controls) {
    return (DesignedOuterSize - frame).expandedTo(controls);
}

std::string TForm1::phraseText() const {
    return kwirp::ToCp1252(Frase->heldText());
}

void TForm1::setPhraseText(std::string_view text) {
    Frase->setPlainText(kwirp::FromCp1252(text));
}

void TForm1::repaintPhrase() {
    Frase->repaint();
}

void TForm1::focusPhrase() {
    Frase->setFocus(Qt::OtherFocusReason);
}

void TForm1::setMessage(std::string_view text) {
    Mensag->setText(kwirp::FromCp1252(text));
}

void TForm1::repaintMessage() {
    Mensag->repaint();
}

void TForm1::setFileLabel(std::string_view text) {
    Label2->setText(kwirp::FromCp1252(text));
    Label2->adjustSize(); // grows to the right to fit the name
}

void TForm1::showScript(const std::vector<std::string> &lines) {
    // Joined as bytes and converted once: a QString for each line made a large script slower to show than
    // the view itself takes to lay it out.
    std::size_t size = lines.size();
    for (const std::string &line : lines)
        size += line.size();
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    Memo1->setPlainText(kwirp::FromCp1252(text));
}

void TForm1::reportError(std::string_view text) {
    m_reportError(kwirp::FromCp1252(text));
}

const kwirp::Vocabulary &TForm1::ConvertedEntries::of(const QListWidget &list) {
    if (stale) {
        entries = Entries(list);
        stale = false;
    }
    return entries;
}

const kwirp::Vocabulary &TForm1::verbs() const {
    return m_verbs.of(*Verbos);
}

const kwirp::Vocabulary &TForm1::nouns() const {
    return m_nouns.of(*Palavs);
}
