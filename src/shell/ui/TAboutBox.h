#pragma once
// TAboutBox: the about window. The product page, the libraries loaded and the
// diagnostics of the installation as it was when the window was made (the
// program's start), and the button that switches the screen layout stored for
// the next start. One instance (AboutBox) lives for the whole run.
#include <QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QWidget;

class TAboutBox final : public QDialog
{
public:
    explicit TAboutBox(QWidget* owner);

    void SetCaptions();
    void FillDiagnostics();
    void AddFileLine(const QString& path);
    void AddDirectoryLine(const QString& path);
    // colour as 0x00BBGGRR
    void AddLine(const QString& text, std::uint32_t colour);
    void Button1Click();
    void Button3Click();

    // The main window's help command; none until the start-up sets it.
    std::function<void()> Help;

    QPushButton* OKButton = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Comments = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;

private:
    int lines_ = 0;
};
