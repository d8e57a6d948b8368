/*
 * Paints a captioned picture walkthrough of a mail program's outgoing-server settings and lets the
 * reader step through it. One table drives the screen: each entry supplies a caption and the text
 * its picture is drawn from, so no image files are loaded. The dialog paints the whole set while
 * it is built; after that showPage() moves the stack, the caption and the state of the two step
 * buttons together. showemailhelp() gets the dialog by name from the screen registry and stays
 * quiet if none comes back.
 */
#include "screens/backup/qvehelpscr.h"

#include "common/context.h"
#include "screens/common/screenregistry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <memory>

namespace qv {

namespace {

// rows is a view of an array, not a copy of it. That works because the table is static, which
// keeps the arrays alive; a HelpPage built from a braced list inside a function must not outlive
// that function.
struct HelpPage {
    const char* caption;
    const char* window;                 // the title of the pictured window
    std::initializer_list<const char*> rows;   // its fields ("*" marks the one this page is about)
};

// The order here is the page order, and each caption carries its own number, so moving an entry
// means renumbering the captions too. The page count comes from this table.
const HelpPage kPages[] = {
    {"1. Open your mail program's account settings (File > Account Settings)", "Mail",
     {"*File", "Account Settings...", "Options", "Exit"}},
    {"2. Choose the mailbox you send from and press Change", "Account Settings",
     {"*you@yourcompany.co.zw (default)", "Change...", "New...", "Remove"}},
    {"3. The Outgoing mail server (SMTP) is the Server of the Email Settings", "Change Account",
     {"Your Name", "Email Address", "Incoming mail server", "*Outgoing mail server (SMTP)"}},
    {"4. More Settings > Advanced: the outgoing port and the kind of encrypted connection", "More Settings",
     {"Incoming server (IMAP): 993", "*Outgoing server (SMTP): 465", "*Encrypted connection: SSL/TLS"}},
    {"5. The User Name and Password of the outgoing server", "Outgoing Server",
     {"My outgoing server requires authentication", "*User Name", "*Password", "Remember password"}},
    {"6. Type the same values into Quorin's Email Settings and press Update (F9)", "Email Settings",
     {"Server", "Port", "User Name", "Password", "SSL Method", "*Update (F9)"}},
};

// A picture of the window the page speaks of, drawn here (640 by 640).
QPixmap pagePicture(const HelpPage& p)
{
    QPixmap pix(640, 640);
    pix.fill(Qt::white);
    QPainter g(&pix);
    g.setPen(Qt::black);
    g.drawRect(40, 40, 560, 560);
    g.fillRect(41, 41, 559, 40, QColor(0, 84, 147));
    g.setPen(Qt::white);
    g.drawText(QRect(50, 41, 540, 40), Qt::AlignVCenter, QString::fromLatin1(p.window));
    // Rows sit 60 apart from 110, each 36 high, inside a frame that ends at 600. Eight fit (the
    // eighth runs from 530 to 566); a ninth would cross the frame.
    int y = 110;
    for (const char* row : p.rows) {
        const bool marked = *row == '*';
        const QString text = QString::fromLatin1(marked ? row + 1 : row);
        // Filled before the outline and the text, which it would otherwise cover. It reaches 10
        // pixels past the row at each side and 4 above and below.
        if (marked) g.fillRect(60, y - 4, 520, 44, QColor(255, 236, 140));
        g.setPen(Qt::black);
        g.drawRect(70, y, 500, 36);
        g.drawText(QRect(80, y, 480, 36), Qt::AlignVCenter, text);
        y += 60;
    }
    return pix;
}

} // namespace

QStringList emailHelpCaptions()
{
    QStringList c;
    for (const HelpPage& p : kPages) c << QString::fromLatin1(p.caption);
    return c;
}

Tqvehelp::Tqvehelp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvehelp"));
    setWindowTitle(QStringLiteral("EMail Settings"));
    edtcompany = new QLineEdit(ctx().c2comp, this);
    edtcompany->setObjectName(QStringLiteral("edtcompany"));
    edtcompany->setReadOnly(true);
    edtcompanyname = new QLineEdit(ctx().c2name, this);
    edtcompanyname->setObjectName(QStringLiteral("edtcompanyname"));
    edtcompanyname->setReadOnly(true);
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    int n = 0;
    for (const HelpPage& p : kPages) {
        auto* image = new QLabel(pages);
        image->setObjectName(QStringLiteral("Image%1").arg(++n));
        // Shown at 540 so the form, its caption and buttons fit a 1280 by 720 display.
        image->setPixmap(pagePicture(p).scaled(540, 540, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pages->addWidget(image);
    }
    lblcaption = new QLabel(this);
    lblcaption->setObjectName(QStringLiteral("lblcaption"));
    btnback = new QPushButton(QStringLiteral("&Back"), this);
    btnback->setObjectName(QStringLiteral("btnback"));
    btnnext = new QPushButton(QStringLiteral("&Next"), this);
    btnnext->setObjectName(QStringLiteral("btnnext"));
    btnexit = new QPushButton(QStringLiteral("E&xit (Esc)"), this);
    btnexit->setObjectName(QStringLiteral("btnexit"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Company"), edtcompany);
    form->addRow(QString(), edtcompanyname);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnback, btnnext, btnexit}) {
        // With auto-default off, Enter on a focused button is not a click but goes on to
        // keyPressEvent(), which moves the focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(lblcaption);
    outer->addWidget(pages);
    outer->addLayout(buttons);
    connect(btnback, &QPushButton::clicked, this, [this] { showPage(page() - 1); });
    connect(btnnext, &QPushButton::clicked, this, [this] { showPage(page() + 1); });
    connect(btnexit, &QPushButton::clicked, this, &QDialog::close);
    // Comes last because it touches the stack, the caption and both step buttons.
    showPage(0);
}

int Tqvehelp::page() const { return pages->currentIndex(); }

void Tqvehelp::showPage(int p)
{
    // Clamping lets the buttons ask for page() - 1 or page() + 1 without a check: with six pages,
    // -1 becomes 0 and 6 becomes 5.
    p = std::clamp(p, 0, pages->count() - 1);
    pages->setCurrentIndex(p);
    lblcaption->setText(emailHelpCaptions().value(p));
    btnback->setEnabled(p > 0);
    btnnext->setEnabled(p < pages->count() - 1);
}

void Tqvehelp::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void showemailhelp(QWidget* parent)
{
    // The pointer frees the form as soon as the modal run ends, even when a parent was given, so
    // repeated calls do not pile up forms under it.
    std::unique_ptr<QDialog> help(screens().create(QStringLiteral("Tqvehelp"), parent));
    if (help) screens().runModal(help.get());
}

} // namespace qv
