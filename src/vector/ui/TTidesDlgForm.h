#pragma once
// TTidesDlgForm: a day of hourly tide heights at the station nearest to a
// position, with the stations of the tide cell to pick another from and a
// date picker to predict another day. Every text comes from TideTable.
#include <QDialog>
#include <memory>

#include "vector/TideTable.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TTidesDlgForm final : public QDialog
{
public:
    TTidesDlgForm(QWidget* owner, double longitude, double latitude);
    ~TTidesDlgForm() override;

    void LoadCaptions();
    // The day of the date picker at the current point into the result text.
    void Predict();
    // The chosen list item's station becomes the point and is predicted.
    void ListBox1Click();
    const TideTable& Table() const { return *table_; }

    QPushButton* OkButton = nullptr;
    QLabel* Label1 = nullptr;   // Latitude
    QLabel* Label2 = nullptr;   // Longitude
    QLabel* Label3 = nullptr;   // Estações
    QLabel* Label4 = nullptr;   // Marés altas e baixas
    QLabel* PathLabel = nullptr;
    QLineEdit* Edit1 = nullptr;   // latitude
    QLineEdit* Edit2 = nullptr;   // longitude
    QListWidget* ListBox1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowPosition();

    std::unique_ptr<TideTable> table_;
    bool shown_ = false;
};
