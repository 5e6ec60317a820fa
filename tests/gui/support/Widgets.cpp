/*
 * Helpers that drive real widgets: activating a window, typing characters one at a time, pasting
 * through the clipboard and saving screenshots on request.
 */
#include "support/Widgets.h"

#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>

namespace zanor::testsupport {

bool ShowActive(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    // The result of QTest's wait, false when the window is not active within its timeout.
    return QTest::qWaitForWindowActive(window);
}

void TypeText(QWidget* widget, const QString& text) {
    for (const char32_t ch : text.toUcs4()) {
        const QString one = QString::fromUcs4(&ch, 1);
        Qt::Key key = Qt::Key_unknown;
        // ASCII letters and digits get the Qt::Key equal to their upper-case code, e.g. 'b' sends
        // Key_B carrying "b". Other characters, Cyrillic included, go as Key_unknown with the
        // character as text.
        if (ch < 128 && QChar(ch).isLetterOrNumber())
            key = static_cast<Qt::Key>(QChar(ch).toUpper().unicode());
        else if (ch == U' ')
            key = Qt::Key_Space;
        QTest::sendKeyEvent(QTest::Click, widget, key, one, Qt::NoModifier);
    }
}

void PasteInto(QLineEdit* edit, const QString& text) {
    // Replaces the application clipboard's text before pasting it.
    QApplication::clipboard()->setText(text);
    edit->paste();
}

void SaveScreenshot(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("ZANOR_SCREENSHOT_DIR");
    // Nothing is saved when the variable is unset or empty, or the widget is null.
    if (dir.isEmpty() || !widget)
        return;
    // mkpath also creates any missing parent folders.
    QDir().mkpath(dir);
    widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace zanor::testsupport
