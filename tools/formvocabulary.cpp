#include "formvocabulary.h"

#include "adventurefiles.h"
#include "adventurevocabulary.h"
#include "shownbytes.h"
#include "textencoding.h"
#include "toolerror.h"
#include "translation.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kwirp {

// The window's form, embedded at build time.
extern const char BuiltInFormText[];
extern const std::size_t BuiltInFormSize;
extern const char BuiltInFormSource[];

namespace {

// Walks a Designer form with QtCore's XML reader and keeps the entries of the two list boxes: each <item>
// of the widget Verbos or Palavs, with the <string> of its "text" property.
class FormReader {
  public:
    FormReader(std::string_view text, const std::string &source)
        : m_xml(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()))), m_source(source) {
    }

    VocabularyLists read() {
        VocabularyLists lists;
        lists.source = m_source;
        for (;;) {
            // Where the next token starts: a tag's own line, not the line of its closing '>'.
            const int line = static_cast<int>(m_xml.lineNumber());
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::EndDocument)
                break;
            if (token == QXmlStreamReader::Invalid)
                fail();
            if (token == QXmlStreamReader::StartElement)
                open(lists, line);
            else if (token == QXmlStreamReader::EndElement)
                close();
            else if (token == QXmlStreamReader::Characters && !m_open.empty() &&
                     (m_open.back().role == Role::String || m_open.back().role == Role::CaptionString))
                m_collected += m_xml.text();
        }
        if (!m_sawVerbs)
            throw ToolError(Format(Tr("%s has no verb list: no widget in it is named Verbos."), {m_source}));
        if (!m_sawNouns)
            throw ToolError(Format(Tr("%s has no noun list: no widget in it is named Palavs."), {m_source}));
        lists.caption = m_caption;
        return lists;
    }

  private:
    enum class Role { Other, List, Item, TextProperty, String, Caption, CaptionString };
    struct Element {
        QString name;
        Role role = Role::Other;
        std::vector<ListEntry> *list = nullptr; // the list an item, its text and its string belong to
    };

    [[noreturn]] void fail() const {
        std::string what;
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !m_open.empty()) {
            what = Format(Tr("the text ends inside <%s>"), {m_open.back().name.toStdString()});
        } else {
            // The XML reader's own sentence, made part of ours, with the element it stopped in.
            QString reason = m_xml.errorString();
            if (reason.endsWith(u'.'))
                reason.chop(1);
            if (!reason.isEmpty())
                reason[0] = reason[0].toLower();
            what = reason.toStdString();
            if (!m_open.empty())
                what = Format(Tr("%s in <%s>"), {what, m_open.back().name.toStdString()});
        }
        throw ToolError(m_source + ":" + std::to_string(m_xml.lineNumber()) + ": " +
                        Format(Tr("this is not a form that can be read: %s."), {what}));
    }

    void open(VocabularyLists &lists, int line) {
        const QString nameAttribute = m_xml.attributes().value(QStringLiteral("name")).toString();
        Element element{m_xml.name().toString()};
        const Element *parent = m_open.empty() ? nullptr : &m_open.back();
        const Role parentRole = parent != nullptr ? parent->role : Role::Other;
        if (element.name == u"widget" && (nameAttribute == u"Verbos" || nameAttribute == u"Palavs")) {
            const bool verbs = nameAttribute == u"Verbos";
            element.role = Role::List;
            element.list = verbs ? &lists.verbs : &lists.nouns;
            (verbs ? m_sawVerbs : m_sawNouns) = true;
        } else if (element.name == u"property" && nameAttribute == u"windowTitle" && m_open.size() == 2) {
            // The form's own widget (<ui><widget>) is the window; its title is the caption.
            element.role = Role::Caption;
        } else if (element.name == u"string" && parentRole == Role::Caption) {
            element.role = Role::CaptionString;
            m_collected.clear();
        } else if (element.name == u"item" && parentRole == Role::List) {
            element.role = Role::Item;
            element.list = parent->list;
            // Qt makes an item without a text property an empty entry, which still takes a code.
            element.list->push_back(ListEntry{{}, line, false});
        } else if (element.name == u"property" && parentRole == Role::Item && nameAttribute == u"text") {
            element.role = Role::TextProperty;
            element.list = parent->list;
        } else if (element.name == u"string" && parentRole == Role::TextProperty) {
            element.role = Role::String;
            element.list = parent->list;
            element.list->back().line = line;
            m_collected.clear();
        }
        m_open.push_back(std::move(element));
    }

    // Ends the element on top: a string's text becomes its entry.
    void close() {
        const Element &element = m_open.back();
        if (element.role == Role::String) {
            ListEntry &entry = element.list->back();
            entry.text = Utf8ToCp1252(m_collected.toStdString());
            entry.unconvertible =
                std::count(entry.text.begin(), entry.text.end(), '?') != m_collected.count(u'?');
        } else if (element.role == Role::CaptionString) {
            m_caption = m_collected.toStdString();
        }
        m_open.pop_back();
    }

    QXmlStreamReader m_xml;
    const std::string &m_source;
    std::vector<Element> m_open;
    QString m_collected;
    std::string m_caption;
    bool m_sawVerbs = false;
    bool m_sawNouns = false;
};

} // namespace

VocabularyLists ReadLayoutVocabulary(std::string_view form, const std::string &source) {
    return FormReader(form, source).read();
}

VocabularyLists BuiltInVocabulary() {
    return ReadLayoutVocabulary(std::string_view(BuiltInFormText, BuiltInFormSize), BuiltInFormSource);
}

VocabularyLists LoadVocabulary(const std::string &formFile) {
    if (formFile.empty())
        return BuiltInVocabulary();
    // A form is a few kilobytes; a huge file is not one.
    constexpr std::uintmax_t FormLimit = std::uintmax_t{16} * 1024 * 1024;
    const std::string form = ReadFileBytes(formFile, FormLimit + 1);
    if (form.size() > FormLimit)
        throw ToolError(Format(Tr("the form %s is too large to be a form."), {Quoted(formFile)}));
    return ReadLayoutVocabulary(form, ShownBytes(formFile));
}

VocabularyLists OptionVocabulary(const std::string &option) {
    std::error_code error;
    if (!std::filesystem::is_directory(option, error))
        return LoadVocabulary(option);
    if (std::optional<VocabularyLists> lists = ReadFolderVocabulary(option))
        return std::move(*lists);
    throw ToolError(Format(Tr("the folder %s holds neither %s nor %s, so it gives no vocabulary."),
                           {Quoted(option), std::string(VerbListFile), std::string(NounListFile)}));
}

} // namespace kwirp
