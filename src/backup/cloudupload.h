#pragma once
// The upload worker: one thread per upload runs UploadFileInChunks; its progress, messages and
// dialogs (the login screen, the comment) run on the thread of the screen that started it, and the
// worker waits for each. Cancel is an atomic flag read between chunks; a screen that closes first
// detaches the worker (no more calls to it) and waits for the chunk under way.
#include "backup/cloudservice.h"

#include <QPointer>
#include <QThread>

namespace qv {

class TProgressTHread : public QThread {
public:
    // `screen` is the object on whose thread the hooks run.
    TProgressTHread(QObject* screen, const QString& path, UploadHooks hooks, CloudSettings settings = cloudSettings());
    ~TProgressTHread() override;

    void cancel() { cancel_.store(true); }
    bool cancelled() const { return cancel_.load(); }
    // The screen goes away: the hooks are no longer called; the upload stops before its next chunk.
    void detach();
    UploadEnd result() const { return result_; }
    const QString& path() const { return path_; }

protected:
    void run() override;

private:
    // Runs `f` on the screen's thread and waits for it; nothing once detached.
    void onScreen(const std::function<void()>& f);

    QPointer<QObject> screen_;
    QString path_;
    UploadHooks hooks_;
    CloudSettings settings_;
    std::atomic_bool cancel_{false};
    std::atomic_bool detached_{false};
    std::atomic<UploadEnd> result_{UploadEnd::Cancelled};
};

} // namespace qv
