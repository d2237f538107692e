#pragma once
// Message boxes and input queries. All of them pass through one replaceable
// service: the program's start installs the window one, tests install a
// double that answers and records them, and without either a headless
// service logs the question and answers with the default button.
#include <QString>

// Button sets (values as the Windows message box uses them).
enum MessageButtons : int {
    MB_OK = 0,
    MB_OKCANCEL = 1,
    MB_YESNOCANCEL = 3,
    MB_YESNO = 4,
};

// Icons.
enum MessageIcon : int {
    MB_ICONNONE = 0,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};

// Answers.
enum MessageAnswer : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual int ShowMessage(const QString& text, const QString& caption, int buttons, int icon) = 0;
    // True when the user confirmed; value holds the proposed text on entry
    // and the typed text on a true return.
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
};

// Shows a message and returns the answer: IDOK, IDCANCEL, IDYES or IDNO.
int ShowMessage(const QString& text, const QString& caption, int buttons = MB_OK,
                int icon = MB_ICONNONE);
bool InputQuery(const QString& caption, const QString& prompt, QString& value);

// The first button of a set: what the headless service answers.
int DefaultAnswer(int buttons);

// Installs a service (nullptr returns to the headless one) and gives back the
// one it replaces. The caller keeps ownership.
MessageService* SetMessageService(MessageService* service);
