// The reference of the start-up benchmark: a Qt Widgets program that shows one window and links
// nothing but Qt. With --chinese its window holds Chinese text in a line edit, so it loads a
// Chinese face and its fallbacks before the window is mapped, as every window of the program does.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--chinese") == 0) {
        QWidget window;
        window.setFont(QFont(QStringLiteral("Noto Serif CJK SC"), 9));
        QLineEdit line(QStringLiteral("用户：Tarvessa"), &window);
        line.setGeometry(20, 20, 300, 25);
        window.resize(400, 300);
        window.show();
        return app.exec();
    }
    QLabel window(QStringLiteral("Tarvessa"));
    window.resize(400, 300);
    window.show();
    return app.exec();
}
