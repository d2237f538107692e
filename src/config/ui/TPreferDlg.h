#pragma once
// TPreferDlg: the options dialog ("Opções"). It shows what the options model
// holds and passes each change the user makes to the model; every rule lives
// in the model. After a change it shows the model's controls again with the
// widgets' signals blocked, so showing a value never runs a handler.
#include "config/OptionsModel.h"

#include <QColor>
#include <QDialog>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TUpDown;

class TPreferDlg final : public QDialog
{
public:
    // The dialogs the options dialog opens, replaceable so tests answer them.
    struct Choosers
    {
        // The colour chosen starting from initial; nothing when cancelled.
        std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)> Colour;
        // The program file chosen starting in folder; empty when cancelled.
        std::function<QString(QWidget* parent, const QString& folder)> ProgramFile;
    };
    // The colour and file dialogs of the toolkit.
    static Choosers DialogChoosers();

    TPreferDlg(OptionsModel& model, Choosers choosers, QWidget* owner = nullptr);

    // The chart view the chart switches act on (null: none), before each showing.
    void SetCanvas(ChartViewPort* view) { model_.SetCanvas(view); }
    // Sets every caption and the hint from the string table.
    void LoadCaptions();
    // Shows what the model holds; runs no handler.
    void ShowControls();
    // "Dados recebidos" only: it follows the external interface's lines.
    void ShowReceivedLines();
    OptionsModel& Model() { return model_; }

    // ---- controls, by tab
    QTabWidget* PageControl1 = nullptr;
    QPushButton* Button1 = nullptr;  // "Ok"
    QPushButton* Button3 = nullptr;  // "Salvar padrão"

    QCheckBox *CheckBox2 = nullptr, *CheckBox10 = nullptr, *CheckBox6 = nullptr, *CheckBox4 = nullptr,
              *CheckBox3 = nullptr, *CheckBox7 = nullptr, *CheckBox5 = nullptr, *CheckBox1 = nullptr,
              *CheckBox11 = nullptr;
    QCheckBox *CheckBox26 = nullptr, *CheckBox8 = nullptr;
    QLineEdit* Edit32 = nullptr;
    TUpDown* UpDown1 = nullptr;
    QLineEdit* Edit33 = nullptr;
    TUpDown* UpDown2 = nullptr;
    QCheckBox* courseSpeak = nullptr;
    QLineEdit *Edit10 = nullptr, *Edit11 = nullptr;
    QCheckBox *autoNavCheckBox = nullptr, *CheckBox9 = nullptr, *CheckBox23 = nullptr, *CheckBox20 = nullptr;
    QCheckBox* CheckBox27 = nullptr;
    QLineEdit* Edit19 = nullptr;
    QCheckBox* CheckBox28 = nullptr;
    QLineEdit* Edit34 = nullptr;
    TUpDown* UpDown3 = nullptr;
    QCheckBox* CheckBox12 = nullptr;

    QCheckBox *CheckBox13 = nullptr, *CheckBox15 = nullptr, *CheckBox17 = nullptr, *CheckBox14 = nullptr,
              *CheckBox18 = nullptr, *CheckBox19 = nullptr, *CheckBox22 = nullptr;
    QLineEdit *Edit17 = nullptr, *Edit14 = nullptr, *Edit16 = nullptr, *Edit15 = nullptr, *Edit18 = nullptr;
    QCheckBox* CheckBox32 = nullptr;
    QListWidget* CheckListBox3 = nullptr;
    QCheckBox *CheckBox21 = nullptr, *CheckBox16 = nullptr;
    QLineEdit *Edit28 = nullptr, *Edit29 = nullptr, *Edit30 = nullptr, *Edit31 = nullptr;
    QRadioButton *RadioButton10 = nullptr, *RadioButton11 = nullptr, *RadioButton12 = nullptr,
                 *RadioButton13 = nullptr, *RadioButton14 = nullptr;
    QLineEdit *Edit35 = nullptr, *Edit36 = nullptr;

    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton9 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QRadioButton *RadioButton3 = nullptr, *RadioButton4 = nullptr;
    QRadioButton *RadioButton5 = nullptr, *RadioButton6 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* GpsChkBox = nullptr;
    QRadioButton *RadioButton7 = nullptr, *RadioButton8 = nullptr;
    QLineEdit *Edit3 = nullptr, *Edit23 = nullptr;

    QLineEdit *Edit2 = nullptr, *Edit4 = nullptr, *Edit20 = nullptr, *Edit21 = nullptr, *Edit22 = nullptr,
              *Edit24 = nullptr, *Edit25 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr;
    QRadioButton *RadioButton15 = nullptr, *RadioButton16 = nullptr;
    QPushButton* Panel1 = nullptr;
    QLineEdit *Edit26 = nullptr, *Edit27 = nullptr;

    QComboBox *ComboBox1 = nullptr, *ComboBox3 = nullptr, *ComboBox2 = nullptr, *ComboBox4 = nullptr;
    QListWidget* CheckListBox2 = nullptr;
    QLineEdit* Edit12 = nullptr;
    QCheckBox *AutoPilotGPSOnly = nullptr, *CheckBox30 = nullptr;
    std::array<QCheckBox*, kExtraPorts> ComPortBoxes{};   // COM1CheckBox ... COM16CheckBox
    std::array<QComboBox*, kExtraPorts> ComPortSpeeds{};  // COM1ComboBox ... COM16ComboBox
    QPushButton* Button7 = nullptr;
    QCheckBox *NavEstim = nullptr, *GpsWGS84 = nullptr, *CheckBox24 = nullptr, *CheckBox31 = nullptr;

    QCheckBox* GPSTcpIp = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button2 = nullptr;  // "Procura"
    QCheckBox* AppGps = nullptr;
    QLineEdit *Edit13 = nullptr, *Edit5 = nullptr;
    QPushButton* Button9 = nullptr;  // "Restart"
    QPlainTextEdit* Memo3 = nullptr;
    QPushButton* Button10 = nullptr; // "Cliente/Servidor"

    // ---- handlers: each passes the user's change to the model
    void FormShow();
    void Button1Click();
    void Button3Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox4Click();
    void CheckBox5Click();
    void CheckBox6Click();
    void CheckBox7Click();
    void CheckBox9Click();
    void CheckBox10Click();
    void CheckBox11Click();
    void CheckBox8Click();
    void CheckBox26Click();
    void CheckBox21Click();
    void Edit32Change();
    void UpDown1Click(int position);
    void Edit33Change();
    void UpDown2Click(int position);
    void courseSpeakClick();
    void Edit10Change();
    void Edit11Change();
    void autoNavCheckBoxClick();
    void CheckBox20Click();
    void CheckBox23Click();
    void CheckBox27Click();
    void CheckBox28Click();
    void Edit19Change();
    void Edit34Change();
    void UpDown3Click(int position);
    void CheckBox12Click();
    // the vector display boxes and edits (one handler each for the group)
    void CheckBox13Click(QCheckBox* box);
    void Edit14Change(QLineEdit* edit);
    void CheckBox16Click();
    void Edit28Change();
    void Edit29Change();
    void Edit30Change();
    void Edit31Change();
    void CheckListBox3Click(int index);
    void RadioButton10Click(QRadioButton* radio);
    void RadioButton1Click(QRadioButton* radio);
    void RadioButton3Click(QRadioButton* radio);
    void RadioButton5Click(QRadioButton* radio);
    void Edit1Change();
    void GpsChkBoxClick();
    void RadioButton7Click(QRadioButton* radio);
    void Edit6Change();
    void Edit3Change();
    // the edits of tab "Limites"
    void Edit2Change(QLineEdit* edit);
    void RadioButton15Click(QRadioButton* radio);
    void Panel1Click();
    // the port lists and their speed lists
    void ComboBox1Change(QComboBox* list);
    void ComboBox2Change(QComboBox* list);
    void CheckListBox2Click(int index);
    void Edit12Change();
    void AutoPilotGPSOnlyClick();
    void CheckBox30Click();
    void COM1CheckBoxClick(int slot);
    void COM1ComboBoxChange(int slot);
    void Button7Click();
    void NavEstimClick();
    void GpsWGS84Click();
    void CheckBox24Click();
    void CheckBox31Click();
    void GPSTcpIpClick();
    void Memo1Change();
    void Button2Click();
    void AppGpsClick();
    void Edit13Change();
    void Edit5Change();
    void Button9Click();
    void Button10Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The tabs.
    QWidget* BuildPrincipal();
    QWidget* BuildVetorial();
    QWidget* BuildUnidades();
    QWidget* BuildLimites();
    QWidget* BuildInterfaces();
    QWidget* BuildRede();

    // Makes a widget named after its control, kept for ShowControls.
    QCheckBox* MakeCheck(OptionsControl control, const char* name, int stringId, QWidget* parent);
    QRadioButton* MakeRadio(OptionsControl control, const char* name, int stringId, QWidget* parent);
    QLineEdit* MakeEdit(OptionsControl control, const char* name, QWidget* parent, int width = 60);
    QComboBox* MakeList(OptionsControl control, const char* name, QWidget* parent, bool editable);
    QLabel* MakeLabel(int stringId, QWidget* parent);
    // A label enabled with the control it names.
    QLabel* LabelFor(int stringId, QWidget* control, QWidget* parent);
    QGroupBox* MakeGroup(int stringId, QWidget* parent);
    QPushButton* MakeButton(const char* name, int stringId, QWidget* parent);
    // Radio buttons that uncheck each other, added to layout (when given) in
    // order; a button checked by the user runs handler.
    void Exclusive(QWidget* owner, QBoxLayout* layout, std::initializer_list<QRadioButton*> radios,
                   void (TPreferDlg::*handler)(QRadioButton*));
    void Bind(OptionsControl control, QWidget* widget);

    // The user's changes.
    void Checked(OptionsControl control, QCheckBox* box);
    void Typed(OptionsControl control, QLineEdit* edit);
    void Selected(OptionsControl control, QRadioButton* radio);
    void Listed(OptionsControl control, QComboBox* list);
    // Shows the model again after a change the model made.
    void Changed() { ShowControls(); }

    void ShowControl(OptionsControl control, QWidget* widget);
    void ShowPanelColour();

    OptionsModel& model_;
    Choosers choosers_;
    std::array<QWidget*, kOptionsControlCount> widgets_{};
    // Captions: widget and string id.
    std::vector<std::pair<QWidget*, int>> captions_;
    // Labels enabled with the control beside them.
    std::vector<std::pair<QLabel*, QWidget*>> buddies_;
    QLabel* CheckListBox3Label_ = nullptr;
    bool filling_ = false;
};
