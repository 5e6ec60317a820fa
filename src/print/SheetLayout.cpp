#include "print/SheetLayout.h"

#include "editor/TableRules.h"
#include "model/Catalogues.h"
#include "textformat/Cp1251.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace zanor {

int RoundHalfEven(double value) {
    const double lower = std::floor(value);
    const double diff = value - lower;
    double result = lower;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(lower, 2.0) != 0.0))
        result = lower + 1.0;
    return static_cast<int>(result);
}

int SheetMetrics::PixelX(int units) const {
    return device.offsetX +
           static_cast<int>(std::int64_t(units) * device.dpiX / kSheetUnitsPerInch);
}
int SheetMetrics::PixelY(int units) const {
    return device.offsetY +
           static_cast<int>(std::int64_t(units) * device.dpiY / kSheetUnitsPerInch);
}
int SheetMetrics::UnitsX(int pixels) const {
    return RoundHalfEven(double(pixels) * kSheetUnitsPerInch / device.dpiX);
}
int SheetMetrics::UnitsY(int pixels) const {
    return RoundHalfEven(double(pixels) * kSheetUnitsPerInch / device.dpiY);
}

SheetMetrics MeasureSheet(PrintCanvas& canvas) {
    SheetMetrics m;
    m.device = canvas.Geometry();
    if (m.device.dpiX <= 0 || m.device.dpiY <= 0)
        return m;
    m.PageW = m.UnitsX(m.device.pageWidth - 2 * m.device.offsetX);
    m.PageH = m.UnitsY(m.device.pageHeight - 2 * m.device.offsetY);
    m.L = m.UnitsY(canvas.TextHeight("Рр", TextStyle::Regular));
    m.C = m.UnitsX(canvas.TextWidth("0", TextStyle::Regular));
    return m;
}

