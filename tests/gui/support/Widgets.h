#pragma once
// Finding and driving the real widgets in GUI tests.

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QWidget>

#include <cstdlib>

class QLineEdit;

namespace zanor::testsupport {

// The child of root with this object name and type; stops the test program with a clear
// message when there is none, since every later step would fail without it.
template <class T> T* FindWidget(const QObject* root, const QString& name) {
    T* found = root ? root->findChild<T*>(name) : nullptr;
    if (!found) {
        const QByteArray message = "FindWidget: no " + QByteArray(T::staticMetaObject.className()) +
                                   " named '" + name.toUtf8() + "' under '" +
                                   (root ? root->objectName().toUtf8() : QByteArray("null")) + "'";
        qFatal("%s", message.constData());
    }
    return found;
}

// Shows the window, makes it the active window and waits until it is; focus-dependent checks
// need this under the offscreen platform. Returns false when it did not become active.
bool ShowActive(QWidget* window);

// Types text into the widget one character at a time, as key presses that carry the
// character (QTest::keyClicks takes Latin-1 only; the fields here take Cyrillic too).
void TypeText(QWidget* widget, const QString& text);

// Pastes text into a line edit through the clipboard, as the user's paste does.
void PasteInto(QLineEdit* edit, const QString& text);

// Saves a picture of the widget as PNG when ZANOR_SCREENSHOT_DIR is set (for looking at windows).
void SaveScreenshot(QWidget* widget, const QString& name);

} // namespace zanor::testsupport
