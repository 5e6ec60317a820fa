#include "print/SheetLayout.h"

#include "core/print/RecordingCanvas.h"
#include "textformat/Cp1251.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace zanor {
namespace {

using test::DrawOp;
using test::RecordingCanvas;
using ::testing::ElementsAre;

// At 250 dpi one pixel is one layout unit, so positions read directly as units once the origin
// (offset) is taken off. Characters 5 units wide, lines 10 high: C = 5, L = 10, half L = 5.
constexpr int kOffX = 20;
constexpr int kOffY = 30;

RecordingCanvas UnitCanvas(int usableHeight, int usableWidth = 400) {
    RecordingCanvas c;
    c.geometry = {usableWidth + 2 * kOffX, usableHeight + 2 * kOffY, kOffX, kOffY, 250, 250};
    return c;
}

std::string Cp(std::string_view utf8) {
    return Utf8ToCp1251Lossy(utf8);
}

struct Place {
    int page, x, y;
    bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Place& p) {
    return os << "page " << p.page << " x " << p.x << " y " << p.y;
}

// Every place where exactly this text is drawn, in drawing order, relative to the origin.
std::vector<Place> Where(const RecordingCanvas& c, std::string_view text) {
    std::vector<Place> out;
    for (const DrawOp& op : c.ops)
        if (op.kind == DrawOp::Text && op.text == text)
            out.push_back({op.page, op.x1 - c.geometry.offsetX, op.y1 - c.geometry.offsetY});
    return out;
}

// The non-empty texts whose bottom is at y on a page, left to right, joined by " | ".
std::string TextLine(const RecordingCanvas& c, int page, int y) {
    std::vector<const DrawOp*> row;
    for (const DrawOp& op : c.ops)
        if (op.kind == DrawOp::Text && op.page == page && op.y1 - kOffY == y && !op.text.empty())
            row.push_back(&op);
    std::stable_sort(row.begin(), row.end(),
                     [](const DrawOp* a, const DrawOp* b) { return a->x1 < b->x1; });
    std::string out;
    for (const DrawOp* op : row)
        out += (out.empty() ? "" : " | ") + op->text;
    return out;
}

// Key numbers ("001".."250") by page.
std::map<int, std::vector<int>> KeysByPage(const RecordingCanvas& c) {
    std::map<int, std::vector<int>> out;
    for (const DrawOp& op : c.ops)
        if (op.kind == DrawOp::Text && op.style == TextStyle::Regular && op.text.size() == 3 &&
            op.x1 - kOffX == 1 && std::all_of(op.text.begin(), op.text.end(), [](unsigned char ch) {
                return ch >= '0' && ch <= '9';
            }))
            out[op.page].push_back(std::stoi(op.text));
    return out;
}

SheetResult Print(RecordingCanvas& c, const T_Command_DEVICE& cfg = T_Command_DEVICE()) {
    return PrintSheet(c, cfg, "01.02.2026");
}

TEST(SheetUnits, RoundHalfEvenSendsHalvesToTheEvenNeighbour) {
    // clang-format off
    const std::pair<double, int> cases[] = {
        {0.0, 0}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {22.5, 22}, {23.5, 24},
        {2.4999, 2}, {2.5001, 3}, {7.0, 7}, {1983.33, 1983},
    };
    // clang-format on
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(RoundHalfEven(value), expected);
    }
}

TEST(SheetUnits, PrinterMetricsBecomeUnitsAndPositionsTruncateToPixels) {
    // A4 at 600 dpi with a 100-pixel physical offset; 55 x 108 pixel characters.
    RecordingCanvas c;
    c.geometry = {4960, 7016, 100, 100, 600, 600};
    c.charWidth = 55;
    c.lineHeight = 108;
    const SheetMetrics m = MeasureSheet(c);
    EXPECT_EQ(m.C, 23);       // 55 px = 22.92 units
    EXPECT_EQ(m.L, 45);       // 108 px = 45 units
    EXPECT_EQ(m.HalfL(), 22); // 22.5 goes to the even 22
    EXPECT_EQ(m.PageW, 1983); // (4960 - 200) px = 1983.33 units
    EXPECT_EQ(m.PageH, 2840); // (7016 - 200) px = 2840 units

    ASSERT_EQ(Print(c).status, SheetStatus::Ok);
    // The file key's value at x 23 C = 529 units (1269.6 px), row 1 of the block at y L = 45:
    // bottom 90 units (216 px); the password block starts after L + half L: row 2 at 202 units.
    const std::vector<Place> quotes = Where(c, "\"\"");
    ASSERT_EQ(quotes.size(), 2u);
    EXPECT_EQ(quotes[0], (Place{1, 1269, 216}));
    EXPECT_EQ(quotes[1], (Place{1, 883, 484})); // x 16 C = 368 units (883.2 px), y 484.8 px
}

TEST(SheetUnits, FractionalColumnsRoundHalvesToEvenExactly) {
    // Partition 13 and its exit delay stand at 10.1 x 6 + 0.25 and + 4.25 characters: with
    // C = 30 that is 1825.5 and 1945.5 units, exact halves that go up to the even neighbour.
    T_Command_DEVICE cfg;
    cfg.SetPartDelay(13, 77);
    struct Case {
        int C, number, delay;
    };
    // clang-format off
    const Case cases[] = {
        {30, 1826, 1946},
        {10, 608,  648},  // 608.5 and 648.5 go down
        {23, 1400, 1492}, // 1399.55 and 1491.55
    };
    // clang-format on
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.C);
        RecordingCanvas c = UnitCanvas(3000, 80 * tc.C);
        c.charWidth = tc.C;
        ASSERT_EQ(Print(c, cfg).status, SheetStatus::Ok);
        const std::vector<Place> number = Where(c, "13");
        ASSERT_FALSE(number.empty());
        EXPECT_EQ(number.front().x, tc.number); // the exit-delay block comes before the loops
        const std::vector<Place> delay = Where(c, "77");
        ASSERT_EQ(delay.size(), 1u);
        EXPECT_EQ(delay.front().x, tc.delay);
    }
}