namespace {

using enum TextStyle;

// Titles and column heads; their widths give the blocks their widths, trailing blanks included.
constexpr std::string_view kSheetTitle = "Конфигурация устройства:";
constexpr std::string_view kAlarmTitle = "Сигнализация и индикация:             ";
constexpr std::string_view kCommonTitle = "Общие параметры:                       ";
constexpr std::string_view kExitTitle =
    "Задержки на выход разделов (секунды):                                         ";
constexpr std::string_view kExitHead = "№  Выход ";
constexpr std::string_view kLoopsTitle = "Шлейфы:";
// The partition and name heads stand one character right of their column lines, not on them.
constexpr std::string_view kLoopsHead =
    "№  Режим                               Раздел  Псевдоним                      ";
constexpr std::string_view kRelaysTitle = "Реле:";
constexpr std::string_view kRelaysHead =
    "№ Режим               Время   Разделы                                         ";
constexpr std::string_view kKeysTitle =
    "Ключи:                                                                        ";
constexpr std::string_view kKeysHead =
    "№   Псевдоним  Тип        Код ключа    Разделы                                ";
constexpr std::string_view kSignature = "Подпись:           /                    /";

// Exit delays: eight columns of 10.1 characters; the block reaches the line that closes the
// last one, so its head and a three-digit delay stay inside the frame.
constexpr double kExitColumnPitch = 10.1;
constexpr double kExitLastColumnEnd = kExitColumnPitch * 7 + 9;

// Heights and gaps of the blocks, in lines.
constexpr int kAlarmRows = 10;
constexpr int kExitRows = 5;
constexpr int kLoopRows = 19;
constexpr int kRelayRows = 7;
// Rows a fresh page needs for the first key section: title, column heads, one key, and the
// four lines every key row keeps free below itself.
constexpr int kKeyFooterRows = 4;
constexpr int kFirstKeySectionRows = 3 + kKeyFooterRows;
constexpr int kTallestBlockRows = std::max({kAlarmRows, kExitRows, kLoopRows, kRelayRows});

// Whole units of `factor` x `units` (factor in hundredths, as the sheet gives its positions),
// halves to even. Counted in integers: 60.85 x 30 is 1825.5 exactly, where doubles would
// land a hair below the half and round down.
int ScaledUnits(double factor, int units) {
    const std::int64_t scaled = std::llround(factor * 100) * units;
    std::int64_t whole = scaled / 100;
    const std::int64_t rest = scaled % 100;
    if (rest > 50 || (rest == 50 && whole % 2 != 0))
        ++whole;
    return static_cast<int>(whole);
}

std::string Num(int value) {
    return std::to_string(value);
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte offsets where the UTF-8 characters of `text` end, into `ends`.
void CharacterEnds(std::string_view text, std::vector<std::size_t>& ends) {
    ends.clear();
    for (std::size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() || !IsContinuationByte(text[i]))
            ends.push_back(i);
}

// The first `count` UTF-8 characters of `text` (all of a shorter text).
std::string_view HeadChars(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (; i < text.size(); ++i)
        if (!IsContinuationByte(text[i]) && count-- == 0)
            break;
    return text.substr(0, i);
}

// Whether the UTF-8 character starting at `text[i]` belongs to a word: a Latin letter or digit,
// or a Cyrillic letter (the letters Windows-1251 adds). Blanks, punctuation and symbols part
// words.
bool IsWordChar(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80)
        return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    return c >= 0xD0 && c <= 0xD3; // U+0400..U+04FF
}

// Start of the UTF-8 character that ends before byte `end`.
std::size_t CharStartBefore(std::string_view text, std::size_t end) {
    std::size_t i = end - 1;
    while (i > 0 && IsContinuationByte(text[i]))
        --i;
    return i;
}

// Where a cut of `text` after its first `end` bytes splits no word: at `end` when a word does
// not go on past it (trailing blanks dropped), else at the end of the last whole word before
// it; 0 when there is none.
std::size_t WordCut(std::string_view text, std::size_t end) {
    std::size_t cut = end;
    if (cut < text.size() && IsWordChar(text, cut)) {
        while (cut > 0 && IsWordChar(text, CharStartBefore(text, cut)))
            cut = CharStartBefore(text, cut);
        while (cut > 0 && !IsWordChar(text, CharStartBefore(text, cut)))
            cut = CharStartBefore(text, cut);
        return cut;
    }
    while (cut > 0 && text[cut - 1] == ' ')
        --cut;
    return cut;
}

class SheetPainter {
public:
    SheetPainter(PrintCanvas& canvas, const SheetMetrics& m)
        : canvas_(canvas), m_(m), zeroPixels_(std::max(1, canvas.TextWidth("0", Regular))) {}

    int Width(std::string_view text, TextStyle style) {
        return m_.UnitsX(canvas_.TextWidth(text, style));
    }
    // x positions given in character widths.
    int Cx(double chars) const { return ScaledUnits(chars, m_.C); }

    // Pixels a text drawn at unit x may take before the 2-pixel line at unit `limit`.
    int Room(int x, int limit) const { return m_.PixelX(limit) - 1 - m_.PixelX(x); }

    // The most characters a cell `room` pixels wide can show. The sheet's font is fixed-pitch;
    // allowing glyphs down to a quarter of the width of "0" covers a proportional stand-in.
    // Nothing beyond this is converted, measured or drawn, so the work of a cell is bounded by
    // the sheet, not by what the file holds.
    std::size_t MostChars(int room) const {
        return 4 * static_cast<std::size_t>(std::max(room, 0)) / zeroPixels_ + 1;
    }

