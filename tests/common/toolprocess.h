// Runs one of the authors' tools as an author would: arguments, standard input, a working directory, and
// what comes back on standard output and standard error with the exit status.
#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>

namespace kwirp::test {

struct ToolRun {
    QByteArray out;
    QByteArray err;
    int status = -1;
};

// The environment of an author whose system speaks English, whatever the language of the machine the tests
// run on; a test of another language gives it that language with SpeakLanguage.
inline QProcessEnvironment EnglishEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LOCPATH"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return environment;
}

#ifdef KWIRP_TEST_LOCPATH
// The folder of the locales that the tests in other languages run under, which ctest's portuguese_locale
// test makes, and the reason the tests cannot speak that language without it (empty when it is there).
inline QString TestLocales() {
    return QStringLiteral(KWIRP_TEST_LOCPATH);
}
inline QString MissingLocale(const QString &language) {
    const QString locale = TestLocales() + u'/' + language + QStringLiteral(".UTF-8");
    if (QFileInfo::exists(locale + QStringLiteral("/LC_MESSAGES")))
        return {};
    return QStringLiteral("the %1.UTF-8 locale is missing from %2: ctest's portuguese_locale test makes it "
                          "(run this test through ctest)")
        .arg(language, TestLocales());
}

// A system whose language is LANGUAGE (such as pt_BR), as a Brazilian system is: LANG=pt_BR.UTF-8, a
// generated locale. Debian 13 ignores LANGUAGE under C.UTF-8, so it is not what these tests lean on.
inline void SpeakLanguage(QProcessEnvironment &environment, const QString &language) {
    environment.insert(QStringLiteral("LANG"), language + QStringLiteral(".UTF-8"));
    environment.insert(QStringLiteral("LOCPATH"), TestLocales());
}
#endif

#if defined(KWIRP_PLAY) && defined(KWIRP_CHECK)
// kwirp-play and kwirp-check as the build made them, for the tests that run them (kwirp_use_tools).
inline const QString Play = QStringLiteral(KWIRP_PLAY);
inline const QString Check = QStringLiteral(KWIRP_CHECK);
#endif

// What a tool says on standard error, in English, when the adventure brings no words of its own.
inline QByteArray BuiltInNote(const QByteArray &tool) {
    return tool + ": vocabulary: the window's built-in lists\n";
}

// `configure` may redirect the process's channels to files, or change its environment, before it starts.
inline ToolRun RunTool(const QString &program, const QStringList &arguments, const QByteArray &input = {},
                       const QString &workingDirectory = {},
                       const std::function<void(QProcess &)> &configure = {}) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(EnglishEnvironment());
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    if (configure)
        configure(process);
    process.start();
    ToolRun run;
    if (!process.waitForStarted()) {
        qWarning("cannot start %s", qPrintable(program));
        return run;
    }
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        qWarning("%s did not end normally", qPrintable(program));
        return run;
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    run.status = process.exitCode();
    return run;
}

} // namespace kwirp::test
