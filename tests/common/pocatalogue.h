// The messages of a .po file as its translators wrote them, for tests that check what the programs say
// against the catalogue itself.
#pragma once

#include "translation.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kwirp::test {

// The entries of a .po file: msgid (after its context and an EOT, when it has one) -> msgstr and its plural
// forms.
class Catalogue {
  public:
    explicit Catalogue(const QString &poFile, bool english) : m_english(english) {
        QFile file(poFile);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(poFile));
        QByteArray context, id, plural, *field = nullptr;
        std::vector<QByteArray> texts;
        const auto store = [&] {
            if (!id.isEmpty())
                m_entries.insert(context.isEmpty() ? id : context + '\004' + id, {plural, texts});
            context.clear();
            id.clear();
            plural.clear();
            texts.clear();
        };
        for (QByteArray line : file.readAll().split('\n')) {
            line = line.trimmed();
            if (line.isEmpty()) {
                store();
                continue;
            }
            if (line.startsWith('#'))
                continue;
            if (line.startsWith('"')) {
                *field += Unquote(line);
                continue;
            }
            const QByteArray keyword = line.left(line.indexOf(' '));
            const QByteArray value = Unquote(line.mid(keyword.size() + 1));
            if (keyword == "msgctxt") {
                context = value;
                field = &context;
            } else if (keyword == "msgid") {
                id = value;
                field = &id;
            } else if (keyword == "msgid_plural") {
                plural = value;
                field = &plural;
            } else {
                texts.push_back(value);
                field = &texts.back();
            }
        }
        store();
    }

    // The message as the tool shows it in this language. `form` picks a plural form.
    std::string text(const char *id, std::size_t form = 0) const {
        const auto entry = m_entries.constFind(QByteArray(id));
        if (entry == m_entries.constEnd())
            qFatal("the catalogue has no message \"%s\"", id);
        if (m_english)
            return (form == 0 ? QByteArray(id) : entry->plural).toStdString();
        return entry->texts.at(form).toStdString();
    }

    std::string withContext(const char *context, const char *id) const {
        return m_english ? std::string(id) : text((std::string(context) + '\004' + id).c_str());
    }

    std::string format(const char *id, std::initializer_list<std::string_view> arguments) const {
        return kwirp::Format(text(id), arguments);
    }

    // Every message but the header: its key (context, EOT, msgid) and its plural msgid, empty for a message
    // without plural forms.
    QList<std::pair<QByteArray, QByteArray>> messages() const {
        QList<std::pair<QByteArray, QByteArray>> all;
        for (auto entry = m_entries.constBegin(); entry != m_entries.constEnd(); ++entry)
            all.append({entry.key(), entry->plural});
        return all;
    }

  private:
    struct Entry {
        QByteArray plural;
        std::vector<QByteArray> texts;
    };

    static QByteArray Unquote(QByteArray quoted) {
        quoted = quoted.mid(1, quoted.size() - 2);
        QByteArray out;
        for (qsizetype i = 0; i < quoted.size(); ++i) {
            if (quoted[i] != '\\' || i + 1 == quoted.size()) {
                out += quoted[i];
                continue;
            }
            const char escaped = quoted[++i];
            out += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        }
        return out;
    }

    bool m_english;
    QHash<QByteArray, Entry> m_entries;
};

} // namespace kwirp::test