TEST(SheetLayout, BlocksStackWithTheirGaps) {
    RecordingCanvas c = UnitCanvas(3200); // one page holds everything
    ASSERT_EQ(Print(c).status, SheetStatus::Ok);
    // clang-format off
    const std::pair<std::string_view, Place> cases[] = {
        {"Конфигурация устройства:",             {1, 0, 0}},   // bottom at the block's top
        {"Ключ шифрования файла :",              {1, 0, 20}},  // y0 = L
        {"Тип устройства:ЗАНОР ВЕЛМОР 18кГц 16", {1, 0, 35}},  // y0 = 2 L + half L
        {"Пароль доступа:",                      {1, 0, 45}},
        {"Сигнализация и индикация:             ", {1, 0, 65}},   // y0 = 55 (gap L)
        {"Общие параметры:                       ", {1, 195, 65}}, // 38 C + C
        {"Число повторов тревог:",               {1, 0, 405}},  // loops y0 = 215, row 19
        {"Реле:",                                {1, 0, 420}},  // relays y0 = 410
        {"Реле при нарушении тампера:",          {1, 175, 480}},
        {"№   Псевдоним  Тип        Код ключа    Разделы                                ",
                                                 {1, 4, 505}},  // x 0.75 C = 3.75
        {"001",                                  {1, 1, 515}},
    };
    // clang-format on
    for (const auto& [text, place] : cases) {
        SCOPED_TRACE(std::string(text));
        EXPECT_THAT(Where(c, text), ElementsAre(place));
    }
    EXPECT_THAT(KeysByPage(c).at(1).size(), 250u);
}

TEST(SheetLayout, ABlockThatWouldReachThePageEndStartsANewPage) {
    // The loops block (19 L) starts at 215 and would end at 405; the relays block follows.
    struct Case {
        int pageH;
        Place loops, relays;
    };
    // clang-format off
    const Case cases[] = {
        {406, {1, 0, 225}, {2, 0, 10}}, // ends below the page end: stays; relays move
        {405, {2, 0, 10},  {2, 0, 205}}, // ends at the page end: moves
        {300, {2, 0, 10},  {2, 0, 205}},
    };
    // clang-format on
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.pageH);
        RecordingCanvas c = UnitCanvas(tc.pageH);
        ASSERT_EQ(Print(c).status, SheetStatus::Ok);
        EXPECT_THAT(Where(c, "Шлейфы:"), ElementsAre(tc.loops));
        EXPECT_THAT(Where(c, "Реле:"), ElementsAre(tc.relays));
    }
}

TEST(SheetLayout, KeySectionsFlowOverPagesWithoutLosingOrRepeatingAKey) {
    // The first section follows the relays (title at 495, heads at 505); a row is placed while
    // its bottom plus 4 L stays below the page end. Later pages start with the column heads.
    struct Case {
        int pageH;
        std::vector<std::pair<int, int>> sections; // first and last key per page from page 1
    };
    const Case cases[] = {
        {1550, {{1, 100}, {101, 249}, {250, 250}}}, // key 250 alone on the last page
        {1551, {{1, 100}, {101, 250}}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.pageH);
        RecordingCanvas c = UnitCanvas(tc.pageH);
        const SheetResult r = Print(c);
        ASSERT_EQ(r.status, SheetStatus::Ok);
        EXPECT_EQ(r.pages, static_cast<int>(tc.sections.size()));
        const auto byPage = KeysByPage(c);
        ASSERT_EQ(byPage.size(), tc.sections.size());
        int page = 1;
        for (const auto& [first, last] : tc.sections) {
            std::vector<int> expected;
            for (int k = first; k <= last; ++k)
                expected.push_back(k);
            EXPECT_EQ(byPage.at(page), expected) << "page " << page;
            ++page;
        }
    }

    // On the page of key 250 alone: heads at 10, the row at 20, the footer 4 L lower.
    RecordingCanvas c = UnitCanvas(1550);
    ASSERT_EQ(Print(c).status, SheetStatus::Ok);
    EXPECT_EQ(TextLine(c, 3, 10),
              "№   Псевдоним  Тип        Код ключа    Разделы                                ");
    EXPECT_EQ(TextLine(c, 3, 20), "250 | Управление | 1");
    EXPECT_EQ(TextLine(c, 3, 60),
              "Дата печати:01.02.2026 | Подпись:           /                    /");
    EXPECT_THAT(Where(c, "Подпись:           /                    /"),
                ElementsAre(Place{3, 400 - 41 * 5 - 150, 60}));
    // The key title stands only above the first section.
    EXPECT_THAT(
        Where(c, "Ключи:                                                                        "),
        ElementsAre(Place{1, 0, 495}));
}