    // `text` followed by `suffix` within `room` pixels. A longer text is cut at its last whole
    // word that fits, or within its first word when even that one does not, and `joint` then
    // stands between the cut text and the suffix, which always stays whole. The result is
    // `text` itself or lives in a buffer of the painter until the next call: the sheet has
    // thousands of cells.
    std::string_view Fit(std::string_view text, TextStyle style, int room,
                         std::string_view suffix = {}, std::string_view joint = {}) {
        const int suffixWidth = suffix.empty() ? 0 : canvas_.TextWidth(suffix, style);
        const std::string_view shown = HeadChars(text, MostChars(room));
        if (shown.size() == text.size() && canvas_.TextWidth(text, style) + suffixWidth <= room) {
            if (suffix.empty())
                return text;
            cell_.assign(text);
            cell_ += suffix;
            return cell_;
        }
        if (suffix.empty())
            joint = {};
        const int headRoom =
            room - suffixWidth - (joint.empty() ? 0 : canvas_.TextWidth(joint, style));
        // Widths grow with every character: search the count that still fits.
        CharacterEnds(shown, ends_);
        std::size_t lo = 0, hi = ends_.size() + 1; // lo characters fit, hi do not
        while (hi - lo > 1) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (canvas_.TextWidth(shown.substr(0, ends_[mid - 1]), style) <= headRoom)
                lo = mid;
            else
                hi = mid;
        }
        const std::size_t fits = lo == 0 ? 0 : ends_[lo - 1];
        std::size_t cut = WordCut(text, fits);
        if (cut == 0) // the first word is wider than the cell: as much of it as fits
            cut = fits;
        cell_.assign(text.substr(0, cut));
        if (cut > 0)
            cell_ += joint;
        cell_ += suffix;
        return cell_;
    }

    // A text of the configuration (Windows-1251) after `prefix`, converted only as far as a
    // cell `room` pixels wide can show it, in a buffer of the painter until the next call.
    std::string_view ModelText(std::string_view prefix, std::string_view cp1251, int room) {
        model_.assign(prefix);
        AppendCp1251AsUtf8(model_, cp1251.substr(0, MostChars(room)));
        return model_;
    }

    void Text(int x, int bottom, std::string_view text, TextStyle style) {
        canvas_.DrawText(m_.PixelX(x), m_.PixelY(bottom), text, style);
    }
    void Line(int x1, int y1, int x2, int y2, int penWidth) {
        canvas_.DrawLine(m_.PixelX(x1), m_.PixelY(y1), m_.PixelX(x2), m_.PixelY(y2), penWidth);
    }
    void Shade(int left, int top, int right, int bottom) {
        canvas_.FillGrey(m_.PixelX(left), m_.PixelY(top), m_.PixelX(right), m_.PixelY(bottom));
    }
    void Frame(int left, int top, int right, int bottom) {
        canvas_.DrawFrame(m_.PixelX(left), m_.PixelY(top), m_.PixelX(right), m_.PixelY(bottom), 2);
    }

    const SheetMetrics& M() const { return m_; }

private:
    PrintCanvas& canvas_;
    const SheetMetrics& m_;
    const int zeroPixels_;
    std::string cell_, model_;
    std::vector<std::size_t> ends_;
};

// Block widths: each block is as wide as its title or column-head text.
struct BlockWidths {
    int alarm, common, exit, loops, relays, keys;

    int Sheet(const SheetMetrics& m) const {
        return std::max({alarm + m.C + common, exit, loops, relays, keys});
    }
};

BlockWidths MeasureBlocks(SheetPainter& p) {
    return {p.Width(kAlarmTitle, Bold),
            p.Width(kCommonTitle, Bold),
            std::max(ScaledUnits(8.64, p.Width(kExitHead, Bold)), p.Cx(kExitLastColumnEnd)),
            p.Width(kLoopsHead, Bold),
            p.Width(kRelaysHead, Bold),
            p.Width(kKeysHead, Bold)};
}

// A block of rows: row k has its text bottom at y0 + k L.
class Block {
public:
    Block(SheetPainter& p, int x0, int y0, int width) : p_(p), x0_(x0), y0_(y0), w_(width) {}

    int Bottom(int row) const { return y0_ + row * p_.M().L; }

