/*
 * Draws six pictures of mail-client settings and shows them one after the other, each with an
 * OK/Cancel box. The constructor makes all six as hidden labels of one size and place.
 * showemailstep swaps the labels and records the answer in a flag shared by the whole program, and
 * runemailsteps goes on while that flag is "Y". The steps are started by showemailhelp, or by
 * showEvent when setRunsWhenShown was called before the form is shown.
 */
#include "screens/reports/qvehelpscr.h"

#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <memory>

namespace qv {

namespace {

// The drawing, the labels and the form share this size, and drawStep places its parts in fixed
// pixels inside it.
constexpr int kWidth = 1100, kHeight = 900;

// What each drawing shows: the window's menu bar, the menu or box open in it, and the item or
// fields the step points at (drawn with a red frame).
struct Drawing {
    const char* window;
    const char* open;        // the menu or dialog open on the window
    const char* items[5];    // its entries, "" ends
    // Counted from 0; a negative number frames the open menu's caption instead of an entry.
    int marked;              // the entry framed in red
};
const Drawing kDrawings[6] = {
    {"Mail", "File", {"New", "Open", "Account Settings...", "Print", "Exit"}, -1},
    {"Mail", "File", {"New", "Open", "Account Settings...", "Print", "Exit"}, 2},
    {"Account Settings", "E-mail", {"name@company.co.zw   POP/IMAP (send from this account by default)", "", "", "", ""}, 0},
    {"Change Account", "Server Information",
     {"Incoming mail server:  mail.company.co.zw", "Outgoing mail server (SMTP):  smtp.company.co.zw", "User Name:  name@company.co.zw",
      "Password:  ********", ""},
     1},
    {"Change Account", "Server Information",
     {"Incoming mail server:  mail.company.co.zw", "Outgoing mail server (SMTP):  smtp.company.co.zw", "User Name:  name@company.co.zw",
      "More Settings ...", ""},
     3},
    {"Internet E-mail Settings", "Advanced",
     {"Outgoing server (SMTP):  587", "Use the following type of encrypted connection:  TLS", "", "", ""},
     0},
};

// step must be 1 to 6: it is used as an index without a check.
QPixmap drawStep(int step)
{
    const Drawing& d = kDrawings[step - 1];
    QPixmap pm(kWidth, kHeight);
    pm.fill(Qt::white);
    QPainter p(&pm);
    QFont f = p.font();
    f.setPixelSize(20);
    p.setFont(f);
    // The window: title bar, menu bar.
    p.fillRect(0, 0, kWidth, 40, QColor(60, 90, 150));
    p.setPen(Qt::white);
    p.drawText(QRect(12, 0, kWidth - 24, 40), Qt::AlignVCenter, QString::fromLatin1(d.window));
    p.fillRect(0, 40, kWidth, 34, QColor(235, 235, 235));
    p.setPen(Qt::black);
    p.drawText(QRect(12, 40, 200, 34), Qt::AlignVCenter, QString::fromLatin1(d.open));
    p.drawText(QRect(110, 40, 600, 34), Qt::AlignVCenter, QStringLiteral("Edit    View    Tools    Help"));
    // The menu or box open, its entries one under the other.
    const QRect box(12, 80, 760, 44 * 5 + 20);
    p.drawRect(box);
    for (int i = 0; i < 5 && *d.items[i]; ++i) {
        // Rows are 44 apart and 40 high. Entry 0 starts at 80 + 10 = 90 and entry 2 at 178; a
        // fifth ends at 306, inside the box that ends at 320.
        const QRect r(box.left() + 10, box.top() + 10 + 44 * i, box.width() - 20, 40);
        p.drawText(r.adjusted(8, 0, 0, 0), Qt::AlignVCenter, QString::fromLatin1(d.items[i]));
        if (i == d.marked) {
            p.setPen(QPen(Qt::red, 3));
            p.drawRect(r);
            // The pen colours the text as well, so it must be black again before the next entry is
            // drawn.
            p.setPen(Qt::black);
        }
    }
    if (d.marked < 0) {
        // The first step points at the menu itself.
        p.setPen(QPen(Qt::red, 3));
        p.drawRect(QRect(6, 42, 70, 30));
    }
    p.setPen(Qt::darkGray);
    p.drawText(QRect(12, kHeight - 40, kWidth - 24, 30), Qt::AlignVCenter, emailStepText(step));
    return pm;
}

} // namespace

QString emailStepText(int step)
{
    switch (step) {
    case 1: return QStringLiteral("Step 1 - Click on File at top of Outlook Express. ");
    case 2: return QStringLiteral("Step 2 - Click on Account Settings");
    case 3: return QStringLiteral("Step 3 - Double Click on Email address to see User Name, POP and IMAP Account Settings.");
    case 4: return QStringLiteral("Step 4 - Note Outgoing Mail Server (SMTP) and User Name");
    case 5: return QStringLiteral("Step 5 - Click on More Settings on bottom right of screen");
    case 6: return QStringLiteral("Step 6 - Note Outgoing Server (SMTP) /Port and ") + QStringLiteral("type of encrypted connection");
    default: return {};
    }
}

Tqvehelp::Tqvehelp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvehelp"));
    setWindowTitle(QStringLiteral("EMail Settings"));
    // showemailhelp owns its form through a unique_ptr, so closing must not delete it a second
    // time.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QLabel** images[6] = {&Image1, &Image2, &Image3, &Image4, &Image5, &Image6};
    for (int i = 0; i < 6; ++i) {
        QLabel* l = makeLabel(this, QStringLiteral("Image%1").arg(i + 1), QString());
        l->setPixmap(drawStep(i + 1));
        l->setGeometry(0, 0, kWidth, kHeight);
        l->hide();
        *images[i] = l;
    }
    resize(kWidth, kHeight);
}

