#pragma once
// TTermDlg: the terms of acceptance the navigator accepts before the run
// ("Aceito", result 1) or refuses ("Não Aceito", result 2, which ends the
// program), with a small "reset" button that starts over from the default
// settings; restricted mode hides it. Its texts are laid out by Qt, so none
// is cut at any font.
#include <QDialog>

class QLabel;
class QPushButton;

class TTermDlg final : public QDialog
{
public:
    // folder: the program folder the reset works in.
    TTermDlg(QWidget* owner, const QString& folder, bool restricted);

    void LoadTexts();
    void Button3Click();
    // Escape answers nothing: the navigator accepts or refuses with a button.
    void reject() override {}

    QLabel* Label1 = nullptr;
    QLabel* Memo0 = nullptr;
    QLabel* Memo1 = nullptr;
    QLabel* Memo2 = nullptr;
    QLabel* Memo3 = nullptr;
    QLabel* Memo4 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* Memo5 = nullptr;
    QLabel* Label3 = nullptr;

    // The client size the layout starts from; it grows when the texts need more.
    static constexpr int kClientWidth = 345;
    static constexpr int kClientHeight = 474;

private:
    QString folder_;
};
