#include "screens/common/screenfit.h"

#include "screens/common/namedwidgets.h"

#include <algorithm>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>

namespace qv {

namespace {

// Keeps the focused field of the page in view, also when the focus comes by a click or by the
// screen's own setFocus (tabbing is already followed by the scroll area).
class FollowFocus : public QObject {
public:
    explicit FollowFocus(QScrollArea* area) : QObject(area), area_(area)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && area_->widget() && area_->widget()->isAncestorOf(now)) area_->ensureWidgetVisible(now);
        });
    }

private:
    QScrollArea* area_;
};

// The window's size bounded to its display's free area, and no smaller than its layout's least.
class DisplayFit : public QObject {
public:
    explicit DisplayFit(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == window_ && (e->type() == QEvent::Show || e->type() == QEvent::Resize) && !pending_) {
            // After the screen's own handling of the event (its start may show or hide panels).
            pending_ = true;
            QPointer<QWidget> w(window_);
            QMetaObject::invokeMethod(this, [this, w] {
                pending_ = false;
                if (w) fit(w);
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static void fit(QWidget* w)
    {
        if (!w->isVisible() || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
        const QScreen* display = w->screen();
        if (!display) return;
        const QRect free = display->availableGeometry();
        // The frame the window system draws around the window.
        const QSize frame = w->frameGeometry().size() - w->size();
        const QSize room = free.size() - frame;
        if (w->width() <= room.width() && w->height() <= room.height()) return;
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
        w->resize(w->size().boundedTo(room).expandedTo(least));
        // Its top-left corner inside the free area, so that all of it can be seen.
        QPoint at = w->frameGeometry().topLeft();
        at.setX(std::max(free.left(), std::min(at.x(), free.right() - w->frameGeometry().width() + 1)));
        at.setY(std::max(free.top(), std::min(at.y(), free.bottom() - w->frameGeometry().height() + 1)));
        if (at != w->frameGeometry().topLeft()) w->move(at);
    }

    QWidget* window_;
    bool pending_ = false;
};

} // namespace

void fitToDisplay(QWidget* window)
{
    if (window) new DisplayFit(window);
}

QScrollArea* scrollingPage(QWidget* page)
{
    auto* area = makeNamed<QScrollArea>(page->parentWidget(), "scrpage");
    area->setFocusPolicy(Qt::NoFocus);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    new FollowFocus(area);
    return area;
}

} // namespace qv