QLabel* Tqvehelp::image(int step) const
{
    QLabel* const all[6] = {Image1, Image2, Image3, Image4, Image5, Image6};
    return step >= 1 && step <= 6 ? all[step - 1] : nullptr;
}

// isHidden is asked and not isVisible, so a label already shown counts even while the form itself
// is not on the screen.
int Tqvehelp::shownStep() const
{
    for (int s = 1; s <= 6; ++s)
        if (!image(s)->isHidden()) return s;
    return 0;
}

// ran_ keeps a later show event from starting the steps again. The timer of zero lets this event
// finish before the first box opens, and drops the call if the form is destroyed first.
void Tqvehelp::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!runsWhenShown_ || ran_) return;
    ran_ = true;
    QTimer::singleShot(0, this, [this] {
        runemailsteps(*this);
        accept();
    });
}

QString& emailStepAnswer()
{
    static QString answer = QStringLiteral("N");
    return answer;
}

void showemailstep(Tqvehelp& form, QLabel* hide, QLabel* show, const QString& text)
{
    emailStepAnswer() = QStringLiteral("N");
    // Hiding comes before showing, because step 1 passes the same label for both and it must end
    // up visible.
    if (hide) hide->hide();
    if (show) {
        show->setGeometry(0, 0, kWidth, kHeight);
        show->show();
        show->raise();
    }
    Q_UNUSED(form);
    if (dialogs().okCancel(text)) emailStepAnswer() = QStringLiteral("Y");
}

// Cancel at step 3 leaves the flag at "N", so the loop ends with the third drawing still shown and
// step 4 is not asked.
void runemailsteps(Tqvehelp& form)
{
    emailStepAnswer() = QStringLiteral("Y");
    showemailstep(form, form.Image1, form.Image1, emailStepText(1));
    for (int step = 2; step <= 6 && emailStepAnswer() == QLatin1String("Y"); ++step)
        showemailstep(form, form.image(step - 1), form.image(step), emailStepText(step));
}

void showemailhelp()
{
    // Freed however the steps end.
    auto form = std::make_unique<Tqvehelp>();
    form->showMaximized();
    runemailsteps(*form);
}

} // namespace qv
