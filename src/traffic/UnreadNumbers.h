#pragma once
// The traffic dialogs keep a value whose typed text reads as no number, and
// say so once, naming the fields, when they close.
#include <QString>
#include <QStringList>

// Nothing when every field read.
void ReportUnreadNumbers(const QStringList& fields, const QString& caption);
