#pragma once
// The common look of every window: the focus colour of fields, the picture buttons whose picture
// and caption are drawn into one glyph that follows the focus, the windows' caption tables, and
// the dialogs' building blocks with hints taken from the hint table.

#include "widgets/Captions.h"
#include "widgets/DialogParts.h"
#include "widgets/PictureButtons.h"
#include "widgets/WidgetColours.h"