TEST(SheetLayout, KeyTableGeometryOfASection) {
    RecordingCanvas c = UnitCanvas(1550);
    ASSERT_EQ(Print(c).status, SheetStatus::Ok);
    // Page 3 holds key 250 alone: table top 0, heads row to 10, key row to 20; W = 78 C = 390.
    std::vector<DrawOp> fills, lines, frames;
    for (const DrawOp& op : c.ops) {
        if (op.page != 3)
            continue;
        DrawOp o = op;
        o.x1 -= kOffX, o.x2 -= kOffX, o.y1 -= kOffY, o.y2 -= kOffY;
        (op.kind == DrawOp::Fill ? fills : op.kind == DrawOp::Line ? lines : frames).push_back(o);
    }
    frames.erase(std::remove_if(frames.begin(), frames.end(),
                                [](const DrawOp& o) { return o.kind != DrawOp::Frame; }),
                 frames.end());
    ASSERT_EQ(fills.size(), 1u); // the first key row of the section is shaded
    EXPECT_EQ(std::tie(fills[0].x1, fills[0].y1, fills[0].x2, fills[0].y2),
              std::make_tuple(0, 10, 390, 20));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(std::tie(frames[0].x1, frames[0].y1, frames[0].x2, frames[0].y2, frames[0].pen),
              std::make_tuple(0, 0, 390, 20, 2));
    std::vector<std::tuple<int, int, int, int, int>> got;
    for (const DrawOp& o : lines)
        got.emplace_back(o.x1, o.y1, o.x2, o.y2, o.pen);
    // The rule above the key row, then the column lines at 3.5, 14.5, 25.5 and 38.5 C down to
    // one unit above the last row's bottom.
    EXPECT_THAT(got, ElementsAre(std::make_tuple(0, 10, 388, 10, 2),
                                 std::make_tuple(18, 0, 18, 19, 2), // 17.5 -> 18
                                 std::make_tuple(72, 0, 72, 19, 2), // 72.5 -> 72
                                 std::make_tuple(128, 0, 128, 19, 2),
                                 std::make_tuple(192, 0, 192, 19, 2))); // 192.5 -> 192
}

TEST(SheetLayout, AlarmBlockRulesShadingAndFrame) {
    RecordingCanvas c = UnitCanvas(3000);
    ASSERT_EQ(Print(c).status, SheetStatus::Ok);
    // The alarm block: y0 55, W = 38 C = 190; rows k end at 55 + 10 k.
    std::vector<std::tuple<int, int, int, int, int>> lines, fills, frames;
    for (const DrawOp& op : c.ops) {
        const auto t =
            std::make_tuple(op.x1 - kOffX, op.y1 - kOffY, op.x2 - kOffX, op.y2 - kOffY, op.pen);
        const int x = op.x1 - kOffX;
        const int y = op.y1 - kOffY;
        if (x >= 190 || y < 55 || y > 155) // the right-hand block and other blocks
            continue;
        if (op.kind == DrawOp::Line)
            lines.push_back(t);
        else if (op.kind == DrawOp::Fill)
            fills.push_back(t);
        else if (op.kind == DrawOp::Frame)
            frames.push_back(t);
    }
    using std::make_tuple;
    EXPECT_THAT(fills,
                ElementsAre(make_tuple(0, 65, 190, 75, 0), make_tuple(0, 85, 190, 95, 0),
                            make_tuple(0, 105, 190, 115, 0), make_tuple(0, 125, 190, 135, 0)));
    EXPECT_THAT(frames, ElementsAre(make_tuple(0, 65, 190, 135, 2)));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.front(), make_tuple(2, 65, 188, 65, 4)); // the title rule
    for (int row = 2; row <= 9; ++row)                       // a thin rule under rows 2..9
        EXPECT_EQ(lines[row - 1], make_tuple(0, 55 + 10 * row, 188, 55 + 10 * row, 2));
    EXPECT_EQ(lines.back(), make_tuple(140, 65, 140, 134, 2)); // x 28 C, to 1 unit above row 8
}

// Fills, frames and vertical lines of page 1 whose top lies in [top, bottom) and whose left
// edge lies in [left, right), relative to the origin, in drawing order.
struct Geometry {
    using Box = std::tuple<int, int, int, int>;
    std::vector<Box> fills, frames, columns, rules; // columns vertical, rules horizontal
    std::vector<int> rulePens;                      // pen widths of the rules
};

Geometry GeometryIn(const RecordingCanvas& c, int top, int bottom, int left = 0, int right = 9999) {
    Geometry g;
    for (const DrawOp& op : c.ops) {
        const int x1 = op.x1 - kOffX, y1 = op.y1 - kOffY, x2 = op.x2 - kOffX, y2 = op.y2 - kOffY;
        if (op.page != 1 || y1 < top || y1 >= bottom || x1 < left || x1 >= right)
            continue;
        const Geometry::Box box{x1, y1, x2, y2};
        if (op.kind == DrawOp::Fill)
            g.fills.push_back(box);
        else if (op.kind == DrawOp::Frame)
            g.frames.push_back(box);
        else if (op.kind == DrawOp::Line && x1 == x2)
            g.columns.push_back(box);
        else if (op.kind == DrawOp::Line) {
            g.rules.push_back(box);
            g.rulePens.push_back(op.pen);
        }
    }
    return g;
}

