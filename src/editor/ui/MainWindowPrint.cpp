// Printing the configuration sheet on a printer the user picks in the system's print dialog.
#include "editor/ui/MainWindow.h"

#include "model/SharedState.h"
#include "print/SheetLayout.h"
#include "print/ui/QtCanvas.h"
#include "widgets/FormError.h"

#include <QPrinter>

namespace zanor {

// UnLoad_All runs before the printer dialog opens. It commits an edit still being typed and the
// values of every page into the working configuration, so the sheet matches what the window shows.
void TForm2::B_PrintClick() {
    UnLoad_All();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromUtf8(kSheetDocumentTitle.data(),
                                         static_cast<qsizetype>(kSheetDocumentTitle.size())));
    // A cancelled dialog prints nothing and shows no message.
    if (!Dialogs().Print(this, printer))
        return;
    const SheetResult result = PrintSheetOn(printer, *State.WorkConfig, SheetPrintDate());
    // Ok returns at once. The page-size statuses and the canvas failure each set a heading and
    // advice, then fall through to the single exec at the end.
    switch (result.status) {
    case SheetStatus::Ok:
        return;
    case SheetStatus::PageTooShort:
    case SheetStatus::PageTooNarrow:
        // Refused before anything was sent to the printer.
        FormErrorMessage->SetMessages(
            QStringLiteral("Ошибка печати - лист конфигурации не помещается на странице"),
            QStringLiteral("Выберите бумагу большего размера"), false, true);
        break;
    case SheetStatus::CanvasFailed:
        FormErrorMessage->SetMessages(QStringLiteral("Ошибка печати - принтер не готов"),
                                      QStringLiteral("Проверьте подключение и настройки принтера"),
                                      false, true);
        break;
    }
    FormErrorMessage->exec();
}

} // namespace zanor
