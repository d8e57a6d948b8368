/*
 * Builds a row of list-stepping buttons, moves the shared master table as one of them asks, and
 * turns a mouse click in a line edit into a callback. The buttons only report their word; the
 * screen passes it to stepEmployeeNavigator with the number it shows, then reads the row the
 * cursor ends on. The callbacks are kept for the life of the widgets, so what they capture must
 * live as long.
 */
#include "screens/employees/employeenavigator.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "screens/common/namedwidgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

namespace qv {

QWidget* makeEmployeeNavigator(QWidget* parent, const QString& name, std::function<void(const QString&)> clicked,
                               NavigatorButtons kind)
{
    auto* nav = makeNamed<QWidget>(parent, name);
    auto* row = new QHBoxLayout(nav);
    row->setContentsMargins(0, 0, 0, 0);
    for (const char* which : {"First", "Prior", "Next", "Last"}) {
        const QString word = QString::fromLatin1(which);
        QAbstractButton* b = nullptr;
        if (kind == NavigatorButtons::Tool) {
            b = makeNamed<QToolButton>(nav, name + word);
            b->setText(word);
        } else {
            // Enter moves between the boxes, it does not step the list.
            b = makeButton(nav, name + word, word);
        }
        row->addWidget(b);
        QObject::connect(b, &QAbstractButton::clicked, nav, [clicked, word] { clicked(word); });
    }
    return nav;
}

bool stepEmployeeNavigator(const QString& which, const QString& from)
{
    Table& t = dm().qvmastertbl.ensureOpen();
    if (t.isEmpty())
        return false;
    // The cursor is shared, so the step starts from the employee on screen and not from wherever
    // other code left it.
    if (!from.isEmpty())
        t.locate(QStringLiteral("m1comp;m1number"), {ctx().c2comp, from}, Locate::CaseInsensitive);
    if (which == QLatin1String("First"))
        t.first();
    else if (which == QLatin1String("Last"))
        t.last();
    else if (which == QLatin1String("Next"))
        t.next();
    else
        t.prior();
    // Next on the last row runs past the end; going back to the last row puts a real employee
    // under the cursor again.
    if (t.eof())
        t.last();
    return !t.isEmpty();
}

namespace {

class NumberClick : public QObject {
public:
    // The box is also the filter's parent, so Qt deletes the filter together with it.
    NumberClick(QLineEdit* box, std::function<void()> clicked) : QObject(box), box_(box), clicked_(std::move(clicked)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == box_ && e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton && box_->rect().contains(m->position().toPoint()))
                clicked_();
        }
        // The base class returns false, so the box still handles the release itself.
        return QObject::eventFilter(watched, e);
    }

private:
    QLineEdit* box_;
    std::function<void()> clicked_;
};

} // namespace

void onEmployeeNumberClick(QLineEdit* box, std::function<void()> clicked)
{
    box->installEventFilter(new NumberClick(box, std::move(clicked)));
}

} // namespace qv