    void Cell(int row, double xChars, std::string_view text, TextStyle style) {
        p_.Text(x0_ + p_.Cx(xChars), Bottom(row), text, style);
    }
    // A cell that ends before the line at `endChars` (or the block's right edge when it is
    // negative): a longer text is cut there as Fit cuts it.
    void FitCell(int row, double xChars, double endChars, std::string_view text, TextStyle style,
                 std::string_view suffix = {}, std::string_view joint = {}) {
        const int x = x0_ + p_.Cx(xChars);
        const int room = CellRoom(x, endChars);
        p_.Text(x, Bottom(row), p_.Fit(text, style, room, suffix, joint), style);
    }
    // The same for a text of the configuration (Windows-1251) after `prefix`: only as much of
    // it as the cell can show is converted.
    void FitModelCell(int row, double xChars, double endChars, std::string_view cp1251,
                      TextStyle style, std::string_view prefix = {}, std::string_view suffix = {}) {
        const int x = x0_ + p_.Cx(xChars);
        const int room = CellRoom(x, endChars);
        p_.Text(x, Bottom(row), p_.Fit(p_.ModelText(prefix, cp1251, room), style, room, suffix),
                style);
    }
    void TitleRule() { p_.Line(x0_ + 2, Bottom(1), x0_ + w_ - 2, Bottom(1), 4); }
    void RuleUnder(int row) { p_.Line(x0_, Bottom(row), x0_ + w_ - 2, Bottom(row), 2); }
    void ShadeRow(int row) { p_.Shade(x0_, Bottom(row - 1), x0_ + w_, Bottom(row)); }
    // A column line from the bottom of `fromRow` to `endOffset` units above the bottom of `toRow`.
    void ColumnLine(double xChars, int fromRow, int toRow, int endOffset = 1) {
        const int x = x0_ + p_.Cx(xChars);
        p_.Line(x, Bottom(fromRow), x, Bottom(toRow) - endOffset, 2);
    }
    void FrameRows(int fromRow, int toRow) {
        p_.Frame(x0_, Bottom(fromRow), x0_ + w_, Bottom(toRow));
    }

private:
    SheetPainter& p_;
    int x0_, y0_, w_;

    int CellRoom(int x, double endChars) const {
        const int end = endChars < 0 ? x0_ + w_ : x0_ + p_.Cx(endChars);
        return std::max(p_.Room(x, end), 0);
    }
};

class SheetWriter {
public:
    SheetWriter(PrintCanvas& canvas, const SheetMetrics& m, const T_Command_DEVICE& config)
        : canvas_(canvas), p_(canvas, m), m_(m), cfg_(config), w_(MeasureBlocks(p_)) {}

    SheetResult Run(std::string_view printDate) {
        const int L = m_.L;
        const int halfL = m_.HalfL();
        PlaceAndDraw(L, 0, [&](int y0) { SheetTitle(y0); });
        PlaceAndDraw(L, halfL, [&](int y0) { FileKey(y0); });
        PlaceAndDraw(2 * L, L, [&](int y0) { DeviceAndPassword(y0); });
        PlaceAndDraw(kAlarmRows * L, halfL, [&](int y0) {
            Alarm(y0);
            Common(y0);
        });
        PlaceAndDraw(kExitRows * L, halfL, [&](int y0) { ExitDelays(y0); });
        PlaceAndDraw(kLoopRows * L, halfL, [&](int y0) { Loops(y0); });
        PlaceAndDraw(kRelayRows * L, halfL, [&](int y0) { Relays(y0); });
        const int keysBottom = Keys(y_);
        if (failed_)
            return {SheetStatus::CanvasFailed, pages_};
        Footer(keysBottom + kKeyFooterRows * L, printDate);
        return {SheetStatus::Ok, pages_};
    }

private:
    PrintCanvas& canvas_;
    SheetPainter p_;
    const SheetMetrics& m_;
    const T_Command_DEVICE& cfg_;
    const BlockWidths w_;
    int y_ = 0;
    int pages_ = 1;
    bool failed_ = false;

    void StartPage() {
        if (!failed_ && !canvas_.NewPage())
            failed_ = true;
        ++pages_;
        y_ = 0;
    }

    // A block of height h goes to the next page unless it ends above the usable height.
    template <typename Draw> void PlaceAndDraw(int h, int gapAfter, Draw draw) {
        if (y_ + h >= m_.PageH)
            StartPage();
        draw(y_);
        y_ += h + gapAfter;
    }

