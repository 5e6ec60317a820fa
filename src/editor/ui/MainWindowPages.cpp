// The pages' own operations that are still empty frames: the tables fill theirs in, and the
// hidden communication pages need nothing beyond their hidden tabs.
#include "editor/ui/MainWindow.h"

namespace zanor {

void TForm2::Create_SMS() {}
void TForm2::Create_SMSK() {}
void TForm2::Create_GSM() {}
void TForm2::Create_PK4() {}
void TForm2::Create_GPRS() {}
void TForm2::Create_LAN() {}

} // namespace zanor
