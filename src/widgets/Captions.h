#pragma once
// The caption tables of the program's windows.

#include <QString>
#include <QStringList>

namespace zanor {

// The caption tables of the windows; a button with Tag t takes entry |t| (index |t| - 1).
const QStringList& MainCaptions();
const QStringList& ErrorCaptions();
const QStringList& OkCaptions();
const QStringList& KeyDialogCaptions();
const QStringList& PathTreeCaptions();
const QStringList& DiskCaptions();
const QStringList& ConfigCaptions();
// Entry |tag| of a table; empty when there is none.
QString CaptionFor(const QStringList& captions, int tag);

} // namespace zanor