TEST(SheetLayout, TableBlocksColumnLinesShadingAndFrames) {
    // One page: exit delays at y0 160, loops at 215, relays at 410; the common parameters
    // beside the alarm block at x 195 (38 C + C), y0 55. Positions in fractions of a character
    // are rounded to units with halves to even: 2.5 C = 12.5 -> 12, 20.7 C = 103.5 -> 104.
    RecordingCanvas c = UnitCanvas(3000);
    ASSERT_EQ(Print(c).status, SheetStatus::Ok);
    using B = Geometry::Box;

    const Geometry common = GeometryIn(c, 55, 155, 195);
    EXPECT_THAT(common.fills, ElementsAre(B{195, 65, 390, 75}, B{195, 85, 390, 95}));
    EXPECT_THAT(common.frames, ElementsAre(B{195, 65, 390, 95})); // 39 C wide, rows 2 to 4
    // The column line runs to the bottom of the empty fourth row.
    EXPECT_THAT(common.columns, ElementsAre(B{310, 65, 310, 95}));
    EXPECT_THAT(common.rules, ElementsAre(B{197, 65, 388, 65}, B{195, 75, 388, 75}));
    EXPECT_THAT(common.rulePens, ElementsAre(4, 2));

    // Exit delays: 8.64 x 45 = 388.8 would end inside the eighth column (x 355 to 9 C further);
    // the block reaches the line that closes it, 79.7 C = 398.5 -> 398.
    const Geometry exit = GeometryIn(c, 160, 215);
    EXPECT_THAT(exit.fills, ElementsAre(B{0, 180, 398, 190}));
    EXPECT_THAT(exit.frames, ElementsAre(B{0, 170, 398, 200}));
    EXPECT_THAT(exit.rules,
                ElementsAre(B{2, 170, 396, 170}, B{0, 180, 396, 180}, B{0, 190, 396, 190}));
    std::vector<B> exitColumns;
    // clang-format off
    for (int x : {12, 63, 114, 164, 214, 265, 316, 366,  // 10.1 j + 2.5
                  45, 96, 146, 196, 247, 298, 348})      // 10.1 j + 9
        exitColumns.push_back({x, 170, x, 199});
    // clang-format on
    EXPECT_EQ(exit.columns, exitColumns);

    const Geometry loops = GeometryIn(c, 215, 410);
    std::vector<B> loopFills;
    for (int row = 3; row <= 17; row += 2)
        loopFills.push_back({0, 215 + 10 * (row - 1), 390, 215 + 10 * row});
    EXPECT_EQ(loops.fills, loopFills);
    EXPECT_THAT(loops.frames, ElementsAre(B{0, 225, 390, 395}));
    EXPECT_THAT(loops.columns,
                ElementsAre(B{12, 225, 12, 394}, B{192, 225, 192, 394}, B{232, 225, 232, 394}));
    EXPECT_EQ(loops.rules.size(), 17u); // the title rule and one above each loop

    const Geometry relays = GeometryIn(c, 410, 485);
    EXPECT_THAT(relays.fills, ElementsAre(B{0, 430, 390, 440}, B{0, 450, 390, 460}));
    EXPECT_THAT(relays.frames, ElementsAre(B{0, 420, 390, 470}));
    EXPECT_THAT(relays.columns,
                ElementsAre(B{8, 420, 8, 469}, B{108, 420, 108, 469}, B{148, 420, 148, 469}));
    EXPECT_THAT(relays.rules,
                ElementsAre(B{2, 420, 388, 420}, B{0, 430, 388, 430}, B{0, 440, 388, 440},
                            B{0, 450, 388, 450}, B{0, 460, 388, 460}));
}

TEST(SheetLayout, TextStyles) {
    T_Command_DEVICE cfg;
    cfg.SetShleifType(1, 1);
    cfg.SetShleifDelay(1, 20);
    RecordingCanvas c = UnitCanvas(3000);
    ASSERT_EQ(Print(c, cfg).status, SheetStatus::Ok);
    using enum TextStyle;
    // clang-format off
    const std::pair<std::string_view, TextStyle> cases[] = {
        {"Конфигурация устройства:",                 BoldUnderline},
        {"Ключ шифрования файла :",                  Regular},
        {"\"\"",                                     Bold}, // file key and password
        {"Тип устройства:ЗАНОР ВЕЛМОР 18кГц 16",     BoldUnderline},
        {"Пароль доступа:",                          Regular},
        {"Сигнализация и индикация:             ",   Bold},
        {"Время работы выносн инд.   ",              Regular},
        {"90 сек.",                                  Bold},
        {"Общие параметры:                       ",  Bold},
        {"Двойное снятие        ",                   Regular},
        {"ВКЛЮЧЕНО",                                 Bold},
        {"Задержки на выход разделов (секунды):                                         ", Bold},
        {"№  Выход ",                                Bold},
        {"15",                                       Regular}, // exit delays and loop numbers
        {"Шлейфы:",                                  Bold},
        {"охранный с задержкой(20сек.)",             Bold},
        {"не используется",                          Bold}, // loop types and relay modes
        {"Число повторов тревог:",                   Regular},
        {"Все тревоги",                              Bold},
        {"Реле:",                                    Bold},
        {"Реле при нарушении КТС:",                  Regular},
        {"Выкл",                                     Bold},
        {"Ключи:                                                                        ",
                                                     BoldUnderline},
        {"№   Псевдоним  Тип        Код ключа    Разделы                                ",
                                                     Bold},
        {"250",                                      Regular},
        {"Управление",                               Bold},
        {"Дата печати:01.02.2026",                   Regular},
        {"Подпись:           /                    /", Regular},
    };
    // clang-format on
    for (const auto& [text, style] : cases) {
        SCOPED_TRACE(std::string(text));
        int seen = 0;
        for (const DrawOp& op : c.ops)
            if (op.kind == DrawOp::Text && op.text == text) {
                EXPECT_EQ(op.style, style);
                ++seen;
            }
        EXPECT_GT(seen, 0);
    }
}

