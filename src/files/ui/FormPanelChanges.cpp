/*
 * Asks whether to overwrite the configuration already on the panel's disk. Before showing the
 * dialog, the caller fills it in one of two ways. SetChanges lists each changed parameter grouped
 * by page, with per-page and total counts. SetUnreadable instead explains that the old file can't
 * be read and hides the list and counts. SetBackupPath fills the line that says where the old file
 * will be kept, and B_Write accepts while B_Refuse rejects.
 */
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

// Decodes using the string's explicit length, so the whole std::string is read as UTF-8.
QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Makes every text label of the dialog: word-wrapped, with a 15-pixel font that is bold only for
// the heading.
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
    resize(900, 560);

    L_Heading = MakeLabel(this, "L_Heading", true);
    L_Counts = MakeLabel(this, "L_Counts", false);
    LV_Changes = new QTreeWidget(this);
    LV_Changes->setObjectName(QStringLiteral("LV_Changes"));
    LV_Changes->setRootIsDecorated(false);
    LV_Changes->setUniformRowHeights(true);
    // The list takes the keys, so PageUp, PageDown, Home and End scroll it; Enter still reaches
    // the default button.
    LV_Changes->setSelectionMode(QAbstractItemView::SingleSelection);
    LV_Changes->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Changes->setFocusPolicy(Qt::StrongFocus);
    LV_Changes->setHeaderLabels({QStringLiteral("Страница"), QStringLiteral("Номер"),
                                 QStringLiteral("Параметр"), QStringLiteral("Было"),
                                 QStringLiteral("Будет")});
    LV_Changes->header()->setSectionsMovable(false);
    // The page and number columns fit their contents and the parameter column takes the spare
    // width. The old and new value columns stay at 170 pixels because the last section no longer
    // stretches.
    for (int column : {0, 1})
        LV_Changes->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    LV_Changes->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    LV_Changes->setColumnWidth(3, 170);
    LV_Changes->setColumnWidth(4, 170);
    LV_Changes->header()->setStretchLastSection(false);
    L_Backup = MakeLabel(this, "L_Backup", false);

    B_Refuse = new QPushButton(QStringLiteral("Отказаться"), this);
    B_Refuse->setObjectName(QStringLiteral("B_Refuse"));
    B_Write = new QPushButton(QStringLiteral("Записать"), this);
    B_Write->setObjectName(QStringLiteral("B_Write"));
    for (QPushButton* b : {B_Refuse, B_Write})
        b->setMinimumSize(160, 40);
    // Writing over a working panel is the step to think twice about: Enter refuses.
    B_Refuse->setDefault(true);
    // Without this, B_Write would become the default while it has focus, and Enter would then
    // write.
    B_Write->setAutoDefault(false);
    connect(B_Write, &QPushButton::clicked, this, &QDialog::accept);
    connect(B_Refuse, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Write stands to the left of Refuse, but the tab order runs from the list to Refuse and then
    // to Write.
    buttons->addWidget(B_Write);
    buttons->addSpacing(24);
    buttons->addWidget(B_Refuse);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L_Heading);
    layout->addWidget(L_Counts);
    layout->addWidget(LV_Changes, 1);
    layout->addWidget(L_Backup);
    setTabOrder(LV_Changes, B_Refuse);
    setTabOrder(B_Refuse, B_Write);
    layout->addLayout(buttons);
}

// Fills the list from the groups that GroupPanelChanges returns. The list and counts are shown
// again because SetUnreadable may have hidden them during an earlier use of the same dialog.
void TFormPanelChanges::SetChanges(const std::vector<PanelChangeRow>& rows) {
    L_Heading->setText(QStringLiteral("На диске прибора уже записана другая конфигурация. "
                                      "Записать эту вместо неё? Изменится:"));
    LV_Changes->clear();
    LV_Changes->show();
    QStringList counts;
    bool shaded = false;
    for (const PanelChangeGroup& group : GroupPanelChanges(rows)) {
        // Adds one "page — count" entry per group to the counts line; the total shown is the
        // number of rows passed in.
        counts << QStringLiteral("%1 — %2").arg(Utf8(group.page)).arg(group.rows.size());
        // Pages take turns in shading, and a page's first row names it in bold.
        const QBrush band = shaded ? palette().base().color().darker(106) : palette().base();
        // darker(106) makes the shaded band about 6% darker than the base. With three pages, the
        // first and third are plain and the second is shaded.
        shaded = !shaded;
        bool first = true;
        for (const PanelChangeRow& r : group.rows) {
            auto* item =
                new QTreeWidgetItem(LV_Changes, {Utf8(r.page), Utf8(r.item), Utf8(r.parameter),
                                                 Utf8(r.oldText), Utf8(r.newText)});
            for (int c = 0; c < LV_Changes->columnCount(); ++c)
                item->setBackground(c, band);
            if (first) {
                QFont bold = item->font(0);
                bold.setBold(true);
                item->setFont(0, bold);
                first = false;
            }
        }
    }
    L_Counts->setText(QStringLiteral("По страницам: ") + counts.join(QStringLiteral(", ")) +
                      QStringLiteral(" (всего %1)").arg(rows.size()));
    L_Counts->show();
    // The first row becomes current and the list takes focus, so the paging keys work at once;
    // with no rows, nothing is selected.
    if (QTreeWidgetItem* first = LV_Changes->topLevelItem(0))
        LV_Changes->setCurrentItem(first);
    LV_Changes->setFocus(Qt::OtherFocusReason);
}

// Puts the reason into the heading and hides the list and counts, since there are no rows to show.
// The backup line is left to SetBackupPath.
void TFormPanelChanges::SetUnreadable(const QString& reason) {
    L_Heading->setText(QStringLiteral("Файл конфигурации на диске прибора не читается (%1), "
                                      "поэтому показать, что изменится, нельзя. "
                                      "Записать эту конфигурацию вместо него?")
                           .arg(reason));
    LV_Changes->clear();
    LV_Changes->hide();
    L_Counts->clear();
    L_Counts->hide();
}

void TFormPanelChanges::SetBackupPath(const QString& path) {
    L_Backup->setText(QStringLiteral("Прежний файл будет сохранён: ") +
                      QDir::toNativeSeparators(path));
}

} // namespace zanor
