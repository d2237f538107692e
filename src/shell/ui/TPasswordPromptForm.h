#pragma once
// TPasswordPromptForm: the start's prompt of restricted mode. "&Ok" ends it
// with result 1; its close box leaves restricted mode on.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TPasswordPromptForm final : public QDialog
{
public:
    explicit TPasswordPromptForm(QWidget* owner = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Button1 = nullptr;
};