TEST(SheetLayout, HeadingOnlyPageWhenNoKeyRowFits) {
    // The relays end at 480; the first key row would end at 515, and 515 + 4 L is not below 540.
    RecordingCanvas c = UnitCanvas(540);
    ASSERT_EQ(Print(c).status, SheetStatus::Ok);
    const std::string title =
        "Ключи:                                                                        ";
    const std::string heads =
        "№   Псевдоним  Тип        Код ключа    Разделы                                ";
    EXPECT_THAT(Where(c, title), ElementsAre(Place{1, 0, 495}, Place{2, 0, 10}));
    const std::vector<Place> headsAt = Where(c, heads);
    ASSERT_GE(headsAt.size(), 3u);
    EXPECT_EQ(headsAt[0], (Place{1, 4, 505}));
    EXPECT_EQ(headsAt[1], (Place{2, 4, 20}));
    EXPECT_EQ(headsAt[2], (Place{3, 4, 10}));
    const auto byPage = KeysByPage(c);
    EXPECT_EQ(byPage.count(1), 0u);
    EXPECT_EQ(byPage.at(2).front(), 1);
    int printed = 0;
    for (const auto& [page, keys] : byPage)
        printed += static_cast<int>(keys.size());
    EXPECT_EQ(printed, 250);
}

TEST(SheetLayout, PagesTheSheetCannotUseAreRefusedBeforeDrawing) {
    struct Case {
        int pageW, pageH;
        SheetStatus status;
        int available, needed;
    };
    // clang-format off
    const Case cases[] = {
        {400, 60,  SheetStatus::PageTooShort,  60,  191}, // not even one key row below the heading
        {400, 190, SheetStatus::PageTooShort,  190, 191}, // the loops block (19 L) would not fit
        {397, 800, SheetStatus::PageTooNarrow, 397, 398}, // the exit delays' 79.7 C
        {400, 191, SheetStatus::Ok,            0,   0},
    };
    // clang-format on
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.pageH);
        RecordingCanvas c = UnitCanvas(tc.pageH, tc.pageW);
        const SheetResult r = Print(c);
        EXPECT_EQ(r.status, tc.status);
        EXPECT_EQ(r.available, tc.available);
        EXPECT_EQ(r.needed, tc.needed);
        if (tc.status != SheetStatus::Ok) {
            EXPECT_TRUE(c.ops.empty());
            EXPECT_EQ(c.page, 1);
        } else {
            EXPECT_EQ(KeysByPage(c).rbegin()->second.back(), 250);
        }
    }
}

TEST(SheetLayout, CanvasFailuresAreReported) {
    RecordingCanvas noFont = UnitCanvas(800);
    noFont.lineHeight = 0;
    EXPECT_EQ(Print(noFont).status, SheetStatus::CanvasFailed);

    RecordingCanvas noDpi = UnitCanvas(800);
    noDpi.geometry.dpiY = 0;
    EXPECT_EQ(Print(noDpi).status, SheetStatus::CanvasFailed);

    RecordingCanvas refusesPage3 = UnitCanvas(800);
    refusesPage3.failNewPageAt = 3;
    EXPECT_EQ(Print(refusesPage3).status, SheetStatus::CanvasFailed);
    EXPECT_TRUE(Where(refusesPage3, "Дата печати:01.02.2026").empty());
}

TEST(SheetCells, ValuesAsTheSheetShowsThem) {
    T_Command_DEVICE cfg;
    cfg.SetShleifType(2, 14); // patrol: no partition
    cfg.SetShleifPart(2, 3);
    cfg.SetShleifName(2, Cp("Обход"));
    cfg.SetShleifType(3, 1);
    cfg.SetShleifDelay(3, 90);
    cfg.SetShleifType(4, 16);
    cfg.SetShleifDelay(4, 30);
    cfg.SetShleifType(5, 2); // no delay shown for other types
    cfg.SetShleifDelay(5, 45);
    cfg.SetShleifPart(5, 16);
    cfg.SetReleType(2, 2);
    cfg.SetReleParts(2, PartBit(1) | PartBit(2) | PartBit(3) | PartBit(5));
    cfg.SetReleType(4, 10);
    cfg.SetReleDelay(4, 30);
    cfg.SetReleParts(4, PartBit(2));
    cfg.SetKeyName(7, "Office");
    cfg.SetKeyType(7, 1);
    cfg.SetKeyCode(7, "00001A2B3C4D");
    cfg.SetKeyParts(7, PartBit(1) | PartBit(2) | PartBit(3) | PartBit(5));
    cfg.SetKeyType(8, 2);
    cfg.SetKeyName(8, Cp("Обход"));
    cfg.SetKeyCode(8, "************");
    cfg.SetKeyParts(9, 0);
    cfg.SetPartDelay(3, 0);
    cfg.SetEntryMessage(true);
    cfg.SetBackupSignal(1);
    cfg.SetLogEnable(false);

    RecordingCanvas c = UnitCanvas(3000);
    ASSERT_EQ(Print(c, cfg).status, SheetStatus::Ok);
    // clang-format off
    const std::pair<int, std::string> lines[] = {
        {20,  "Ключ шифрования файла : | \"\""},
        {45,  "Пароль доступа: | \"\""},
        {75,  "Время работы выносн инд.    | 90 сек. | Ведение LOG-файла      | выключено"},
        {85,  "Раздел выносного индикатора | 1 | Двойное снятие         | ВКЛЮЧЕНО"},
        {115, "Сообщение \"ВХОД\"            | ВКЛЮЧЕН"},
        {125, ""},
        {135, "Тип сигнала \"на резерве\"    | высокий"},
        {190, "1 | 90 | 3 | 0 | 5 | 90 | 7 | 90 | 9 | 90 | 11 | 90 | 13 | 90 | 15 | 90"},
        {245, "1 | не используется"},
        {255, "2 | ПАТРУЛЬ | Обход"},
        {265, "3 | охранный с задержкой(90сек.) | 1"},
        {275, "4 | охранный с фиксированной (30сек.) | 1"}, // cut after a whole word
        {285, "5 | охранный без задержки | 16"},
        {405, "Число повторов тревог: | Все тревоги"},
        {440, "1 | СИРЕНА-1(охрана) | 90 сек. | 1"},
        {450, "2 | ТРАНСПАРАНТ(охрана) | 90 сек. | 1-3,5"},
        {460, "3 | не используется"},
        {470, "4 | ЗАМОК | 2"},
        {480, "Реле при нарушении КТС: | Выкл | Реле при нарушении тампера: | Вкл"},
        {515, "001 | Управление | 1"},
        {575, "007 | Office | Принуждени | 00001A2B3C4D | 1,2,3,5"},
        {585, "008 | Обход | Патруль | ************ | 1"},
        {595, "009 | Управление"},
    };
    // clang-format on
    for (const auto& [y, expected] : lines) {
        SCOPED_TRACE(y);
        EXPECT_EQ(TextLine(c, 1, y), expected);
    }
    // Cell columns of a loop row (x 0.25, 3, 41, 47 C) and the last exit-delay column
    // (x 10.1 j + 0.25 and 10.1 j + 4.25 C for j = 7).
    EXPECT_THAT(Where(c, "Обход"), ElementsAre(Place{1, 235, 255}, Place{1, 20, 585}));
    EXPECT_THAT(Where(c, "охранный без задержки"), ElementsAre(Place{1, 15, 285}));
    EXPECT_THAT(Where(c, "16"),
                ElementsAre(Place{1, 355, 200}, Place{1, 205, 285}, Place{1, 1, 395}));
    EXPECT_THAT(Where(c, "15"), ElementsAre(Place{1, 355, 190}, Place{1, 1, 385}));
}

