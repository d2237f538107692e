#pragma once
// The companion program on this computer: started in its own folder without
// arguments, and closed by us when the program ends.
#include <QString>

#include <memory>

class QProcess;

class ExtItfCompanion
{
public:
    static constexpr int kCloseMs = 3000;

    ExtItfCompanion();
    ~ExtItfCompanion();
    ExtItfCompanion(const ExtItfCompanion&) = delete;
    ExtItfCompanion& operator=(const ExtItfCompanion&) = delete;

    // Starts path once, in its folder; false when the path is empty, it
    // already runs or it could not be started.
    bool Launch(const QString& path);
    bool IsRunning() const;
    // Asks it to end, then ends it when it does not within kCloseMs.
    void Close();

private:
    std::unique_ptr<QProcess> process_;
};
