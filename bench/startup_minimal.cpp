// The floor for the configurator's start-up: a plain Qt Widgets program with the same fixed
// frame, the same tabs and one 251-row table, quitting after its first paint like the
// configurator does with ZANOR_QUIT_AFTER_FIRST_PAINT.
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

namespace {

class QuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(792, 556);
    window.setWindowTitle(QStringLiteral("startup_minimal"));
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(4, 4, 784, 469);
    for (const char* caption : {"Общие", "Индикация", "Разделы", "Шлейфы", "Реле"})
        tabs->addTab(new QWidget, QString::fromUtf8(caption));
    auto* table = new QTableWidget(251, 5);
    for (int row = 0; row < 251; ++row)
        for (int column = 0; column < 5; ++column)
            table->setItem(row, column, new QTableWidgetItem(QString::number(row * 5 + column)));
    tabs->addTab(table, QStringLiteral("Ключи"));

    QuitAfterFirstPaint quitter;
    window.installEventFilter(&quitter);
    QTimer::singleShot(0, &window, &QWidget::show);
    return app.exec();
}
