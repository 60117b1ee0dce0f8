// Helpers shared by the tests: byte strings for QCOMPARE and back, reading a file, the fixtures' folders, and
// a scratch working directory with response files written byte for byte.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstddef>
#include <string>
#include <string_view>

namespace kwirp::test {

// QCOMPARE prints QByteArray on failure, not std::string.
inline QByteArray bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The other way: a QByteArray's bytes as the game's functions take them.
inline std::string_view view(const QByteArray &text) {
    return {text.constData(), static_cast<std::size_t>(text.size())};
}

// A file's bytes, or none when it cannot be read.
inline QByteArray ReadAll(const QString &name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file the test cannot go on without: the run stops when it cannot be read.
inline QByteArray ReadRequired(const QString &name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(name));
    return file.readAll();
}

#ifdef KWIRP_TEST_DATA
// The fixtures (tests/data) and the demo adventure, as the build names them to every test.
inline const QString TestData = QStringLiteral(KWIRP_TEST_DATA);
inline const QString DemoDir = QStringLiteral(KWIRP_DEMO_DIR);
#endif

// Makes a fresh folder the working directory for as long as it lives, as the window sees it when started
// in an adventure's folder.
class ScratchDirectory {
  public:
    ScratchDirectory() : m_previous(QDir::currentPath()) {
        QVERIFY2(m_dir.isValid(), "cannot make a scratch folder");
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    ~ScratchDirectory() { QDir::setCurrent(m_previous); }
    ScratchDirectory(const ScratchDirectory &) = delete;
    ScratchDirectory &operator=(const ScratchDirectory &) = delete;

    QString path() const { return m_dir.path(); }

    // Writes `content` as it stands, without any newline translation or encoding.
    static void write(const QString &name, std::string_view content) {
        QFile file(name);
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(name));
        QCOMPARE(file.write(content.data(), static_cast<qint64>(content.size())),
                 static_cast<qint64>(content.size()));
    }

  private:
    QString m_previous;
    QTemporaryDir m_dir;
};

} // namespace kwirp::test
