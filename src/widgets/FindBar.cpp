/*
 * A bar that stays hidden until Open, takes the search text and reports the outcome, but finds
 * nothing itself. A filter on the field catches Enter and Escape and turns them into FindRequested
 * and CloseRequested. The owning window answers these signals and passes the found item back
 * through ShowResult.
 */
#include "widgets/FindBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace zanor {

TFindBar::TFindBar(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    Caption = new QLabel(QStringLiteral("Найти:"), this);
    Caption->setObjectName(QStringLiteral("L_Find"));
    QFont bold = Caption->font();
    bold.setBold(true);
    Caption->setFont(bold);
    FindField = new QLineEdit(this);
    FindField->setObjectName(QStringLiteral("E_Find"));
    FindField->setFixedWidth(240);
    FindField->setToolTip(QStringLiteral("Номер, имя или показанный код; Enter или F3 - "
                                         "следующий, Shift+F3 - предыдущий, Esc - закрыть"));
    Caption->setBuddy(FindField);
    ResultLabel = new QLabel(this);
    ResultLabel->setObjectName(QStringLiteral("L_FindResult"));
    ResultLabel->setFont(bold);
    layout->addWidget(Caption);
    layout->addWidget(FindField);
    // The result label takes the stretch, so the caption and the 240-pixel field stay packed at
    // the left.
    layout->addWidget(ResultLabel, 1);
    FindField->installEventFilter(this);
    hide();
}

void TFindBar::Open() {
    show();
    raise();
    FindField->setFocus(Qt::ShortcutFocusReason);
    FindField->selectAll();
}

void TFindBar::ShowResult(int item) {
    // Any item number above 0 counts as found: 12 gives "№ 12", while 0 or below gives "не
    // найдено".
    ResultLabel->setText(item > 0 ? QStringLiteral("№ ") + QString::number(item)
                                  : QStringLiteral("не найдено"));
}

bool TFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FindField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Shift with Enter asks for the previous match with -1, plain Enter for the next with
            // +1.
            emit FindRequested((key->modifiers() & Qt::ShiftModifier) ? -1 : 1);
            return true;
        case Qt::Key_Escape:
            emit CloseRequested();
            return true;
        default:
            break;
        }
    }
    // All other keys, and all events of other objects, go on unchanged, so the field edits as
    // usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace zanor
