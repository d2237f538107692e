#pragma once
// TAlarmHistoryForm: the alarm history window, made once at start-up and
// opened from the main menu; every banner text comes here with its time, the
// newest on top. It keeps its lines while hidden; they are not saved.
#include "shell/AlarmPresentation.h"

#include <QDialog>

class QTextEdit;

class TAlarmHistoryForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TAlarmHistoryForm(QWidget* owner);

    void AddEntry(const QString& text);
    const AlarmHistory& History() const { return history_; }

    QTextEdit* RichEdit1 = nullptr;

private:
    AlarmHistory history_;
};
