#include "files/ui/SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>

#include <sys/stat.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <variant>

namespace zanor {
namespace {

// A text value and the most characters it may hold (0: no limit).
struct TextField {
    std::string TParamWork::*member;
    int limit;
};
// A mask element's kind, with its element number for the default of an unknown kind.
struct KindField {
    std::uint8_t TParamWork::*member;
    int element;
};
using FieldRef = std::variant<bool TParamWork::*, std::int32_t TParamWork::*, TextField, KindField>;

struct Setting {
    const char* name;
    FieldRef field;
};

// Every stored value, in the record's order. Defaults are those of TParamWork::Defaults.
// clang-format off
const Setting kSettings[] = {
    {"HideHint",         &TParamWork::HideHint},
    {"PortTM",           &TParamWork::PortTM},
    {"ListModeOpenSave", &TParamWork::ListModeOpenSave},
    {"ListPathSave",     TextField{&TParamWork::ListPathSave, 0}},
    {"MaskMode",         &TParamWork::MaskMode},
    {"MaskPref",         TextField{&TParamWork::MaskPref, static_cast<int>(kMaskTextLimit)}},
    {"MaskDelim1",       TextField{&TParamWork::MaskDelim1, 1}},
    {"MaskDelim2",       TextField{&TParamWork::MaskDelim2, 1}},
    {"MaskDelim3",       TextField{&TParamWork::MaskDelim3, 1}},
    {"MaskSuff",         TextField{&TParamWork::MaskSuff, static_cast<int>(kMaskTextLimit)}},
    {"MaskIdent1",       KindField{&TParamWork::MaskIdent1, 1}},
    {"MaskIdent2",       KindField{&TParamWork::MaskIdent2, 2}},
    {"MaskIdent3",       KindField{&TParamWork::MaskIdent3, 3}},
    {"MaskIdent4",       KindField{&TParamWork::MaskIdent4, 4}},
};
// clang-format on

// The files QSettings reads for these settings, found without opening any: QSettings reads
// its files when it is made, and a FIFO among them would block the program for good. A probe
// for a name that has no files tells each scope's folder.
QStringList SettingsFiles() {
    QStringList files;
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        const QSettings probe(QSettings::NativeFormat, scope,
                              QStringLiteral("zanor-settings-probe"), QStringLiteral("probe"));
        const QString base = QFileInfo(QFileInfo(probe.fileName()).absolutePath()).absolutePath();
        files << base + QStringLiteral("/Tovira/ZANOR618.conf")
              << base + QStringLiteral("/Tovira.conf");
    }
    return files;
}

// True when every settings file is a regular file or missing.
bool SettingsFilesUsable() {
    for (const QString& file : SettingsFiles()) {
        struct stat info {};
        if (::stat(QFile::encodeName(file).constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
            static bool told = false; // once a run
            if (!told)
                qWarning("Настройки не прочитаны: \"%s\" не обычный файл; действуют настройки по "
                         "умолчанию",
                         qPrintable(file));
            told = true;
            return false;
        }
    }
    return true;
}

QSettings OpenSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tovira"),
                     QStringLiteral("ZANOR618"));
}

// A stored 32-bit number; nothing when the value is not one.
std::optional<std::int32_t> StoredNumber(const QVariant& value) {
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(number);
}

// A mask text is part of a file name: one that is too long or holds a character a name can't
// hold was not written by this program and is not used.
bool UsableText(const QString& text, int limit, bool maskText) {
    if (limit > 0 && text.size() > limit)
        return false;
    return !maskText || !ContainsCharNotInFileName(text.toStdString());
}

// The one typed accessor: reads or writes one setting.
struct Accessor {
    QSettings& settings;
    TParamWork& work;
    QString name;
    bool writing;

    void operator()(bool TParamWork::*member) const {
        if (writing) {
            settings.setValue(name, work.*member ? 1 : 0);
        } else if (const auto n = StoredNumber(settings.value(name))) {
            work.*member = *n != 0;
        }
    }
    void operator()(std::int32_t TParamWork::*member) const {
        if (writing) {
            settings.setValue(name, work.*member);
        } else if (const auto n = StoredNumber(settings.value(name))) {
            work.*member = *n;
        }
    }
    void operator()(const TextField& field) const {
        if (writing) {
            settings.setValue(name, QString::fromStdString(work.*field.member));
            return;
        }
        const QVariant value = settings.value(name);
        if (!value.isValid())
            return;
        const QString text = value.toString();
        if (UsableText(text, field.limit, field.member != &TParamWork::ListPathSave))
            work.*field.member = text.toStdString();
    }
    void operator()(const KindField& field) const {
        if (writing) {
            settings.setValue(name, static_cast<int>(work.*field.member));
        } else if (const QVariant value = settings.value(name); value.isValid()) {
            const auto n = StoredNumber(value);
            work.*field.member = MaskElementFromStored(field.element, n ? *n : -1);
        }
    }
};

} // namespace

TParamWork ReadParamWork(const std::string& programDir) {
    TParamWork work = TParamWork::Defaults(programDir);
    if (!SettingsFilesUsable())
        return work;
    QSettings settings = OpenSettings();
    for (const Setting& s : kSettings)
        std::visit(Accessor{settings, work, QString::fromLatin1(s.name), false}, s.field);
    return work;
}

bool WriteParamWork(const TParamWork& work) {
    if (!SettingsFilesUsable())
        return false;
    QSettings settings = OpenSettings();
    TParamWork copy = work;
    for (const Setting& s : kSettings)
        std::visit(Accessor{settings, copy, QString::fromLatin1(s.name), true}, s.field);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace zanor
