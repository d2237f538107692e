#pragma once
// Test double of the message window: installed while it lives, it makes
// windows that record what is done to them (kept after the window is freed).
#include "platform/MessageWindow.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class MessageWindowDouble
{
public:
    struct Record {
        QString caption;
        QString text;
        QStringList lines;
        // Every line added or written over the last one, in order.
        QStringList history;
        bool leftAligned = false;
        bool buttonHidden = false;
        bool shortened = false;
        bool shown = false;
        // Shown modally (the text also went to the message service).
        bool modal = false;
        bool alive = true;
        int eventRuns = 0;
        // Called at every ProcessEvents, as a window's pending events would run.
        std::function<void()> onEvents;
    };

    MessageWindowDouble();
    ~MessageWindowDouble();
    MessageWindowDouble(const MessageWindowDouble&) = delete;
    MessageWindowDouble& operator=(const MessageWindowDouble&) = delete;

    // Every window made, in order.
    const std::vector<std::shared_ptr<Record>>& Windows() const { return windows_; }
    // Runs at the pending events of every window made from now on.
    void OnEvents(std::function<void()> fn) { onEvents_ = std::move(fn); }

private:
    static std::unique_ptr<MessageWindow> Make(const QString& caption, const QString& text);
    MessageWindowMaker previous_ = nullptr;
    std::vector<std::shared_ptr<Record>> windows_;
    std::function<void()> onEvents_;
};