    void SheetTitle(int y0) { p_.Text(0, y0, kSheetTitle, BoldUnderline); }

    // A text of the file in double quotes, cut at the sheet's right edge before the closing one.
    static void QuotedCell(Block& b, int row, double xChars, const std::string& cp1251) {
        b.FitModelCell(row, xChars, -1, cp1251, Bold, "\"", "\"");
    }

    void FileKey(int y0) {
        Block b(p_, 0, y0, w_.Sheet(m_));
        b.Cell(1, 0, "Ключ шифрования файла :", Regular);
        QuotedCell(b, 1, 23, cfg_.GetFileKey(1));
    }

    void DeviceAndPassword(int y0) {
        Block b(p_, 0, y0, w_.Sheet(m_));
        b.Cell(1, 0, "Тип устройства:ЗАНОР ВЕЛМОР 18кГц 16", BoldUnderline);
        b.Cell(2, 0, "Пароль доступа:", Regular);
        QuotedCell(b, 2, 16, cfg_.GetPasswordCommand());
    }

    void Alarm(int y0) {
        Block b(p_, 0, y0, w_.alarm);
        for (int row : {2, 4, 6, 8})
            b.ShadeRow(row);
        b.Cell(1, 0, kAlarmTitle, Bold);
        b.TitleRule();
        const std::string values[] = {
            Num(cfg_.GetExtIndicTime()) + " сек.",
            Num(cfg_.GetExtIndicPart()),
            Num(cfg_.GetBuzzerLevel()),
            Num(cfg_.GetSirenTime()),
            cfg_.GetEntryMessage() ? "ВКЛЮЧЕН" : "выключен",
            "",
            cfg_.GetBackupSignal() == 0 ? "низкий " : "высокий",
            Num(cfg_.GetAccelLevel()),
        };
        constexpr std::string_view labels[] = {
            "Время работы выносн инд.   ",   "Раздел выносного индикатора",
            "Уровень встроенного зуммера",   "Время работы сирены        ",
            "Сообщение \"ВХОД\"           ", "",
            "Тип сигнала \"на резерве\"   ", "Акселерометр (уровень)     ",
        };
        for (int i = 0; i < 8; ++i) {
            const int row = i + 2;
            if (!labels[i].empty())
                b.Cell(row, 0, labels[i], Regular);
            if (!values[i].empty())
                b.FitCell(row, 29, -1, values[i], Bold);
            b.RuleUnder(row);
        }
        b.ColumnLine(28, 1, 8);
        b.FrameRows(1, 8);
    }

    void Common(int y0) {
        Block b(p_, w_.alarm + m_.C, y0, w_.common);
        b.ShadeRow(2);
        b.ShadeRow(4);
        b.Cell(1, 0, kCommonTitle, Bold);
        b.TitleRule();
        b.Cell(2, 0, "Ведение LOG-файла     ", Regular);
        b.FitCell(2, 25, -1, cfg_.GetLogEnable() ? "ВКЛЮЧЕНО" : "выключено", Bold);
        b.RuleUnder(2);
        b.Cell(3, 0, "Двойное снятие        ", Regular);
        b.FitCell(3, 25, -1, cfg_.GetKeyDisarm() ? "ВКЛЮЧЕНО" : "выключено", Bold);
        b.ColumnLine(23, 1, 4, 0);
        b.FrameRows(1, 4);
    }

    void ExitDelays(int y0) {
        Block b(p_, 0, y0, w_.exit);
        b.ShadeRow(3);
        b.Cell(1, 0, kExitTitle, Bold);
        b.TitleRule();
        b.RuleUnder(2);
        b.RuleUnder(3);
        for (int j = 0; j < 8; ++j) {
            const double column = kExitColumnPitch * j;
            const double end = j < 7 ? column + 9 : -1;
            b.Cell(2, column + 0.25, kExitHead, Bold);
            for (int half = 0; half < 2; ++half) {
                const int part = 2 * j + 1 + half;
                b.FitCell(3 + half, column + 0.25, column + 2.5, Num(part), Regular);
                b.FitCell(3 + half, column + 4.25, end, Num(cfg_.GetPartDelay(part)), Regular);
            }
        }
        for (int j = 0; j < 8; ++j)
            b.ColumnLine(kExitColumnPitch * j + 2.5, 1, 4);
        for (int j = 0; j < 7; ++j)
            b.ColumnLine(kExitColumnPitch * j + 9, 1, 4);
        b.FrameRows(1, 4);
    }

