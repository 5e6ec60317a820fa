#pragma once
// Conversions between the model's Windows-1251 bytes and the texts the window shows, and the
// plain label every page builds. One place, so that every page and table converts alike.

#include "textformat/Cp1251.h"

#include <QLabel>
#include <QRect>
#include <QString>

#include <string>
#include <string_view>

namespace zanor {

inline QString FromModel(const std::string& cp1251) {
    return QString::fromStdString(Cp1251ToUtf8(cp1251));
}

// The fields and editors take only characters that Windows-1251 has, so this is exact for them.
inline std::string ToModel(const QString& text) {
    return Utf8ToCp1251Lossy(text.toStdString());
}

// A fixed text of the program (UTF-8).
inline QString Caption(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text,
                         const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

} // namespace zanor
