/*
 * Builds and runs the working-settings dialog. BuildControls, called once from the constructor,
 * lays out every control at fixed positions and wires its signals. Each showing centres the
 * dialog, refills the controls from the TParamWork record through FillFromParamWork and redraws
 * the picture buttons. The mask texts and kind buttons feed FormExampleText, which keeps a sample
 * file name up to date, and eventFilter blocks characters a file name can't hold and limits typing
 * in the save folder. Only B_OKClick writes back: it copies the controls into the record, stores
 * it and closes with mrOk. Cancel, Escape and the close box end with mrCancel and leave the record
 * untouched.
 */
#include "files/ui/FormConfig.h"

#include "files/ui/FormPathTree.h"
#include "files/ui/SettingsStore.h"
#include "widgets/ApplicationHints.h"
#include "widgets/InputRule.h"
#include "widgets/Unit_SetColor.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace zanor {
namespace {

// The dialog's fixed size. The folder row, the mask group and the example line take their widths
// from kWidth, and the OK and cancel buttons end 20 pixels above the bottom that kHeight sets.
constexpr int kWidth = 680;
constexpr int kHeight = 600;
// Mask captions are maroon while the mask is on and grey while it is off; EnableMaskItems picks
// between them.
const QColor kMaroon(128, 0, 0);
const QColor kGrey(128, 128, 128);

// Object-name stems of the five kind buttons, in TMaskElement order. The element number is
// appended, so kind 1 of element 2 is named RB_MaskPref2. kKindCaptions holds their UTF-8 captions
// in the same order.
const char* const kKindNames[5] = {"RB_MaskEmpty", "RB_MaskPref", "RB_MaskName", "RB_MaskIdent",
                                   "RB_MaskSuff"};
const char* const kKindCaptions[5] = {"Пусто", "Префикс", "Псевдоним", "Идентификатор", "Постфикс"};

// The group's caption colour; the controls inside keep the usual text colours.
void ColourCaption(QGroupBox* group, const QColor& colour) {
    // WindowText is set in all three colour groups, so the caption keeps the given colour whether
    // the window is active or inactive and also when the group is disabled. Children inherit this
    // palette, which is why KeepOwnTextColour resets the controls inside.
    QPalette palette = group->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(g, QPalette::WindowText, colour);
    group->setPalette(palette);
}

// Keeps a control's text colours from following the palette of the group it sits in.
void KeepOwnTextColour(QWidget* control) {
    // The colours come from the application palette for this control. Setting them on the control
    // itself stops the group box's WindowText from passing down to it.
    const QPalette app = QApplication::palette(control);
    QPalette palette = control->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(g, QPalette::WindowText, app.color(g, QPalette::WindowText));
    control->setPalette(palette);
}

// Decodes the record's std::string fields as UTF-8.
QString ToQString(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Removes what a file name can't hold from a mask text that arrived other than by typing.
void DropCharsNotInFileName(QLineEdit* edit) {
    // Only ASCII characters are tested, so letters of other scripts always stay. Comparing sizes
    // limits setText, which emits textChanged again, to the case where something was actually
    // removed. Without that check the handler would keep calling itself.
    QString text = edit->text();
    const qsizetype before = text.size();
    text.removeIf(
        [](QChar c) { return c.unicode() < 128 && IsCharNotInFileName(char(c.unicode())); });
    if (text.size() != before)
        edit->setText(text);
}

} // namespace

// Buttons is created in the initialiser list, before BuildControls, because the picture buttons
// built there take their pictures and captions from it. The fixed size is applied only after the
// controls exist.
TDialogConfig::TDialogConfig(TParamWork& work, const Drives& drives, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      Work(work), DrivesSource(drives),
      Buttons(new TFormButtons(this, ConfigButtonPictures(), ConfigCaptions())) {
    setObjectName(QStringLiteral("DialogConfig"));
    setWindowTitle(QStringLiteral("Параметры работы"));
    setModal(true);
    SetHelpHint(this, 2000);
    BuildControls();
    setFixedSize(kWidth, kHeight);
}

// Creates every control with absolute geometry and an object name equal to its member name. It
// then attaches help hints and focus colouring, links labels to their fields and connects the
// signals. No values are taken from the record here.
void TDialogConfig::BuildControls() {
    auto label = [](QWidget* parent, const char* name, const QString& text, const QRect& r) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
        return l;
    };
    auto edit = [](QWidget* parent, const char* name, const QRect& r, int maxLength) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(r);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        AttachFocusColor(e);
        return e;
    };
    auto radio = [](QWidget* parent, const QString& name, const QString& text, const QRect& r) {
        auto* b = new QRadioButton(text, parent);
        b->setObjectName(name);
        // Only the circle and the caption take a click, so the button is no wider than they.
        b->setGeometry(r.x(), r.y(), std::min(r.width(), b->sizeHint().width()), r.height());
        AttachFocusColor(b);
        return b;
    };
    auto check = [](QWidget* parent, const char* name, const QString& text, const QRect& r) {
        auto* c = new QCheckBox(text, parent);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(r);
        AttachFocusColor(c);
        return c;
    };

