#include "widgets/DesignFonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace zanor {

namespace {

// Qt looks a family that is not installed up among its substitutes again for every size and
// weight asked for; asking for the installed twin by name spares the windows those searches,
// a tenth of the configurator's start-up. Where neither is installed the designed name stays,
// and the substitutes decide as before.
// The list of installed families is read once; asking hasFamily() instead resolves the name
// through the system's aliases first, which costs as much again as the rest of the start-up's
// font work.
QString Installed(const char* designed, const char* twin) {
    const QStringList families = QFontDatabase::families();
    const QString first = QString::fromLatin1(designed);
    if (families.contains(first, Qt::CaseInsensitive))
        return first;
    const QString second = QString::fromLatin1(twin);
    return families.contains(second, Qt::CaseInsensitive) ? second : first;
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