    void Loops(int y0) {
        Block b(p_, 0, y0, w_.loops);
        for (int row = 3; row <= 17; row += 2)
            b.ShadeRow(row);
        b.Cell(1, 0, kLoopsTitle, Bold);
        b.TitleRule();
        b.Cell(2, 0.25, kLoopsHead, Bold);
        for (int loop = 1; loop <= kLoopCount; ++loop) {
            const int row = loop + 2;
            b.RuleUnder(row - 1);
            const int type = cfg_.GetShleifType(loop);
            // A long type name gives way to the delay, which the installer signs for; cut, the
            // name keeps a blank before it.
            const std::string delay =
                LoopTypeHasDelay(type) ? "(" + Num(cfg_.GetShleifDelay(loop)) + "сек.)" : "";
            b.FitCell(row, 0.25, 2.5, Num(loop), Regular);
            b.FitCell(row, 3, 38.5, CaptionName(cfg_.GetShleifTypeName(loop)), Bold, delay, " ");
            // As the loop table shows it: no partition for an unused or patrol loop, nor for
            // a loop in none.
            const int part = cfg_.GetShleifPart(loop);
            if (LoopTypeKeepsPartition(type) && part > 0)
                b.FitCell(row, 41, 46.5, Num(part), Bold);
            b.FitModelCell(row, 47, -1, cfg_.GetShleifName(loop), Bold);
        }
        for (double x : {2.5, 38.5, 46.5})
            b.ColumnLine(x, 1, 18);
        b.FrameRows(1, 18);
        b.Cell(19, 0, "Число повторов тревог:", Regular);
        const int repeat = cfg_.GetAlarmRepeat();
        b.Cell(19, 22, repeat == 0 ? std::string("Все тревоги") : Num(repeat), Bold);
    }

    void Relays(int y0) {
        Block b(p_, 0, y0, w_.relays);
        b.ShadeRow(3);
        b.ShadeRow(5);
        b.Cell(1, 0, kRelaysTitle, Bold);
        b.TitleRule();
        b.Cell(2, 0.25, kRelaysHead, Bold);
        for (int relay = 1; relay <= kRelayCount; ++relay) {
            const int row = relay + 2;
            b.RuleUnder(row - 1);
            const int mode = cfg_.GetReleType(relay);
            b.FitCell(row, 0.25, 1.5, Num(relay), Regular);
            b.FitCell(row, 2, 21.5, CaptionName(cfg_.GetReleTypeName(relay)), Bold);
            if (mode != 0 && mode != 10)
                b.FitCell(row, 22, 29.5, Num(cfg_.GetReleDelay(relay)) + " сек.", Bold);
            b.FitCell(row, 30, -1, PartsToText(cfg_.GetReleParts(relay)), Bold);
        }
        for (double x : {1.5, 21.5, 29.5})
            b.ColumnLine(x, 1, 6);
        b.FrameRows(1, 6);
        b.Cell(7, 0, "Реле при нарушении КТС:", Regular);
        b.Cell(7, 23, cfg_.GetRelePanic() ? "Вкл" : "Выкл", Bold);
        b.Cell(7, 35, "Реле при нарушении тампера:", Regular);
        b.Cell(7, 62, cfg_.GetReleTamper() ? "Вкл" : "Выкл", Bold);
    }

