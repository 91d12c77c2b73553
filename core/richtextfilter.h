#pragma once

#include <QString>

// Makes rich text that someone else wrote (a task's description) safe to show. Showing rich text
// loads what it names: a picture, a background or a style sheet at a local path is opened and
// read in the GUI thread, so a pipe stalls the window and a device fills the memory. What stays
// is the text, its formatting and its links; every picture, background and style sheet that is
// not one of the application's own resources goes.
namespace RichTextFilter {

QString safeHtml(const QString& html);

} // namespace RichTextFilter