TEST(SheetCells, RepeatCountAndQuotedTexts) {
    T_Command_DEVICE cfg;
    cfg.SetAlarmRepeat(3);
    cfg.SetFileKey(1, Cp("Ключ 1"));
    cfg.SetPasswordCommand("12345");
    RecordingCanvas c = UnitCanvas(3000);
    ASSERT_EQ(Print(c, cfg).status, SheetStatus::Ok);
    EXPECT_EQ(TextLine(c, 1, 405), "Число повторов тревог: | 3");
    EXPECT_EQ(TextLine(c, 1, 20), "Ключ шифрования файла : | \"Ключ 1\"");
    EXPECT_EQ(TextLine(c, 1, 45), "Пароль доступа: | \"12345\"");
}

// A configuration that fills every cell of the sheet to the brim: every loop type code, the
// longest delays and times, texts longer than any column, partitions and bits beyond them.
T_Command_DEVICE BrimFull(std::initializer_list<std::int32_t> relayModes) {
    T_Command_DEVICE cfg;
    const std::string wide(300, '\xD8'); // "Ш", 300 times
    cfg.SetFileKey(1, wide);
    cfg.SetPasswordCommand(wide);
    cfg.SetExtIndicTime(999);
    cfg.SetExtIndicPart(16);
    cfg.SetSirenTime(999);
    cfg.SetAlarmRepeat(9);
    for (int part = 1; part <= kPartCount; ++part)
        cfg.SetPartDelay(part, 180);
    for (int loop = 1; loop <= kLoopCount; ++loop) {
        cfg.SetShleifType(loop, loop); // 1..16: every type, 13 without a caption
        cfg.SetShleifDelay(loop, 180);
        cfg.SetShleifPart(loop, 16);
        cfg.SetShleifName(loop, wide);
    }
    int relay = 1;
    for (std::int32_t mode : relayModes) {
        cfg.SetReleType(relay, mode);
        cfg.SetReleDelay(relay, 999);
        cfg.SetReleParts(relay, 0x5555 << 1); // 1,3,5,...,15: no ranges to shorten it
        ++relay;
    }
    for (int key = 1; key <= kKeyCount; ++key) {
        cfg.SetKeyName(key, wide);
        cfg.SetKeyType(key, key % 3);
        cfg.SetKeyCode(key, std::string(40, 'F'));
        cfg.SetKeyParts(key, 0xFFFFFFFFu); // bits 17..31 name no partition
    }
    return cfg;
}

struct Span {
    int page, x1, x2, top, bottom;
};

// Each non-blank character of every text, measured with the canvas's own widths.
std::vector<std::pair<Span, std::string>> Glyphs(RecordingCanvas& c) {
    std::vector<std::pair<Span, std::string>> out;
    for (const DrawOp& op : c.ops) {
        if (op.kind != DrawOp::Text)
            continue;
        std::size_t start = 0;
        while (start < op.text.size()) {
            std::size_t end = start + 1;
            while (end < op.text.size() && (static_cast<unsigned char>(op.text[end]) & 0xC0) == 0x80)
                ++end;
            if (op.text[start] != ' ') {
                const int x1 = op.x1 + c.TextWidth(op.text.substr(0, start), op.style);
                const int x2 = op.x1 + c.TextWidth(op.text.substr(0, end), op.style);
                out.push_back({{op.page, x1, x2, op.y1 - c.TextHeight(op.text, op.style), op.y1},
                               op.text});
            }
            start = end;
        }
    }
    return out;
}

