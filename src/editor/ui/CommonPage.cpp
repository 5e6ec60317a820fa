// Page "Общие": the file keys and the administrator password; and the page "Режимы", whose tab
// stays hidden while its two groups of device modes are shown on "Общие".
#include "editor/ui/CommonPage.h"
#include "editor/ui/ModelText.h"

#include "widgets/PageControls.h"
#include "widgets/Unit_SetColor.h"

#include "model/DeviceConfig.h"
#include "model/SharedState.h"
#include "textformat/Cp1251.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

namespace zanor {
namespace {

// Character limits handed to the edits: 32 for each file key, 5 for the password.
constexpr int kFileKeyLimit = 32;
constexpr int kPasswordLimit = 5;
// Height of every one-line label, edit and combo on these pages; the rows of "Общие" sit 30 pixels
// apart.
constexpr int kRowHeight = 24;

// A check box owned by its parent widget, given an object name so it can be found by name, at a
// fixed rectangle.
QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& text,
                     const QRect& geometry) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    return box;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& title,
                     const QRect& geometry) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QLatin1String(name));
    group->setGeometry(geometry);
    return group;
}

TPageEdit* MakeEdit(QWidget* parent, const char* name, const QRect& geometry, int limit,
                    InputRule rule) {
    auto* edit = new TPageEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    edit->SetLimit(limit);
    edit->SetRule(rule);
    return edit;
}

// A field still showing the stored text leaves the stored bytes alone; an edited one is stored
// as typed (its filters let only Windows-1251 characters in).
template <class Setter>
void UnloadText(const TPageEdit* field, const std::string& stored, Setter store) {
    // Comparing against FromModel of the stored bytes means an untouched field never rewrites the
    // configuration, even when those bytes would not convert back to the same text.
    if (field->text() == FromModel(stored))
        return;
    store(ToModel(field->text()));
}

// Paints the combo's two labels with it on entry and exit, as its band.
class ComboLabelsFocus : public QObject {
public:
    // Parented to the page, so Qt deletes the filter together with the page.
    explicit ComboLabelsFocus(TCommonPage* page) : QObject(page), Page(page) {}

protected:
    // Only focus events of the power-off combo are acted on; returning the base result lets every
    // event go on to the combo as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == Page->CB_Mode_PowerOffMode) {
            if (event->type() == QEvent::FocusIn)
                Page->CB_Mode_PowerOffMode_Enter();
            else if (event->type() == QEvent::FocusOut)
                Page->CB_Mode_PowerOffMode_Exit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TCommonPage* Page;
};

// Formats the shock sensor level for the label beside the slider: level 3 gives " (3)".
QString LevelText(int level) {
    return QStringLiteral(" (") + QString::number(level) + QStringLiteral(")");
}

} // namespace

TCommonPage::TCommonPage(SharedState& state, TPageHost& host) : State(state), Host(host) {}

