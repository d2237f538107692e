/*
 * Posts a function to the application's thread and blocks the caller until it has run or been
 * cancelled. Each delivery shares one small record of flags between the waiting worker, the queued
 * event and the cancelling owner; its mutex decides whether the start or the cancel came first.
 * Where two locks are held together, the object's own is taken before the record's.
 */
#include "platform/UiHandOver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

struct UiHandOver::Item
{
    std::mutex lock;
    std::condition_variable changed;
    bool started = false;
    bool finished = false;
    bool cancelled = false;
};

namespace {

// One hand-over posted to the user-interface thread, owned and deleted there.
class HandOverEvent : public QEvent
{
public:
    HandOverEvent(std::shared_ptr<UiHandOver::Item> item, std::function<void()> fn)
        : QEvent(Type()), item_(std::move(item)), fn_(std::move(fn))
    {
    }
    // Registered once, on first use; a function-local static makes that single registration hold
    // even when threads get here together.
    static QEvent::Type Type()
    {
        static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    void Run()
    {
        {
            std::lock_guard<std::mutex> guard(item_->lock);
            // Checked and marked started under one lock, so a cancel comes either wholly before
            // the start or after it.
            if (item_->cancelled)
                return;
            item_->started = true;
        }
        // Runs with the item unlocked, since fn may call Cancel, which takes this same lock.
        fn_();
        std::lock_guard<std::mutex> guard(item_->lock);
        item_->finished = true;
        item_->changed.notify_all();
    }

private:
    std::shared_ptr<UiHandOver::Item> item_;
    std::function<void()> fn_;
};

class HandOverContext : public QObject
{
public:
    void Post(std::shared_ptr<UiHandOver::Item> item, std::function<void()> fn)
    {
        std::lock_guard<std::mutex> guard(handoff_);
        QCoreApplication::postEvent(this, new HandOverEvent(std::move(item), std::move(fn)));
    }
    bool event(QEvent* e) override
    {
        {
            // orders the worker's writes before this thread's reads for thread checkers
            std::lock_guard<std::mutex> guard(handoff_);
        }
        if (e->type() != HandOverEvent::Type())
            return QObject::event(e);
        static_cast<HandOverEvent*>(e)->Run();
        return true;
    }

private:
    std::mutex handoff_;
};

} // namespace

UiHandOver::UiHandOver()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        context_ = new HandOverContext;
        // Events go to the thread an object lives in, so this move is what makes fn run there.
        context_->moveToThread(app->thread());
    }
}

UiHandOver::~UiHandOver()
{
    Cancel();
    // Later, not now: this may be destroyed from inside one of its own hand-overs.
    if (context_)
        context_->deleteLater();
}

bool UiHandOver::Deliver(std::function<void()> fn)
{
    auto item = std::make_shared<Item>();
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (cancelled_)
            return false;
        // Published under the lock that tested cancelled_, so a later Cancel finds this item.
        current_ = item;
    }
    if (!context_ || context_->thread() == QThread::currentThread()) {
        fn();
        std::lock_guard<std::mutex> guard(lock_);
        current_.reset();
        return true;
    }
    static_cast<HandOverContext*>(context_)->Post(item, std::move(fn));
    std::unique_lock<std::mutex> wait(item->lock);
    // The predicate also covers an end or a cancel that came before the wait began.
    item->changed.wait(wait, [&] { return item->finished || item->cancelled; });
    const bool delivered = item->started;
    // Released before lock_ is taken: Cancel locks in the opposite order, and holding both here
    // could deadlock.
    wait.unlock();
    std::lock_guard<std::mutex> guard(lock_);
    // Another Deliver may have put its own item here meanwhile.
    if (current_ == item)
        current_.reset();
    return delivered;
}

void UiHandOver::Cancel()
{
    std::lock_guard<std::mutex> guard(lock_);
    cancelled_ = true;
    if (!current_)
        return;
    std::lock_guard<std::mutex> g(current_->lock);
    current_->cancelled = true;
    current_->changed.notify_all();
}

void UiHandOver::Reopen()
{
    std::lock_guard<std::mutex> guard(lock_);
    cancelled_ = false;
}

bool UiHandOver::Cancelled() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return cancelled_;
}
