/*
 * Swaps the maker of message windows for one whose windows write what is done to them into a
 * Record. Make shares each Record between the window and the living double, so it can still be
 * read after the window is freed. The constructor and destructor set and clear the pointer through
 * which the static Make finds its double, so two doubles must not overlap.
 */
#include "MessageWindowDouble.h"

namespace {

MessageWindowDouble* current = nullptr;

// A modal show goes to the message service, as the headless window's does.
class RecordingWindow final : public HeadlessMessageWindow
{
public:
    // The base is initialised first, so it reads the caption and text before the pointer is moved
    // into record_.
    explicit RecordingWindow(std::shared_ptr<MessageWindowDouble::Record> record)
        : HeadlessMessageWindow(record->caption, record->text), record_(std::move(record))
    {
    }
    ~RecordingWindow() override { record_->alive = false; }
    void SetLeftAligned() override { record_->leftAligned = true; }
    void ClearLines() override { record_->lines.clear(); }
    void AddLine(const QString& line) override
    {
        record_->lines.append(line);
        record_->history.append(line);
    }
    // After AddLine("a"), replacing with "b" leaves "b" as the last of lines, while history keeps
    // both "a" and "b".
    void ReplaceLastLine(const QString& line) override
    {
        record_->history.append(line);
        if (record_->lines.isEmpty())
            record_->lines.append(line);
        else
            record_->lines.last() = line;
    }
    void HideButton(bool shorten) override
    {
        record_->buttonHidden = true;
        record_->shortened = shorten;
    }
    void ShowModeless() override { record_->shown = true; }
    int ShowModal() override
    {
        record_->modal = true;
        return HeadlessMessageWindow::ShowModal();
    }
    void ProcessEvents() override
    {
        ++record_->eventRuns;
        if (record_->onEvents)
            record_->onEvents();
    }

private:
    std::shared_ptr<MessageWindowDouble::Record> record_;
};

} // namespace

MessageWindowDouble::MessageWindowDouble() : previous_(SetMessageWindowMaker(&Make))
{
    current = this;
}

MessageWindowDouble::~MessageWindowDouble()
{
    SetMessageWindowMaker(previous_);
    current = nullptr;
}

std::unique_ptr<MessageWindow> MessageWindowDouble::Make(const QString& caption,
                                                         const QString& text)
{
    auto record = std::make_shared<Record>();
    record->caption = caption;
    record->text = text;
    // The text "a\nb" starts lines with two entries, and an empty text with one empty entry;
    // history starts empty either way.
    record->lines = text.split(QLatin1Char('\n'));
    if (current) {
        record->onEvents = current->onEvents_;
        current->windows_.push_back(record);
    }
    return std::make_unique<RecordingWindow>(record);
}