// Lays out the two file-key edits and the password edit in rows 30 pixels apart, starting at 36.
// Must run before MoveModeGroups, which takes its place from the hidden phone group.
void TCommonPage::Create_Common() {
    QWidget* page = this;
    const int labelLeft = 8;
    const int fieldLeft = 290;
    int top = 36;
    L_Common_KEY = MakeLabel(page, "L_Common_KEY", QStringLiteral("Ключ шифрования конфигурации :"),
                             QRect(labelLeft, top, fieldLeft - labelLeft - 4, kRowHeight));
    E_Common_KEY = MakeEdit(page, "E_Common_KEY", QRect(fieldLeft, top, 340, kRowHeight),
                            kFileKeyLimit, InputRule::TextSpace);
    top += 30;
    L_Common_KEYOld =
        MakeLabel(page, "L_Common_KEYOld", QStringLiteral("\"Старый\" ключ (для смены ключа):"),
                  QRect(labelLeft, top, fieldLeft - labelLeft - 4, kRowHeight));
    E_Common_KEYOld = MakeEdit(page, "E_Common_KEYOld", QRect(fieldLeft, top, 340, kRowHeight),
                               kFileKeyLimit, InputRule::TextSpace);
    top += 30;
    L_Common_Password = MakeLabel(page, "L_Common_Password", QString(),
                                  QRect(labelLeft, top, fieldLeft - labelLeft - 4, kRowHeight));
    L_Common_Password->setText(QStringLiteral("Пароль администратора                  :"));
    // The password edit accepts digits only, up to kPasswordLimit of them.
    E_Common_Password = MakeEdit(page, "E_Common_Password", QRect(fieldLeft, top, 80, kRowHeight),
                                 kPasswordLimit, InputRule::Digital);

    // The SIM phone numbers and the balance control belong to a variant with a modem; their
    // place is where the device modes go.
    G_PhonesNumber = MakeGroup(page, "G_PhonesNumber", QString(), QRect(8, 128, 764, 100));
    G_Common_ParamBalance =
        MakeGroup(page, "G_Common_ParamBalance", QString(), QRect(8, 232, 764, 100));
    // Both groups stay hidden but exist, because MoveModeGroups reads G_PhonesNumber's position.
    G_PhonesNumber->hide();
    G_Common_ParamBalance->hide();

    // Each row's label and field share one help topic; AttachField registers the field under the
    // common page and LinkLabel pairs it with its label.
    const struct {
        QLabel* label;
        TPageEdit* field;
        int hint;
    } rows[] = {{L_Common_KEY, E_Common_KEY, 101},
                {L_Common_KEYOld, E_Common_KEYOld, 102},
                {L_Common_Password, E_Common_Password, 103}};
    for (const auto& row : rows) {
        SetHelpHint(row.label, row.hint);
        SetHelpHint(row.field, row.hint);
        Host.AttachField(row.field, TPageHost::fpCommon);
        Host.LinkLabel(row.label, row.field);
    }
}

