// The configurator's window comes with the window issue; until then this shows where to look.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(
        QStringLiteral("Конфигуратор ЗАНОР: окно в разработке; используйте zanorcfg --help"));
    label.setMargin(24);
    label.show();
    return app.exec();
}
