/*
 * Runs a chunked upload on a thread of its own while its dialogs stay on the screen's thread. run
 * wraps the caller's hooks in relays that go through onScreen, so UploadFileInChunks receives a
 * dialog's answer as a plain return value. After detach a relay gives an empty text and calls no
 * hook.
 */
#include "backup/cloudupload.h"

#include <QMetaObject>

namespace qv {

TProgressTHread::TProgressTHread(QObject* screen, const QString& path, UploadHooks hooks, CloudSettings settings)
    : screen_(screen), path_(path), hooks_(std::move(hooks)), settings_(std::move(settings))
{
}

TProgressTHread::~TProgressTHread()
{
    detach();
    wait();
}

void TProgressTHread::detach()
{
    detached_.store(true);
    cancel_.store(true);
}

void TProgressTHread::onScreen(const std::function<void()>& f)
{
    if (detached_.load() || !screen_)
        return;
    // Tested again on arrival, as detach may have come while the call was queued.
    auto guarded = [this, &f] {
        if (!detached_.load())
            f();
    };
    // A blocking queued call to the thread it is made from would deadlock, hence the direct call.
    if (QThread::currentThread() == screen_->thread())
        guarded();
    else
        QMetaObject::invokeMethod(screen_.data(), guarded, Qt::BlockingQueuedConnection);
}

void TProgressTHread::run()
{
    UploadHooks relay;
    relay.token = [this] {
        QString t;
        if (hooks_.token)
            onScreen([&] { t = hooks_.token(); });
        return t;
    };
    relay.comment = [this] {
        QString c;
        if (hooks_.comment)
            onScreen([&] { c = hooks_.comment(); });
        return c;
    };
    relay.show = [this](const QString& text) {
        if (hooks_.show)
            onScreen([&] { hooks_.show(text); });
    };
    relay.progress = [this](int position, const QString& text, int total) {
        if (hooks_.progress)
            onScreen([&] { hooks_.progress(position, text, total); });
    };
    result_ = UploadFileInChunks(path_, relay, cancel_, settings_);
}

} // namespace qv