void TCommonPage::Create_Mode() {
    // Built here at once: the hidden page "Режимы" never shows them.
    QWidget* page = this;
    GB_Mode_GuardDevice = MakeGroup(page, "GB_Mode_GuardDevice",
                                    QStringLiteral("Режимы функционирования охранного прибора"),
                                    QRect(8, 8, 764, 98));
    CB_Mode_UnlockMode =
        MakeCheck(GB_Mode_GuardDevice, "CB_Mode_UnlockMode",
                  QStringLiteral("При снятии сначала выполняется сброс пожарных шлейфов и сирены"),
                  QRect(12, 22, 740, 22));
    CB_Mode_EnterEnable =
        MakeCheck(GB_Mode_GuardDevice, "CB_Mode_EnterEnable",
                  QStringLiteral("Формировать сообщение \"ВХОД\" при нарушении шлейфа с задержкой"),
                  QRect(12, 46, 740, 22));
    // The label and the check box of the link ban share one rectangle, and both get the same help
    // topic.
    L_Mode_LockNoIP =
        MakeLabel(GB_Mode_GuardDevice, "L_Mode_LockNoIP", QString(), QRect(12, 70, 740, 22));
    CB_Mode_LockNoIP =
        MakeCheck(GB_Mode_GuardDevice, "CB_Mode_LockNoIP", QString(), QRect(12, 70, 740, 22));
    CB_Mode_LockNoIP->setText(
        QStringLiteral("Запрещена постановка на охрану при отсутствии связи с УТ"));

    GB_Mode_Common =
        MakeGroup(page, "GB_Mode_Common", QStringLiteral("Общие режимы"), QRect(8, 110, 764, 112));
    CB_Mode_LogEnable =
        MakeCheck(GB_Mode_Common, "CB_Mode_LogEnable",
                  QStringLiteral("разрешено ведение LOG-файла"), QRect(12, 22, 740, 22));
    // The IP-channel row is hidden; the shock sensor takes its place.
    L_Mode_MasterIP1 =
        MakeLabel(GB_Mode_Common, "L_Mode_MasterIP1", QString(), QRect(12, 50, 274, kRowHeight));
    L_Mode_MasterIP1->hide();
    L_Mode_Accel1 = MakeLabel(GB_Mode_Common, "L_Mode_Accel1",
                              QStringLiteral("Датчик удара/наклона"), QRect(0, 0, 274, kRowHeight));
    // The level runs from 0 to 5 in steps of one, with a tick at every step.
    TB_Mode_Accel = new QSlider(Qt::Horizontal, GB_Mode_Common);
    TB_Mode_Accel->setObjectName(QStringLiteral("TB_Mode_Accel"));
    TB_Mode_Accel->setRange(0, 5);
    TB_Mode_Accel->setSingleStep(1);
    TB_Mode_Accel->setPageStep(1);
    TB_Mode_Accel->setTickPosition(QSlider::TicksBelow);
    TB_Mode_Accel->setTickInterval(1);
    TB_Mode_Accel->resize(150, 30);
    // Shows " (3)" only until Redraw_Mode puts in the stored level.
    L_Mode_Accel2 =
        MakeLabel(GB_Mode_Common, "L_Mode_Accel2", LevelText(3), QRect(0, 0, 40, kRowHeight));
    // The hidden IP label's geometry is the anchor: the caption takes its top-left corner, the
    // slider starts one pixel past its right edge and 3 pixels higher, and the level label one
    // pixel past the slider.
    const QRect anchor = L_Mode_MasterIP1->geometry();
    L_Mode_Accel1->move(anchor.topLeft());
    TB_Mode_Accel->move(anchor.right() + 1, anchor.top() - 3);
    L_Mode_Accel2->move(TB_Mode_Accel->geometry().right() + 1, anchor.top());

    // Label 1 has no text and lies under label 2; both are painted together while the combo has
    // focus.
    L_Mode_PowerOffMode1 =
        MakeLabel(GB_Mode_Common, "L_Mode_PowerOffMode1", QString(), QRect(8, 82, 282, kRowHeight));
    L_Mode_PowerOffMode2 = MakeLabel(GB_Mode_Common, "L_Mode_PowerOffMode2",
                                     QStringLiteral("Тип подключения входа \"резерв\"        :"),
                                     QRect(12, 82, 274, kRowHeight));
    CB_Mode_PowerOffMode = new QComboBox(GB_Mode_Common);
    CB_Mode_PowerOffMode->setObjectName(QStringLiteral("CB_Mode_PowerOffMode"));
    CB_Mode_PowerOffMode->addItems(
        {QStringLiteral("нормально разомкнутый"), QStringLiteral("нормально замкнутый")});
    CB_Mode_PowerOffMode->setGeometry(290, 82, 220, kRowHeight);

    SetHelpHint(GB_Mode_GuardDevice, 220);
    SetHelpHint(CB_Mode_UnlockMode, 221);
    SetHelpHint(CB_Mode_EnterEnable, 222);
    SetHelpHint(CB_Mode_LockNoIP, 224);
    SetHelpHint(L_Mode_LockNoIP, 224);
    SetHelpHint(GB_Mode_Common, 230);
    SetHelpHint(CB_Mode_LogEnable, 231);
    for (QWidget* w : {static_cast<QWidget*>(L_Mode_Accel1), static_cast<QWidget*>(TB_Mode_Accel),
                       static_cast<QWidget*>(L_Mode_Accel2)})
        SetHelpHint(w, 232);
    SetHelpHint(L_Mode_PowerOffMode2, 234);
    SetHelpHint(CB_Mode_PowerOffMode, 234);

    // The power-off combo is left out of this list; its focus entry and exit come through
    // ComboLabelsFocus instead, which also paints its labels.
    for (QWidget* field :
         {static_cast<QWidget*>(CB_Mode_UnlockMode), static_cast<QWidget*>(CB_Mode_EnterEnable),
          static_cast<QWidget*>(CB_Mode_LockNoIP), static_cast<QWidget*>(CB_Mode_LogEnable),
          static_cast<QWidget*>(TB_Mode_Accel)})
        Host.AttachField(field, TPageHost::fpMode);
    Host.LinkLabel(L_Mode_Accel1, TB_Mode_Accel);
    Host.LinkLabel(L_Mode_PowerOffMode2, CB_Mode_PowerOffMode);
    CB_Mode_PowerOffMode->installEventFilter(new ComboLabelsFocus(this));
    // Keeps the level label in step while the slider moves, before anything is unloaded.
    connect(TB_Mode_Accel, &QSlider::valueChanged, this, &TCommonPage::TB_Mode_AccelChange);
}