// Every vertical line of the sheet: column lines and the sides of the frames.
std::vector<Span> VerticalLines(const RecordingCanvas& c) {
    std::vector<Span> out;
    for (const DrawOp& op : c.ops) {
        if (op.kind == DrawOp::Line && op.x1 == op.x2)
            out.push_back({op.page, op.x1, op.x1, std::min(op.y1, op.y2), std::max(op.y1, op.y2)});
        if (op.kind == DrawOp::Frame)
            for (int x : {op.x1, op.x2})
                out.push_back({op.page, x, x, op.y1, op.y2});
    }
    return out;
}

// No column line or frame side runs through a character of a text in its row, no character
// reaches past the widest frame (the signature line alone is placed from the page's edge), and
// no character overprints one of another text.
void ExpectNoTextCrossesALine(RecordingCanvas& c) {
    const auto glyphs = Glyphs(c);
    const auto lines = VerticalLines(c);
    int sheetRight = 0;
    for (const Span& line : lines)
        sheetRight = std::max(sheetRight, line.x1);
    std::map<std::pair<int, int>, std::vector<const std::pair<Span, std::string>*>> rows;
    for (const auto& glyph : glyphs) {
        const auto& [g, text] = glyph;
        rows[{g.page, g.bottom}].push_back(&glyph);
        if (!text.starts_with("Подпись:")) {
            EXPECT_LE(g.x2, sheetRight) << "past the sheet's right edge: " << text;
        }
        for (const Span& line : lines) {
            if (line.page == g.page && line.top < g.bottom && line.bottom > g.top) {
                EXPECT_FALSE(g.x1 < line.x1 && line.x1 < g.x2)
                    << "line at " << line.x1 << " crosses \"" << text << "\" at " << g.x1 << ".."
                    << g.x2 << ", page " << g.page << " y " << g.bottom;
            }
        }
    }
    for (auto& [at, row] : rows) {
        std::sort(row.begin(), row.end(),
                  [](const auto* a, const auto* b) { return a->first.x1 < b->first.x1; });
        for (std::size_t i = 1; i < row.size(); ++i)
            EXPECT_LE(row[i - 1]->first.x2, row[i]->first.x1)
                << "\"" << row[i - 1]->second << "\" overprints \"" << row[i]->second
                << "\", page " << at.first << " y " << at.second;
    }
}

TEST(SheetColumns, NoTextCrossesAColumnLineWhateverTheConfigurationHolds) {
    struct Device {
        const char* what;
        CanvasGeometry geometry;
        int charWidth, lineHeight;
    };
    // The sheet's font at 11 points is 0.6 em wide, 22.92 units, which C rounds to 23: the
    // text drifts left of the column lines placed in whole units, the more the further right.
    // clang-format off
    const Device devices[] = {
        {"one pixel a unit",     {600 + 2 * kOffX, 1600 + 2 * kOffY, kOffX, kOffY, 250, 250}, 5,   10},
        {"A4 at 600 dpi",        {4960, 7016, 100, 100, 600, 600},                            55,  104},
        {"A4 at 1200 dpi",       {9920, 14032, 0, 0, 1200, 1200},                             110, 208},
    };
    // clang-format on
    const std::vector<std::vector<std::int32_t>> relaySets = {
        {0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 1}};
    for (const Device& d : devices)
        for (const auto& modes : relaySets) {
            SCOPED_TRACE(std::string(d.what) + ", relay modes from " + std::to_string(modes[0]));
            RecordingCanvas c;
            c.geometry = d.geometry;
            c.charWidth = d.charWidth;
            c.lineHeight = d.lineHeight;
            T_Command_DEVICE cfg = BrimFull({modes[0], modes[1], modes[2], modes[3]});
            ASSERT_EQ(Print(c, cfg).status, SheetStatus::Ok);
            ExpectNoTextCrossesALine(c);
        }
    // The default configuration as well: its heads and fixed texts.
    RecordingCanvas c = UnitCanvas(3000, 600);
    ASSERT_EQ(Print(c).status, SheetStatus::Ok);
    ExpectNoTextCrossesALine(c);
}

TEST(SheetColumns, LongTextsAreCutAtTheirColumnLine) {
    RecordingCanvas c = UnitCanvas(3000);
    T_Command_DEVICE cfg = BrimFull({4, 10, 0, 2});
    cfg.SetKeyName(2, Cp("Склад"));   // short texts stay whole
    cfg.SetKeyCode(2, "00001A2B3C4D");
    cfg.SetKeyParts(2, PartBit(1) | PartBit(2) | PartBit(16) | PartBit(20) | PartBit(31));
    cfg.SetShleifType(2, 2);
    cfg.SetShleifName(2, Cp("Окно"));
    ASSERT_EQ(Print(c, cfg).status, SheetStatus::Ok);
    auto wide = [](int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += "Ш";
        return out;
    };
    // clang-format off
    const std::pair<int, std::string> lines[] = {
        // The quoted texts end with their quote at the sheet's right edge (79.7 C = 398).
        {20,  "Ключ шифрования файла : | \"" + wide(54) + "\""},
        {45,  "Пароль доступа: | \"" + wide(61) + "\""},
        // The exit delays of the last column stay inside the frame.
        {190, "1 | 180 | 3 | 180 | 5 | 180 | 7 | 180 | 9 | 180 | 11 | 180 | 13 | 180 | 15 | 180"},
        // A loop type gives way to its delay; names end at the frame.
        {245, "1 | охранный с задержкой(180сек.) | 16 | " + wide(30)},
        {255, "2 | охранный без задержки | 16 | Окно"},
        {265, "3 | охранный без задержки, с контролем | 16 | " + wide(30)},
        {395, "16 | охранный с фиксированной (180сек.) | 16 | " + wide(30)},
        // A relay time is cut at its column line.
        {440, "1 | СИРЕНА-1(охрана) | 999 сек | 1,3,5,7,9,11,13,15"},
        {450, "2 | ЗАМОК | 1,3,5,7,9,11,13,15"},
        // Key names, types and codes end at their lines (a name beside a type marker is held
        // to nine characters already); partitions 17..31 are none.
        {515, "001 | " + wide(9) + " | Принуждени | FFFFFFFFFFFF | 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16"},
        {535, "003 | " + wide(10) + " | Управление | FFFFFFFFFFFF | 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16"},
        {525, "002 | Склад | Патруль | 00001A2B3C4D | 1,2,16"},
    };
    // clang-format on
    for (const auto& [y, expected] : lines) {
        SCOPED_TRACE(y);
        EXPECT_EQ(TextLine(c, 1, y), expected);
    }
}

