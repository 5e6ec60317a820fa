#include "widgets/DesignFonts.h"

#include <QFontDatabase>

namespace zanor {

namespace {

// Qt looks a family that is not installed up among its substitutes again for every size and
// weight asked for; asking for the installed twin by name spares the windows those searches,
// a tenth of the configurator's start-up. Where neither is installed the designed name stays,
// and the substitutes decide as before.
QString Installed(const char* designed, const char* twin) {
    const QString first = QString::fromLatin1(designed);
    if (QFontDatabase::hasFamily(first))
        return first;
    const QString second = QString::fromLatin1(twin);
    return QFontDatabase::hasFamily(second) ? second : first;
}

} // namespace

QString SansFamily() {
    static const QString family = Installed("Arial", "Liberation Sans");
    return family;
}

QString MonoFamily() {
    static const QString family = Installed("Courier New", "Liberation Mono");
    return family;
}

} // namespace zanor
