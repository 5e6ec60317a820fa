#pragma once
// What a page of the main window may ask of the window around it: the focus memory of its
// fields (the field focused last on each page, the label and spinner that lead to a field) and
// the undo history, told after a commit changed the configuration. Pages own everything else.

class QLabel;
class QWidget;

namespace zanor {

class TPageHost {
public:
    // The pages that remember their last focused field.
    enum TFocusPage : int {
        fpCommon,
        fpMode,
        fpIndic,
        fpShleifs,
        fpRele,
        fpKeys,
        fpSMS,
        fpSMSK,
        fpGSM,
        fpPK4,
        fpGPRS,
        kFocusPageCount,
        fpNone = -1, // a field that is painted on entry but not remembered
    };

    // Focus events with per-page memory; a label whose click focuses its field; an up-down
    // spinner whose press focuses its field.
    virtual void AttachField(QWidget* field, TFocusPage page) = 0;
    virtual void LinkLabel(QLabel* label, QWidget* field) = 0;
    virtual void LinkUpDown(QWidget* upDown, QWidget* field) = 0;
    // Entry and exit of a field whose focus a page watches itself (it paints more than the
    // field): the same painting and memory as an attached field gets.
    virtual void EnterPage(TFocusPage page, QWidget* field) = 0;
    virtual void Event_Exit(QWidget* field) = 0;
    // A notice shown over a table goes when the window's hint timer runs out after `msec`.
    virtual void HideNoticeLater(int msec) = 0;
    // The key table's menu: the users written to a list, or read from one.
    virtual void ExportUsers() = 0;
    virtual void ImportUsers() = 0;

protected:
    ~TPageHost() = default;
};

} // namespace zanor