// Cut texts end with a whole word; a first word wider than its cell is cut where the cell ends.
TEST(SheetColumns, CutsFallBetweenWords) {
    struct Case {
        const char* what;
        const char* name; // loop 1's name: 30 characters to the frame
        const char* shown;
    };
    // clang-format off
    const Case cases[] = {
        {"words",          "Окно кухни и коридор второго этажа",     "Окно кухни и коридор второго"},
        {"cut on a blank", "Дверь склада номер два и окно1 зал",     "Дверь склада номер два и окно1"},
        {"one long word",  "Кухнякухнякухнякухнякухнякухняк",        "Кухнякухнякухнякухнякухнякухня"},
        {"brackets",       "Склад-2 (левый угол), вход (двор)",      "Склад-2 (левый угол), вход"},
        {"comma",          "Вход-дверь гаража, ворота двора, сарай", "Вход-дверь гаража, ворота"},
        {"fits as it is",  "Склад",                                  "Склад"},
    };
    // clang-format on
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        T_Command_DEVICE cfg;
        cfg.SetShleifType(1, 2);
        cfg.SetShleifName(1, Cp(tc.name));
        RecordingCanvas c = UnitCanvas(3000);
        ASSERT_EQ(Print(c, cfg).status, SheetStatus::Ok);
        EXPECT_EQ(TextLine(c, 1, 245), std::string("1 | охранный без задержки | 1 | ") + tc.shown);
    }
    // A quoted text keeps its closing quote after the last whole word.
    T_Command_DEVICE cfg;
    cfg.SetFileKey(1, Cp("Ключ склада номер два на втором этаже у северного входа в здание"));
    RecordingCanvas c = UnitCanvas(3000);
    ASSERT_EQ(Print(c, cfg).status, SheetStatus::Ok);
    EXPECT_EQ(TextLine(c, 1, 20),
              "Ключ шифрования файла : | \"Ключ склада номер два на втором этаже у северного\"");
}

// The partition column shows what the loop table shows: nothing for an unused or patrol loop,
// nor for a loop in no partition.
TEST(SheetCells, LoopPartitionAsTheTableShowsIt) {
    struct Case {
        std::int32_t type;
        int part;
        const char* line;
    };
    // clang-format off
    const Case cases[] = {
        {7,  5, "1 | не используется"},
        {7,  0, "1 | не используется"},
        {14, 5, "1 | ПАТРУЛЬ"},
        {2,  0, "1 | охранный без задержки"},
        {2,  5, "1 | охранный без задержки | 5"},
    };
    // clang-format on
    for (const Case& tc : cases) {
        SCOPED_TRACE(std::to_string(tc.type) + " in " + std::to_string(tc.part));
        T_Command_DEVICE cfg;
        cfg.SetShleifType(1, tc.type);
        cfg.SetShleifPart(1, tc.part);
        RecordingCanvas c = UnitCanvas(3000);
        ASSERT_EQ(Print(c, cfg).status, SheetStatus::Ok);
        EXPECT_EQ(TextLine(c, 1, 245), tc.line);
    }
}

// A file may hold texts of many megabytes; the sheet measures and draws no more of them than a
// cell can show, and shows what it shows of a text of ordinary length.
TEST(SheetColumns, HugeTextsAreCutBeforeTheyAreMeasured) {
    std::string huge;
    while (huge.size() < (std::size_t(4) << 20))
        huge += Cp("Слово ");
    auto fill = [](const std::string& text) {
        T_Command_DEVICE cfg;
        cfg.SetFileKey(1, text);
        cfg.SetPasswordCommand(text);
        for (int loop = 1; loop <= kLoopCount; ++loop)
            cfg.SetShleifName(loop, text);
        for (int key = 1; key <= kKeyCount; key += 50) {
            cfg.SetKeyName(key, text);
            cfg.SetKeyCode(key, std::string(text.size(), 'F'));
        }
        return cfg;
    };
    RecordingCanvas big = UnitCanvas(3000);
    ASSERT_EQ(Print(big, fill(huge)).status, SheetStatus::Ok);
    EXPECT_LT(big.longestText, 4096u);

    RecordingCanvas ordinary = UnitCanvas(3000);
    ASSERT_EQ(Print(ordinary, fill(huge.substr(0, 600))).status, SheetStatus::Ok);
    ASSERT_EQ(big.ops.size(), ordinary.ops.size());
    for (std::size_t i = 0; i < big.ops.size(); ++i)
        EXPECT_EQ(big.ops[i].text, ordinary.ops[i].text) << "text " << i;
}

} // namespace
} // namespace zanor