    CB_HideHint = check(this, "CB_HideHint", QStringLiteral("Скрыть всплывающие подсказки"),
                        QRect(14, 12, 360, 22));
    L_PortTM =
        label(this, "L_PortTM", QStringLiteral("COM-порт iButton:"), QRect(390, 12, 120, 22));
    // The port field takes at most three characters and only what the digital input rule accepts.
    ME_PortTM = edit(this, "ME_PortTM", QRect(520, 10, 60, 24), 3);
    AttachInputRule(ME_PortTM, InputRule::Digital);
    ME_PortTM->setText(QStringLiteral("123"));

    L_OpenMode = label(this, "L_OpenMode", QStringLiteral("Режим открытия/сохранения :"),
                       QRect(14, 44, 210, 22));
    RB_OpenNormal = radio(this, QStringLiteral("RB_OpenNormal"), QStringLiteral("обычный"),
                          QRect(230, 44, 110, 22));
    RB_OpenList = radio(this, QStringLiteral("RB_OpenList"), QStringLiteral("список "),
                        QRect(350, 44, 110, 22));

    L_SavePath = label(this, "L_SavePath", QStringLiteral("Каталог сохранения файлов:"),
                       QRect(14, 78, 210, 22));
    // The folder field runs from x 230 to kWidth − 70 (610), which leaves room for the 40-pixel
    // picker button at kWidth − 60.
    E_SavePath = edit(this, "E_SavePath", QRect(230, 76, kWidth - 300, 26), 0);
    B_SavePath =
        CreatePictureButton(this, "B_SavePath", QRect(kWidth - 60, 74, 40, 30), 3, Buttons);

    CB_SaveMask = check(this, "CB_SaveMask",
                        QStringLiteral("При сохранении формировать имя файла по маске :"),
                        QRect(14, 114, 500, 22));
    // Every mask setting lives inside GB_SaveMask, so EnableMaskItems can enable or disable them
    // all through it.
    GB_SaveMask = new QGroupBox(QStringLiteral("Пораметры формирования имени файла"), this);
    GB_SaveMask->setObjectName(QStringLiteral("GB_SaveMask"));
    GB_SaveMask->setGeometry(8, 142, kWidth - 16, 284);