    // The key's partitions 1..16; a list read from a file may set higher bits, which name no
    // partition (the key table leaves them out too). Keys mostly share their partitions with
    // the key before, so the last text is kept.
    const std::string& KeyPartsText(TPartsSet set) {
        set &= PartBit(kPartCount + 1) - PartBit(1);
        if (!keyPartsKnown_ || set != keyParts_) {
            TNumbersSet numbers{};
            for (int n = 1; n <= kPartCount; ++n)
                numbers[n] = (set & PartBit(n)) != 0;
            keyPartsText_ = NumbersToText(numbers);
            keyParts_ = set;
            keyPartsKnown_ = true;
        }
        return keyPartsText_;
    }
    bool keyPartsKnown_ = false;
    TPartsSet keyParts_ = 0;
    std::string keyPartsText_;

    // One section per page; returns the bottom of the last section's last row.
    int Keys(int y0) {
        const int L = m_.L;
        int key = 1;
        for (;;) {
            // Row 1 of the table (the column heads) has its bottom at t + L, key row i at
            // t + (i + 1) L.
            const bool titled = key == 1;
            const int t = titled ? y0 + L : y0;
            int rows = 0;
            while (key + rows <= kKeyCount && t + (rows + 2) * L + kKeyFooterRows * L < m_.PageH)
                ++rows;

            Block b(p_, 0, t, w_.keys);
            for (int i = 1; i <= rows; i += 2)
                b.ShadeRow(i + 1);
            if (titled) {
                Block title(p_, 0, y0, w_.keys);
                title.Cell(1, 0, kKeysTitle, BoldUnderline);
                title.TitleRule();
            }
            b.Cell(1, 0.75, kKeysHead, Bold);
            for (int i = 1; i <= rows; ++i, ++key) {
                const int row = i + 1;
                const char number[] = {char('0' + key / 100), char('0' + key / 10 % 10),
                                       char('0' + key % 10)};
                b.RuleUnder(row - 1);
                b.FitCell(row, 0.25, 3.5, std::string_view(number, 3), Regular);
                b.FitModelCell(row, 4, 14.5, cfg_.GetKeyName(key), Bold);
                b.FitCell(row, 15, 25.5, UserTypePrintName(cfg_.GetKeyType(key)), Bold);
                b.FitModelCell(row, 26, 38.5, cfg_.GetKeyCode(key), Bold);
                b.FitCell(row, 39, -1, KeyPartsText(cfg_.GetKeyParts(key)), Bold);
            }
            for (double x : {3.5, 14.5, 25.5, 38.5})
                b.ColumnLine(x, 0, rows + 1);
            b.FrameRows(0, rows + 1);

            if (key > kKeyCount || failed_)
                return b.Bottom(rows + 1);
            StartPage();
            y0 = y_;
        }
    }

    void Footer(int bottom, std::string_view printDate) {
        p_.Text(0, bottom, std::string("Дата печати:") + std::string(printDate), Regular);
        p_.Text(m_.PageW - p_.Width(kSignature, Regular) - 150, bottom, kSignature, Regular);
    }
};

} // namespace

SheetResult CheckSheetPage(PrintCanvas& canvas) {
    const SheetMetrics m = MeasureSheet(canvas);
    if (m.device.dpiX <= 0 || m.device.dpiY <= 0 || m.L <= 0 || m.C <= 0)
        return {SheetStatus::CanvasFailed};

    // Every block must fit on a fresh page, or the flow would never end (the key table) or cut
    // a block off at the page's end.
    const int neededHeight = std::max(kTallestBlockRows, kFirstKeySectionRows) * m.L + 1;
    if (m.PageH < neededHeight)
        return {SheetStatus::PageTooShort, 0, m.PageH, neededHeight};

    SheetPainter painter(canvas, m);
    const int neededWidth = MeasureBlocks(painter).Sheet(m);
    if (m.PageW < neededWidth)
        return {SheetStatus::PageTooNarrow, 0, m.PageW, neededWidth};
    return {};
}

SheetResult PrintSheet(PrintCanvas& canvas, const T_Command_DEVICE& config,
                       std::string_view printDate) {
    if (SheetResult check = CheckSheetPage(canvas); check.status != SheetStatus::Ok)
        return check;
    const SheetMetrics m = MeasureSheet(canvas);
    SheetWriter writer(canvas, m, config);
    return writer.Run(printDate);
}

} // namespace zanor
