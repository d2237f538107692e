#pragma once
// Message boxes and input queries. All of them pass through one replaceable
// service: the program's start installs the window one, tests install a
// double that answers and records them, and without either a headless
// service logs the question and answers with the default button.
#include <QString>

#include <functional>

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
    // Shows a message and returns at once; answered (when set) runs with the
    // answer once the user gives it. A service that cannot wait answers at
    // once through ShowMessage.
    virtual void ShowMessageLater(const QString& text, const QString& caption, int buttons, int icon,
                                  std::function<void(int)> answered)
    {
        const int answer = ShowMessage(text, caption, buttons, icon);
        if (answered)
            answered(answer);
    }
};

// Shows a message and returns the answer: IDOK, IDCANCEL, IDYES or IDNO.
int ShowMessage(const QString& text, const QString& caption, int buttons = MB_OK,
                int icon = MB_ICONNONE);
bool InputQuery(const QString& caption, const QString& prompt, QString& value);

// A message or question that must not hold up its caller (the navigation
// update asks while the ship moves on): the call returns at once and answered
// runs later with the answer, on the state of that moment.
void ShowMessageLater(const QString& text, const QString& caption, int buttons, int icon,
                      std::function<void(int)> answered = {});

// While one lives, plain messages (OK only) are shown without waiting and
// ShowMessage answers IDOK at once: whatever a periodic update reaches that
// only tells the user something cannot stop the update. Questions still wait
// for their answer; code run inside the scope asks them through
// ShowMessageLater.
class MessagesWithoutWaiting
{
public:
    MessagesWithoutWaiting();
    ~MessagesWithoutWaiting();
    MessagesWithoutWaiting(const MessagesWithoutWaiting&) = delete;
    MessagesWithoutWaiting& operator=(const MessagesWithoutWaiting&) = delete;
};

// The first button of a set: what the headless service answers.
int DefaultAnswer(int buttons);

// Installs a service (nullptr returns to the headless one) and gives back the
// one it replaces. The caller keeps ownership.
MessageService* SetMessageService(MessageService* service);