    L_MaskPref =
        label(GB_SaveMask, "L_MaskPref", QStringLiteral("Префикс:"), QRect(12, 30, 80, 22));
    E_MaskPref = edit(GB_SaveMask, "E_MaskPref", QRect(96, 28, 150, 26), kMaskTextLimit);
    L_MaskSuff =
        label(GB_SaveMask, "L_MaskSuff", QStringLiteral("Постфикс:"), QRect(300, 30, 80, 22));
    E_MaskSuff = edit(GB_SaveMask, "E_MaskSuff", QRect(384, 28, 150, 26), kMaskTextLimit);
    // Three delimiter columns, 190 pixels apart; each edit holds a single character.
    for (int i = 0; i < 3; ++i) {
        const int left = 12 + i * 190;
        const QByteArray n = QByteArray::number(i + 1);
        L_MaskDelimiter[i] =
            label(GB_SaveMask, ("L_MaskDelimiter" + n).constData(),
                  QStringLiteral("Разделитель №%1:").arg(i + 1), QRect(left, 66, 128, 22));
        E_MaskDelimiter[i] = edit(GB_SaveMask, ("E_MaskDelimiter" + n).constData(),
                                  QRect(left + 132, 64, 30, 26), 1);
        E_MaskDelimiter[i]->setAlignment(Qt::AlignCenter);
    }
    // Each element group's width is the mask group's inner width, less 12-pixel side margins and
    // three 8-pixel gaps, divided by four. At kWidth 680 the group is 664 wide, so (664 − 24 − 24)
    // / 4 = 154 and the groups start at x 12, 174, 336 and 498.
    const int groupWidth = (GB_SaveMask->width() - 24 - 3 * 8) / 4;
    for (int g = 0; g < kMaskElementCount; ++g) {
        auto* group = new QGroupBox(QStringLiteral("Элемент №%1").arg(g + 1), GB_SaveMask);
        group->setObjectName(QStringLiteral("GB_Mask%1").arg(g + 1));
        group->setGeometry(12 + g * (groupWidth + 8), 102, groupWidth, 170);
        SetHelpHint(group, 2120);
        // Each element has five kind buttons. Because they share the element's group box as
        // parent, they are exclusive only among themselves. Every toggle recomputes the example.
        for (int k = 0; k < 5; ++k) {
            RB_Mask[g][k] = radio(group, QStringLiteral("%1%2").arg(kKindNames[k]).arg(g + 1),
                                  QString::fromUtf8(kKindCaptions[k]),
                                  QRect(10, 26 + k * 28, groupWidth - 16, 24));
            SetHelpHint(RB_Mask[g][k], 2121 + k);
            KeepOwnTextColour(RB_Mask[g][k]);
            connect(RB_Mask[g][k], &QRadioButton::toggled, this, &TDialogConfig::FormExampleText);
        }
        GB_Mask[g] = group;
    }

    L_Example =
        label(this, "L_Example", QStringLiteral("Пример формирования имени файла по маске:"),
              QRect(14, 434, kWidth - 28, 22));
    ST_Example = label(this, "ST_Example", QString(), QRect(14, 458, kWidth - 28, 30));
    ST_Example->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Plain text, so whatever is typed into the mask texts appears literally in the example.
    ST_Example->setTextFormat(Qt::PlainText);
    QFont exampleFont = ST_Example->font();
    exampleFont.setBold(true);
    ST_Example->setFont(exampleFont);

    B_Cancel =
        CreatePictureButton(this, "B_Cancel", QRect(36, kHeight - 49 - 20, 170, 49), 1, Buttons);
    B_OK = CreatePictureButton(this, "B_OK", QRect(kWidth - 36 - 170, kHeight - 49 - 20, 170, 49),
                               2, Buttons);
    // OK is the default button, so Enter in a field confirms the dialog.
    B_OK->setDefault(true);
    B_OK->setToolTip(QStringLiteral("Применить сделанные настройки"));
    B_Cancel->setToolTip(QStringLiteral("Отменить изменения настроек"));

    // The direct children of the mask group, other than the element groups, keep their normal text
    // colour when the caption is coloured. The kind buttons were already reset as they were
    // created.
    for (QWidget* w : GB_SaveMask->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QGroupBox*>(w))
            KeepOwnTextColour(w);

