#pragma once
// The font families of the windows and the printed sheet: "Arial" and "Courier New" as
// designed or, where one is not installed, its metric twin.

#include <QString>

namespace zanor {

QString SansFamily(); // "Arial", else "Liberation Sans"
QString MonoFamily(); // "Courier New", else "Liberation Mono"

} // namespace zanor
