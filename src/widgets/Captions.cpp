/*
 * Caption tables, each built once as a function-local static and returned by reference, so every
 * caller shares one list per window. CaptionFor turns a button's tag into an entry of such a
 * table.
 */
#include "widgets/Captions.h"

#include <cstdlib>

namespace zanor {

const QStringList& MainCaptions() {
    static const QStringList captions = {
        QStringLiteral("Открыть"),         QStringLiteral("Печать"),
        QStringLiteral("В устройство..."), QStringLiteral("Сохранить"),
        QStringLiteral("Связь"),           QStringLiteral("По-умолчанию"),
        QStringLiteral("Настройки"),       QStringLiteral("Отменить"),
        QStringLiteral("Открыть файл"),    QStringLiteral("Выбрать файл \"в ручную\""),
        QStringLiteral("Генерация ключа"), QStringLiteral("Очистка ключа")};
    return captions;
}

const QStringList& ErrorCaptions() {
    static const QStringList captions = {QStringLiteral("Установить \"по-умолчанию\""),
                                         QStringLiteral("Продолжить"), QStringLiteral("Исправить")};
    return captions;
}

const QStringList& OkCaptions() {
    static const QStringList captions = {QStringLiteral("Отказаться"),
                                         QStringLiteral("Продолжить")};
    return captions;
}

const QStringList& KeyDialogCaptions() {
    static const QStringList captions = {QStringLiteral("Отказаться"), QStringLiteral("Применить")};
    return captions;
}

const QStringList& PathTreeCaptions() {
    // Returns the very list of KeyDialogCaptions, so both windows always show the same captions.
    return KeyDialogCaptions();
}

const QStringList& DiskCaptions() {
    static const QStringList captions = {QStringLiteral("Отказаться"), QStringLiteral("Выбрать")};
    return captions;
}

const QStringList& ConfigCaptions() {
    static const QStringList captions = {QStringLiteral("Отказаться"), QStringLiteral("Применить"),
                                         QString()};
    // The third entry is empty, so tag 3 yields an empty caption, just like a tag with no entry.
    return captions;
}

QString CaptionFor(const QStringList& captions, int tag) {
    // The sign of the tag is ignored: tags 2 and -2 both give index 1. Tag 0 gives index -1, which
    // falls outside the check and returns an empty string.
    const int index = std::abs(tag) - 1;
    return index >= 0 && index < captions.size() ? captions.at(index) : QString();
}

} // namespace zanor
