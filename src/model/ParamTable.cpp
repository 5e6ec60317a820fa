/*
 * Defines the thirty-row command table and the lookups over it. RowItemCount tells how many
 * records a row needs, ParamLimit picks a minimum, default or maximum from a row's two value
 * columns, and the T_Command constructor seeds a new record's values from those defaults. Each
 * row's position in the table is its TCommandRow number, so moving a row changes which command
 * that number names everywhere. A row whose FirstIndex equals LastIndex holds one record without
 * an item number.
 */
#include "model/ParamTable.h"

namespace zanor {

// clang-format off
const std::array<TParamImage, kParamRowCount> ParamTable = {{
    {"",        0, 0,   pkNone,   0, 0, 0,    pkNone,   0, 0, 0,    "Velmora-GSM ver3.0 rev.3"},
    {"Velmora", 0, 0,   pkPhrase, 0, 0, 2,    pkNone,   0, 0, 0,    "; Версия устройства"},
    {"fe",      0, 0,   pkNone,   0, 0, 0,    pkNone,   0, 0, 0,    "; Команда разрешения чтения файла"},
    {"ks",      1, 2,   pkPhrase, 0, 0, 2,    pkNone,   0, 0, 0,    "; ключ шифрования файла"},
    {"!!",      0, 0,   pkText,   0, 0, 0,    pkNone,   0, 0, 0,    "; Команда смены пароля"},
    {"oa",      0, 0,   pkText,   0, 0, 0,    pkNone,   0, 0, 0,    "; Наименование прибора"},
    {"sk",      0, 0,   pkNumber, 0, 0, 1,    pkNone,   0, 0, 0,    "; Выбор кодировки SMS"},
    {"ci",      0, 0,   pkNumber, 0, 1, 1,    pkNone,   0, 0, 0,    "; постановка на охрану если нет GPRS-связи"},
    {"lf",      0, 0,   pkNumber, 0, 1, 1,    pkNone,   0, 0, 0,    "; разрешение создания LOG-файла"},
    {"bv",      0, 0,   pkNumber, 0, 1, 4,    pkNone,   0, 0, 0,    "; Уровень громкости сигнала зуммера"},
    {"st",      0, 0,   pkNumber, 0, 90, 999, pkNone,   0, 0, 0,    "; Время работы сирены"},
    {"sz",      0, 0,   pkList,   1, 1, 16,   pkNone,   0, 0, 0,    "; Список разделов привязки"},
    {"al",      0, 0,   pkNumber, 0, 3, 5,    pkNone,   0, 0, 0,    "; Чувствительность акселерометра"},
    {"el",      0, 0,   pkNumber, 1, 90, 999, pkNone,   0, 0, 0,    "; Время работы внешнего  индикатора"},
    {"la",      1, 16,  pkText,   0, 0, 0,    pkNone,   0, 0, 0,    "; Имя ШЛ"},
    {"lm",      1, 16,  pkNumber, 1, 7, 16,   pkNumber, 0, 90, 180, "; Режим работы ШЛ"},
    {"xo",      1, 16,  pkNumber, 0, 90, 180, pkNone,   0, 0, 0,    "; Задержка на выход"},
    {"rm",      1, 4,   pkNumber, 1, 0, 10,   pkNumber, 1, 90, 999, "; Режим работы реле"},
    {"rz",      1, 4,   pkList,   1, 1, 16,   pkNone,   0, 0, 0,    "; Привязка реле к разделам"},
    {"br",      0, 0,   pkNumber, 0, 0, 1,    pkNone,   0, 0, 0,    "; Срабатывания реле по шлейфам КТС"},
    {"ua",      1, 250, pkText,   0, 0, 0,    pkText,   0, 0, 0,    "; Ключи и пользователи"},
    {"lc",      0, 0,   pkNumber, 0, 0, 9,    pkNone,   0, 0, 0,    "; Число повторов тревог по шлейфу"},
    {"es",      0, 0,   pkNumber, 0, 1, 1,    pkNone,   0, 0, 0,    "; Режим снятия поднесением ключа"},
    {"em",      0, 0,   pkNumber, 0, 0, 1,    pkNone,   0, 0, 0,    "; Разрешение формирования сообщения \"Вход\""},
    {"zn",      1, 16,  pkList,   1, 1, 16,   pkNone,   0, 0, 0,    "; Распределение шлейфов по разделам"},
    {"ez",      0, 0,   pkNumber, 1, 1, 16,   pkNone,   0, 0, 0,    "; Привязка внешнего индикатора к разделу"},
    {"uz",      1, 250, pkList,   1, 1, 16,   pkNone,   0, 0, 0,    "; Привязка ключей к разделам"},
    {"tb",      0, 0,   pkNumber, 0, 1, 1,    pkNone,   0, 0, 0,    "; Разрешение сработки реле при взломе"},
    {"pr",      0, 0,   pkNumber, 0, 0, 1,    pkNone,   0, 0, 0,    "; способ определения сигнала перехода на резерв"},
    {"",        0, 0,   pkNone,   0, 0, 0,    pkNone,   0, 0, 0,    ";"},
}};
// clang-format on

int RowItemCount(int row) {
    // An out-of-range row gives 0, so a caller sizing a list from it gets no records instead of
    // reading past the table.
    if (row < 0 || row >= kParamRowCount)
        return 0;
    const TParamImage& p = ParamTable[row];
    // Equal bounds give one record. For example, "ua" with 1..250 gives 250 - 1 + 1 = 250, "lm"
    // with 1..16 gives 16, and a 0..0 row gives 1.
    return p.FirstIndex == p.LastIndex ? 1 : p.LastIndex - p.FirstIndex + 1;
}

std::int32_t ParamLimit(int row, int valueNo, int which) {
    if (row < 0 || row >= kParamRowCount)
        return 0;
    const TParamImage& p = ParamTable[row];
    // Only value numbers 1 and 2 have columns. Any other valueNo, or a selector outside 0..2,
    // falls through to the final 0. For example, ParamLimit(CMD_SIREN_TIME, 1, 2) reads Max1 of
    // row "st", which is 999.
    if (valueNo == 1) {
        switch (which) {
        case 0:
            return p.Min1;
        case 1:
            return p.Default1;
        case 2:
            return p.Max1;
        }
    } else if (valueNo == 2) {
        switch (which) {
        case 0:
            return p.Min2;
        case 1:
            return p.Default2;
        case 2:
            return p.Max2;
        }
    }
    return 0;
}

// The row is narrowed to a byte, which holds 0..29. Both values start at the row's defaults, which
// are 0 in the columns of the pkNone rows. Texts and list slots keep their empty and zero member
// initialisers.
T_Command::T_Command(int row, int index)
    : Command(static_cast<std::uint8_t>(row)), Index(index), Value1(ParamLimit(row, 1, 1)),
      Value2(ParamLimit(row, 2, 1)) {}

} // namespace zanor
