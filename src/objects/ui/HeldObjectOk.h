#pragma once
// OK of a properties dialog on a held object: without an object it closes
// with OK and writes nothing (cancelled when the object was destroyed while
// the dialog showed); a refusal is shown and keeps the dialog open; else the
// typed fields are written and the dialog closes with OK.
#include "geo/ObjectHold.h"
#include "platform/Messages.h"

#include <QDialog>
#include <QTimer>

template <class T, class Typed, class Refusal, class Apply>
void HeldObjectOk(QDialog& dialog, const ObjectHold<T>& held, const Typed& typed, Refusal refusal, Apply apply)
{
    T* object = held.Get();
    if (!object) {
        if (held.Gone())
            dialog.reject();
        else
            dialog.accept();
        return;
    }
    const QString message = refusal(typed);
    if (!message.isEmpty()) {
        ShowMessage(message, QStringLiteral("Atenção"));
        return;
    }
    apply(*object, typed);
    dialog.accept();
}

// Closes the dialog as cancelled once its held object is destroyed while it
// shows (the navigation cycle removes silent targets, a per-chart work area
// unload frees its objects): looked at four times a second.
template <class T>
void RejectWhenGone(QDialog& dialog, const ObjectHold<T>& held)
{
    auto* watch = new QTimer(&dialog);
    watch->setInterval(250);
    QObject::connect(watch, &QTimer::timeout, &dialog, [&dialog, &held] {
        if (held.Gone())
            dialog.reject();
    });
    watch->start();
}
