#include "files/ui/FormPanelChanges.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zanor {

namespace {

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* MakeLabel(QWidget* parent, const char* name, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText); // texts come from files
    QFont font = label->font();
    font.setPixelSize(15);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

TFormPanelChanges::TFormPanelChanges(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FormPanelChanges"));
    setWindowTitle(QStringLiteral("Изменения в приборе"));
    setModal(true);
    resize(760, 520);

    L_Heading = MakeLabel(this, "L_Heading", true);
    LV_Changes = new QTreeWidget(this);
    LV_Changes->setObjectName(QStringLiteral("LV_Changes"));
    LV_Changes->setRootIsDecorated(false);
    LV_Changes->setSelectionMode(QAbstractItemView::NoSelection);
    LV_Changes->setFocusPolicy(Qt::NoFocus);
    LV_Changes->setHeaderLabels({QStringLiteral("Страница"), QStringLiteral("Номер"),
                                 QStringLiteral("Параметр"), QStringLiteral("Было"),
                                 QStringLiteral("Будет")});
    LV_Changes->header()->setSectionsMovable(false);
    for (int column : {0, 1})
        LV_Changes->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    LV_Changes->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    LV_Changes->setColumnWidth(3, 130);
    LV_Changes->setColumnWidth(4, 130);
    LV_Changes->header()->setStretchLastSection(false);
    L_Rest = MakeLabel(this, "L_Rest", false);
    L_Backup = MakeLabel(this, "L_Backup", false);

    B_Refuse = new QPushButton(QStringLiteral("Отказаться"), this);
    B_Refuse->setObjectName(QStringLiteral("B_Refuse"));
    B_Write = new QPushButton(QStringLiteral("Записать"), this);
    B_Write->setObjectName(QStringLiteral("B_Write"));
    for (QPushButton* b : {B_Refuse, B_Write})
        b->setMinimumSize(160, 40);
    // Writing over a working panel is the step to think twice about: Enter refuses.
    B_Refuse->setDefault(true);
    B_Write->setAutoDefault(false);
    connect(B_Write, &QPushButton::clicked, this, &QDialog::accept);
    connect(B_Refuse, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(B_Write);
    buttons->addSpacing(24);
    buttons->addWidget(B_Refuse);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L_Heading);
    layout->addWidget(LV_Changes, 1);
    layout->addWidget(L_Rest);
    layout->addWidget(L_Backup);
    layout->addLayout(buttons);
}

void TFormPanelChanges::SetChanges(const std::vector<PanelChangeRow>& rows) {
    L_Heading->setText(QStringLiteral("На диске прибора уже записана другая конфигурация. "
                                      "Записать эту вместо неё? Изменится:"));
    LV_Changes->clear();
    LV_Changes->show();
    const std::size_t shown = std::min<std::size_t>(rows.size(), kShownRows);
    for (std::size_t i = 0; i < shown; ++i) {
        const PanelChangeRow& r = rows[i];
        QString parameter = Utf8(r.parameter);
        if (!parameter.isEmpty()) // some of the table's descriptions start in lower case
            parameter[0] = parameter[0].toUpper();
        new QTreeWidgetItem(
            LV_Changes, {Utf8(r.page), Utf8(r.item), parameter, Utf8(r.oldText), Utf8(r.newText)});
    }
    const std::size_t rest = rows.size() - shown;
    L_Rest->setText(
        rest ? QStringLiteral("… и ещё изменений: %1 (всего %2)").arg(rest).arg(rows.size())
             : QString());
    L_Rest->setVisible(rest != 0);
}

void TFormPanelChanges::SetUnreadable(const QString& reason) {
    L_Heading->setText(QStringLiteral("Файл конфигурации на диске прибора не читается (%1), "
                                      "поэтому показать, что изменится, нельзя. "
                                      "Записать эту конфигурацию вместо него?")
                           .arg(reason));
    LV_Changes->clear();
    LV_Changes->hide();
    L_Rest->clear();
    L_Rest->hide();
}

void TFormPanelChanges::SetBackupPath(const QString& path) {
    L_Backup->setText(QStringLiteral("Прежний файл будет сохранён: ") +
                      QDir::toNativeSeparators(path));
}

} // namespace zanor
