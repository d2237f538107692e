#pragma once
// The object dialogs' buttons and tick boxes, each clicked into the dialog's
// handler of that name.
#include <QAbstractButton>

#include <initializer_list>
#include <utility>

template <class Dialog>
void ConnectClicks(Dialog& dialog, std::initializer_list<std::pair<QAbstractButton*, void (Dialog::*)()>> handlers)
{
    for (const auto& [button, handler] : handlers)
        QObject::connect(button, &QAbstractButton::clicked, &dialog, [&dialog, handler = handler] { (dialog.*handler)(); });
}