    SetHelpHint(CB_HideHint, 2001);
    SetHelpHint(L_OpenMode, 2002);
    SetHelpHint(RB_OpenNormal, 2003);
    SetHelpHint(RB_OpenList, 2004);
    SetHelpHint(L_SavePath, 2005);
    SetHelpHint(E_SavePath, 2005);
    SetHelpHint(B_SavePath, 2006);
    SetHelpHint(CB_SaveMask, 2007);
    SetHelpHint(GB_SaveMask, 2100);
    for (QWidget* w : {static_cast<QWidget*>(L_MaskPref), static_cast<QWidget*>(E_MaskPref)})
        SetHelpHint(w, 2110);
    for (QWidget* w : {static_cast<QWidget*>(L_MaskSuff), static_cast<QWidget*>(E_MaskSuff)})
        SetHelpHint(w, 2111);
    for (int i = 0; i < 3; ++i) {
        SetHelpHint(L_MaskDelimiter[i], 2112 + i);
        SetHelpHint(E_MaskDelimiter[i], 2112 + i);
    }
    SetHelpHint(L_Example, 2130);
    SetHelpHint(ST_Example, 2130);

    LinkLabel(L_SavePath, E_SavePath);
    LinkLabel(L_MaskPref, E_MaskPref);
    LinkLabel(L_MaskSuff, E_MaskSuff);
    for (int i = 0; i < 3; ++i)
        LinkLabel(L_MaskDelimiter[i], E_MaskDelimiter[i]);
    LinkLabel(L_PortTM, ME_PortTM);
    L_OpenMode->installEventFilter(this); // focuses whichever mode is selected

    // Typing a character that a file name can't hold does nothing in the mask texts; what
    // arrives by paste loses those characters.
    for (QLineEdit* e :
         {E_MaskPref, E_MaskSuff, E_MaskDelimiter[0], E_MaskDelimiter[1], E_MaskDelimiter[2]}) {
        e->installEventFilter(this);
        // Characters are dropped before the example is rebuilt, so the example never shows them.
        connect(e, &QLineEdit::textChanged, this, [this, e] {
            DropCharsNotInFileName(e);
            FormExampleText();
        });
    }
    // Filtered only so that eventFilter can apply the typed-length limit.
    E_SavePath->installEventFilter(this);

    // Hint visibility changes as soon as the box is toggled, not only on confirmation. Nothing
    // happens when no TApplicationHints instance exists.
    connect(CB_HideHint, &QCheckBox::toggled, this, [](bool hide) {
        if (TApplicationHints* hints = TApplicationHints::Instance())
            hints->SetShowHints(!hide);
    });
    // Only RB_OpenList is connected. Its toggled signal fires both when it is checked and when
    // RB_OpenNormal takes over, so the folder row follows either change.
    connect(RB_OpenList, &QRadioButton::toggled, this, &TDialogConfig::SetOpenMode);
    connect(CB_SaveMask, &QCheckBox::toggled, this, &TDialogConfig::EnableMaskItems);
    connect(B_SavePath, &QPushButton::clicked, this, &TDialogConfig::B_SavePathClick);
    connect(B_OK, &QPushButton::clicked, this, &TDialogConfig::B_OKClick);
    connect(B_Cancel, &QPushButton::clicked, this, &TDialogConfig::B_CancelClick);
}

// The buddy gives the label's mnemonic a target, and the event filter also makes a click on the
// label focus the field.
void TDialogConfig::LinkLabel(QLabel* label, QWidget* field) {
    label->setBuddy(field);
    label->installEventFilter(this);
}

