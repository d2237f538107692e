/*
 * Calls directly when already on the application's thread, where a blocking queued call would wait
 * on itself forever.
 */
#include "platform/UiThread.h"

#include <QCoreApplication>
#include <QThread>

void RunOnUiThread(const std::function<void()>& fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        fn();
    else
        QMetaObject::invokeMethod(app, fn, Qt::BlockingQueuedConnection);
}
