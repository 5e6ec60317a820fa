// What the four tables share: building a grid, the cell painter with its row colours and the
// key-code look, and the duplicate-code notice.
#include "editor/TableRules.h"
#include "editor/ui/MainWindow.h"
#include "model/SharedState.h"
#include "widgets/DesignFonts.h"
#include "widgets/GridEditors.h"
#include "widgets/StringGrid.h"
#include "widgets/Unit_SetColor.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace zanor {
namespace {

// The grid font is a 17 px bold sans; CodeFont derives from it.
QFont GridFont() {
    QFont font(SansFamily());
    font.setPixelSize(17);
    font.setBold(true);
    return font;
}

// Key codes: the fixed-pitch font two points (three pixels at 96 dpi) larger than the grid's.
QFont CodeFont(const QFont& gridFont) {
    QFont font(MonoFamily());
    font.setStyleHint(QFont::TypeWriter);
    // For the 17 px grid font this gives 20 px.
    font.setPixelSize(gridFont.pixelSize() + 3);
    font.setBold(gridFont.bold());
    return font;
}

const QColor kGreen(113, 255, 113);
const QColor kPink(255, 170, 170);
const QColor kBlue(170, 170, 255);

} // namespace

// Types 1 to 6 and 16 are green, 8 to 12 pink, and 14 and 15 blue. Any other type returns an
// invalid colour, which PaintTableCell treats as keep the window colour.
QColor TForm2::SHL_GetColorType(std::int32_t type) {
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 16:
        return kGreen;
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        return kPink;
    case 14:
    case 15:
        return kBlue;
    default:
        return {};
    }
}

// Relay modes 1 to 5 are green, 6 to 9 pink, and kRelayModeLock blue. Any other mode gets an
// invalid colour.
QColor TForm2::RELE_GetColorType(std::int32_t mode) {
    if (mode >= 1 && mode <= 5)
        return kGreen;
    if (mode >= 6 && mode <= 9)
        return kPink;
    if (mode == kRelayModeLock)
        return kBlue;
    return {};
}

QColor TForm2::KEY_GetColorType(int mode) {
    switch (mode) {
    case 0:
        return kGreen;
    case 1:
        return kPink;
    case kUserTypePatrol:
        return kBlue;
    default:
        return {};
    }
}

// Worked case for the loop table: widths 37+404+134+112+67 become 38+405+135+113+68 = 759 px plus
// the frame. Each row takes 22 + 1 = 23 px, times kLoopCount + 1 rows.
TStringGrid* TForm2::CreateGrid(QWidget* page, int cols, int rows, const int* widths, int rowHeight,
                                const QStringList& titles) {
    auto* grid = new TStringGrid(page, cols, rows);
    grid->setFont(GridFont());
    // Sizes are those of the cells; each grid line takes one pixel more.
    grid->SetRowHeight(rowHeight + 1);
    int total = 0;
    for (int c = 0; c < cols; ++c) {
        grid->SetColWidth(c, widths[c] + 1);
        total += widths[c] + 1;
    }
    grid->SetCell(0, 0, QStringLiteral("№"));
    for (int c = 1; c < cols; ++c)
        grid->SetCell(c, 0, titles.value(c - 1));
    for (int r = 1; r < rows; ++r)
        grid->SetCell(0, r, QString::number(r));
    // The width is made to fit every column exactly, so a horizontal scroll bar is never needed.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * grid->frameWidth();
    const int height = rows * (rowHeight + 1) + frame;
    grid->resize(total + frame, height);
    grid->SetCellPainter([this, grid](QPainter& painter, int col, int row, const QRect& rect,
                                      const QString& text, bool focusedCell) {
        PaintTableCell(grid, painter, col, row, rect, text, focusedCell);
    });
    connect(grid, &TStringGrid::OpenRequested, this, [this, grid] { SG_Open_Edit(grid); });
    connect(grid, &TStringGrid::GridCellSelected, this, [this, grid] {
        // Selecting another cell ends an edit in this grid.
        if (OpenEditor && OpenEditor->parentWidget() == grid->parentWidget())
            CloseGridEditor(true);
    });
    return grid;
}