// Mouse presses on linked labels move focus to their field, and key presses are checked before the
// edit sees them. Returning true swallows the key; anything else falls through to QDialog's
// filter.
bool TDialogConfig::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == L_OpenMode) {
            (RB_OpenList->isChecked() ? RB_OpenList : RB_OpenNormal)
                ->setFocus(Qt::MouseFocusReason);
        } else if (auto* label = qobject_cast<QLabel*>(watched)) {
            // Disabled or hidden fields are skipped, such as the folder field in normal open mode
            // or the port field that FillFromParamWork hides.
            QWidget* field = label->buddy();
            if (field && field->isEnabled() && field->isVisible())
                field->setFocus(Qt::MouseFocusReason);
        }
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (watched == E_SavePath) {
            // The folder takes at most 16 typed characters; a longer one comes from the picker.
            const bool types = !text.isEmpty() && text.at(0).isPrint() &&
                               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            // Typing replaces the selection, so only the characters outside it count. With 16
            // characters and 3 selected, 13 remain and the key is let through; with nothing
            // selected it is refused. Ctrl and Alt combinations and keys with non-printing text,
            // such as Backspace, pass.
            if (types && E_SavePath->text().size() - E_SavePath->selectedText().size() >=
                             kSavePathTypedLimit)
                return true;
        } else {
            // If any character in the key's text is rejected by IsCharNotInFileName, the whole key
            // press is blocked.
            for (const QChar c : text)
                if (c.unicode() < 128 && IsCharNotInFileName(static_cast<char>(c.unicode())))
                    return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The save folder matters only in list mode, so its label, field and picker button are enabled
// only then.
void TDialogConfig::SetOpenMode(bool list) {
    L_SavePath->setEnabled(list);
    E_SavePath->setEnabled(list);
    B_SavePath->setEnabled(list);
}

// Disabling GB_SaveMask disables everything inside it, and the captions of the group and of each
// element group turn grey to match.
void TDialogConfig::EnableMaskItems(bool on) {
    GB_SaveMask->setEnabled(on);
    const QColor colour = on ? kMaroon : kGrey;
    ColourCaption(GB_SaveMask, colour);
    for (QGroupBox* group : GB_Mask)
        ColourCaption(group, colour);
}

// SetOpenMode and EnableMaskItems are called directly because setChecked emits toggled only when
// the state changes. When the record matches what the controls already show, the connected slots
// would not run.
void TDialogConfig::FillFromParamWork() {
    CB_HideHint->setChecked(Work.HideHint);
    L_PortTM->hide();
    ME_PortTM->hide();
    E_SavePath->setText(ToQString(Work.ListPathSave));
    RB_OpenList->setChecked(Work.ListModeOpenSave);
    RB_OpenNormal->setChecked(!Work.ListModeOpenSave);
    SetOpenMode(Work.ListModeOpenSave);
    EnableMaskItems(Work.MaskMode);
    CB_SaveMask->setChecked(Work.MaskMode);
    E_MaskPref->setText(ToQString(Work.MaskPref));
    E_MaskDelimiter[0]->setText(ToQString(Work.MaskDelim1));
    E_MaskDelimiter[1]->setText(ToQString(Work.MaskDelim2));
    E_MaskDelimiter[2]->setText(ToQString(Work.MaskDelim3));
    E_MaskSuff->setText(ToQString(Work.MaskSuff));
    const std::uint8_t kinds[kMaskElementCount] = {Work.MaskIdent1, Work.MaskIdent2,
                                                   Work.MaskIdent3, Work.MaskIdent4};
    // MaskElementFromStored turns element g+1's stored byte into a kind index. Checking that
    // button unchecks the others in the same group.
    for (int g = 0; g < kMaskElementCount; ++g)
        RB_Mask[g][MaskElementFromStored(g + 1, kinds[g])]->setChecked(true);
    // Recomputed once at the end, because the setText and setChecked calls above may have
    // triggered it while only part of the record was applied.
    FormExampleText();
    B_Cancel->setFocus(Qt::OtherFocusReason);
}

// Returns the index of the first checked kind button, which is its TMaskElement value, or meEmpty
// when none of the five is checked.
std::uint8_t TDialogConfig::SelectedKind(int element) const {
    for (int k = 0; k < 5; ++k)
        if (RB_Mask[element][k]->isChecked())
            return static_cast<std::uint8_t>(k);
    return meEmpty;
}

// Passes the current kinds, texts and delimiters, with the fixed sample alias and identifier, to
// BuildMaskFileName, so the example reflects edits that are not yet saved.
void TDialogConfig::FormExampleText() {
    auto text = [](const QLineEdit* e) {
        return e->text().toStdString();
    };
    ST_Example->setText(QString::fromStdString(BuildMaskFileName(
        SelectedKind(0), SelectedKind(1), SelectedKind(2), SelectedKind(3), text(E_MaskPref),
        text(E_MaskSuff), text(E_MaskDelimiter[0]), text(E_MaskDelimiter[1]),
        text(E_MaskDelimiter[2]), kMaskSampleAlias, kMaskSampleIdent)));
}

// The picker opens at the folder in the field and copies its choice back only on mrOk. Focus
// returns to the field either way. A picked path can be longer than the typed limit, because
// setText bypasses eventFilter.
void TDialogConfig::B_SavePathClick() {
    TFormSelectPathTree* picker = PathTree();
    picker->PickedPath = E_SavePath->text();
    if (picker->exec() == mrOk)
        E_SavePath->setText(picker->PickedPath);
    E_SavePath->setFocus(Qt::OtherFocusReason);
}

// Created on the first call with the dialog as its parent, so Qt deletes it with the dialog; later
// calls reuse it.
TFormSelectPathTree* TDialogConfig::PathTree() {
    if (!PathTreeWindow)
        PathTreeWindow = new TFormSelectPathTree(DrivesSource, this);
    return PathTreeWindow;
}

// Copies every control into the record and then stores it. The dialog closes with mrOk even when
// WriteParamWork fails, and Stored() reports the outcome. A port text that doesn't parse as an
// integer, including an empty one, becomes 0.
void TDialogConfig::B_OKClick() {
    bool portOk = false;
    const int port = ME_PortTM->text().toInt(&portOk);
    Work.PortTM = portOk ? port : 0;
    Work.ListModeOpenSave = RB_OpenList->isChecked();
    // The saved folder always gets a trailing separator from WithTrailingSeparator, whatever the
    // field holds.
    Work.ListPathSave = WithTrailingSeparator(E_SavePath->text().toStdString());
    Work.HideHint = CB_HideHint->isChecked();
    if (TApplicationHints* hints = TApplicationHints::Instance())
        hints->SetShowHints(!Work.HideHint);
    Work.MaskMode = CB_SaveMask->isChecked();
    Work.MaskPref = E_MaskPref->text().toStdString();
    Work.MaskDelim1 = E_MaskDelimiter[0]->text().toStdString();
    Work.MaskDelim2 = E_MaskDelimiter[1]->text().toStdString();
    Work.MaskDelim3 = E_MaskDelimiter[2]->text().toStdString();
    Work.MaskSuff = E_MaskSuff->text().toStdString();
    Work.MaskIdent1 = SelectedKind(0);
    Work.MaskIdent2 = SelectedKind(1);
    Work.MaskIdent3 = SelectedKind(2);
    Work.MaskIdent4 = SelectedKind(3);
    StoreSucceeded = WriteParamWork(Work);
    done(mrOk);
}

void TDialogConfig::B_CancelClick() {
    done(mrCancel);
}

// Escape, the close box and the cancel button all end with done(mrCancel), so callers see the same
// result for every way of cancelling.
void TDialogConfig::reject() {
    done(mrCancel);
}

// Runs on every showing, so the record is reloaded and edits from a cancelled session never come
// back.
void TDialogConfig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnOwner(this);
    FillFromParamWork();
    Buttons->DrawAll();
}

// A bare Escape, or Escape from the keypad, clicks B_Cancel. Escape with any other modifier goes
// to QDialog's own handling.
void TDialogConfig::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
        B_Cancel->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace zanor
