#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvaro2"));
    QApplication::setApplicationDisplayName(QStringLiteral("けるばろ２"));
    return 0;
}