// A focused cell is light yellow. The parts table has no row colours. Without a configuration, or
// for an invalid type colour, the background stays the window colour.
void TForm2::PaintTableCell(TStringGrid* grid, QPainter& painter, int col, int row,
                            const QRect& rect, const QString& text, bool focusedCell) const {
    const T_Command_DEVICE* cfg = State.WorkConfig.get();
    QColor background = WindowColor();
    if (focusedCell) {
        background = LightYellowColor();
    } else if (cfg && grid != SG_Parts) {
        QColor rowColor;
        if (grid == SG_Shleifs)
            rowColor = SHL_GetColorType(cfg->GetShleifType(row));
        else if (grid == SG_Reles)
            rowColor = RELE_GetColorType(cfg->GetReleType(row));
        else if (grid == SG_Keys)
            rowColor = KEY_GetColorType(cfg->GetKeyType(row));
        if (rowColor.isValid())
            background = rowColor;
    }
    painter.fillRect(rect, background);
    const QColor ink = palette().color(QPalette::WindowText);
    painter.setPen(ink);

    // The key-code column is drawn in its own font and returns early, so the general text drawing
    // below never touches it.
    if (grid == SG_Keys && col == 3) {
        painter.setFont(CodeFont(grid->font()));
        const QFontMetrics metrics = painter.fontMetrics();
        const int baseline = rect.top() + 2 + metrics.ascent();
        // Worked case: for "1A2B00", kept ends at 4, so "1A2B" is drawn in the ink colour and "00"
        // in red. A code of all zeros is drawn entirely in red.
        if (focusedCell || ShowKeyCodes) {
            // The code without its trailing zeros, then the zeros in red, placed as the whole
            // code would be when centred.
            qsizetype kept = text.size();
            while (kept > 0 && text[kept - 1] == QLatin1Char('0'))
                --kept;
            // x is taken from the width of the whole code, so the head and the red tail together
            // sit where the centred full code would.
            int x = rect.left() + (rect.width() - metrics.horizontalAdvance(text)) / 2;
            const QString head = text.left(kept);
            painter.drawText(QPoint(x, baseline), head);
            x += metrics.horizontalAdvance(head);
            painter.setPen(QColor(255, 0, 0));
            painter.drawText(QPoint(x, baseline), text.mid(kept));
        } else if (!text.isEmpty() && text != QLatin1String(kKeyCodeZero)) {
            const QString stars = QString::fromLatin1(kKeyCodeHidden);
            painter.drawText(
                QPoint(rect.left() + (rect.width() - metrics.horizontalAdvance(stars)) / 2,
                       baseline),
                stars);
        }
        return;
    }

    painter.setFont(grid->font());
    const QFontMetrics metrics = painter.fontMetrics();
    // Apart from the parts table, cells pass through TGridComboBox::ItemName before drawing; the
    // parts table draws its text as stored.
    const QString shown = grid == SG_Parts ? text : TGridComboBox::ItemName(text);
    const bool leftAligned = grid->ColAlignment(col) & Qt::AlignLeft;
    // Left-aligned text is indented by half the width of an '8'. Everything else is centred on its
    // own width.
    const int x = leftAligned ? rect.left() + metrics.horizontalAdvance(QLatin1Char('8')) / 2
                              : rect.left() + (rect.width() - metrics.horizontalAdvance(shown)) / 2;
    painter.drawText(QPoint(x, rect.top() + 2 + metrics.ascent()), shown);
}

void TForm2::ShowDuplicateNotice(int row, int holder) {
    const QRect cell = SG_Keys->GridCellRect(3, row);
    // The notice covers the key-code cell of `row`. It sits one pixel in from the cell's corner,
    // past the grid line, in the grid's parent coordinates.
    ST_MessText->setGeometry(QRect(SG_Keys->pos() + cell.topLeft() + QPoint(1, 1), cell.size()));
    QFont font = SG_Keys->font();
    font.setPixelSize(font.pixelSize() - 1);
    ST_MessText->setFont(font);
    ST_MessText->setText(QStringLiteral("Повтор (ключ №") + QString::number(holder) +
                         QStringLiteral(")"));
    ST_MessText->show();
    ST_MessText->raise();
    // QTimer::start restarts a running timer, so a second notice within two seconds gets its full
    // two seconds.
    T_HideToolTip->start(2000);
}

} // namespace zanor
