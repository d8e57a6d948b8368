#include "screens/common/screenfit.h"

#include <QApplication>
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

} // namespace

QScrollArea* scrollingPage(QWidget* page)
{
    auto* area = new QScrollArea(page->parentWidget());
    area->setObjectName(QStringLiteral("scrpage"));
    area->setFocusPolicy(Qt::NoFocus);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    new FollowFocus(area);
    return area;
}

} // namespace qv
