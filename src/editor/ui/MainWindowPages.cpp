// The pages' own operations. The parameter pages and tables fill these in; until then the
// pages are empty frames.
#include "editor/ui/MainWindow.h"

namespace zanor {

void TForm2::Create_Common() {}
void TForm2::Create_Mode() {}
void TForm2::Create_Indic() {}
void TForm2::Create_SMS() {}
void TForm2::Create_SMSK() {}
void TForm2::Create_GSM() {}
void TForm2::Create_PK4() {}
void TForm2::Create_GPRS() {}
void TForm2::Create_LAN() {}
void TForm2::Redraw_Common() {}
void TForm2::Redraw_Mode() {}
void TForm2::Redraw_Indic() {}
void TForm2::UnLoad_Common() {}
void TForm2::UnLoad_Mode() {}
void TForm2::UnLoad_Indic() {}

} // namespace zanor