// Places the guard group at G_PhonesNumber's position, (8, 128), and the common group 5 pixels
// under it; geometry().bottom() is the last pixel row, so with a height of 98 the second group
// starts at 230. Needs Create_Common and Create_Mode first.
void TCommonPage::MoveModeGroups() {
    GB_Mode_GuardDevice->move(G_PhonesNumber->pos());
    GB_Mode_GuardDevice->show();
    GB_Mode_Common->move(GB_Mode_GuardDevice->x(), GB_Mode_GuardDevice->geometry().bottom() + 5);
    GB_Mode_Common->show();
}

// File key 1 fills the current-key edit and key 2 the old-key edit, both from the working
// configuration.
void TCommonPage::Redraw_Common() {
    const T_Command_DEVICE& cfg = *State.WorkConfig;
    E_Common_KEY->SetValueText(FromModel(cfg.GetFileKey(1)));
    E_Common_KEYOld->SetValueText(FromModel(cfg.GetFileKey(2)));
    E_Common_Password->SetValueText(FromModel(cfg.GetPasswordCommand()));
}

void TCommonPage::UnLoad_Common() {
    T_Command_DEVICE& cfg = *State.WorkConfig;
    // Each setter runs only for a field that was edited.
    UnloadText(E_Common_KEY, cfg.GetFileKey(1), [&](std::string t) { cfg.SetFileKey(1, t); });
    UnloadText(E_Common_KEYOld, cfg.GetFileKey(2), [&](std::string t) { cfg.SetFileKey(2, t); });
    UnloadText(E_Common_Password, cfg.GetPasswordCommand(),
               [&](std::string t) { cfg.SetPasswordCommand(t); });
}

void TCommonPage::Redraw_Mode() {
    const T_Command_DEVICE& cfg = *State.WorkConfig;
    CB_Mode_UnlockMode->setChecked(cfg.GetKeyDisarm());
    CB_Mode_EnterEnable->setChecked(cfg.GetEntryMessage());
    CB_Mode_LogEnable->setChecked(cfg.GetLogEnable());
    // The arm-without-link ban can only be lifted here, never put on.
    CB_Mode_LockNoIP->setEnabled(cfg.GetArmNoLink());
    // Once the ban is cleared and unloaded, the next redraw shows the box unchecked and disabled.
    CB_Mode_LockNoIP->setChecked(cfg.GetArmNoLink());
    CB_Mode_PowerOffMode->setCurrentIndex(cfg.GetBackupSignal());
    TB_Mode_Accel->setValue(cfg.GetAccelLevel());
    // Set directly, since setValue emits valueChanged only when the value actually changes.
    L_Mode_Accel2->setText(LevelText(cfg.GetAccelLevel()));
}

// Unlike UnLoad_Common, every mode is written back whether it changed or not.
void TCommonPage::UnLoad_Mode() {
    T_Command_DEVICE& cfg = *State.WorkConfig;
    cfg.SetKeyDisarm(CB_Mode_UnlockMode->isChecked());
    cfg.SetEntryMessage(CB_Mode_EnterEnable->isChecked());
    cfg.SetArmNoLink(CB_Mode_LockNoIP->isChecked());
    cfg.SetLogEnable(CB_Mode_LogEnable->isChecked());
    cfg.SetBackupSignal(CB_Mode_PowerOffMode->currentIndex()); // only 0 and 1 are stored
    cfg.SetAccelLevel(TB_Mode_Accel->value());
}

void TCommonPage::TB_Mode_AccelChange() {
    L_Mode_Accel2->setText(LevelText(TB_Mode_Accel->value()));
}

// Reports entry into the mode page with the combo to the host, then highlights both labels.
void TCommonPage::CB_Mode_PowerOffMode_Enter() {
    Host.EnterPage(TPageHost::fpMode, CB_Mode_PowerOffMode);
    SetControlColor(L_Mode_PowerOffMode1, kColorHighlight);
    SetControlColor(L_Mode_PowerOffMode2, kColorHighlight);
}

// Counterpart of the entry handler: Event_Exit first, then both labels get their normal colour
// back.
void TCommonPage::CB_Mode_PowerOffMode_Exit() {
    Host.Event_Exit(CB_Mode_PowerOffMode);
    SetControlColor(L_Mode_PowerOffMode1, kColorRestore);
    SetControlColor(L_Mode_PowerOffMode2, kColorRestore);
}

} // namespace zanor
