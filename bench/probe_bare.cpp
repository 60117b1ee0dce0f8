// The floors for start-up: an empty Qt Widgets window of the KWIRP window's size, and, given "label", the
// same window showing one line of text, which is the first thing that makes Qt load its font system. It
// links nothing of KWIRP.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[]) {
    const bool withLabel = argc > 1 && std::strcmp(argv[1], "label") == 0;
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(482, 348);
    if (withLabel)
        (new QLabel(QStringLiteral("Digite aqui a sua frase:"), &window))->move(5, 10);
    window.show();
    return QApplication::exec();
}
