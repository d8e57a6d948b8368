/*
 * Shows a dialog of buttons that each open a website. A button holds only a key; openSite has
 * ScreenRegistry turn it into an address, leaves that in the Context and calls n75rdweb. The
 * visible buttons are built from a table, while a further set of buttons, links and an address
 * entry is created hidden. Everything is set up in the constructor, so the company shown is the
 * one current when the dialog was made.
 */
#include "screens/backup/qvqawebsitesscr.h"

#include "common/context.h"
#include "common/startup.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// n75rdweb takes no argument, so the address must be in weblink before the call. Looking it up at
// click time means that the buttons need to know only the key.
void openSite(const QString& key)
{
    ctx().weblink = ScreenRegistry::webAddress(key);
    n75rdweb();
}

} // namespace

Tqvqawebsites::Tqvqawebsites(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvqawebsites"));
    setWindowTitle(QStringLiteral("Useful Websites"));
    a003startup();
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompany->setText(ctx().c2comp);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtcompanyname->setText(ctx().c2name);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Company"), edtcompany);
    form->addRow(QString(), edtcompanyname);
    auto* grid = new QGridLayout;
    // Each entry gives the object name, the caption and the site key. The order here sets both the
    // rows and the tab order, so a new site needs only a new line.
    const struct {
        const char* name;
        const char* caption;
        const char* key;
    } shown[] = {
        {"btnnssa", "NSSA", "sitenssa"},
        {"btnbrelcove", "Brelcove", "sitemaker"},
        {"btnzimra", "Zimra", "sitezimrainfo"},
        {"btngoogle", "Google ", "sitesearch"},
        {"btncimas", "Cimas", "sitecimas"},
        {"btnitf16", "Zimra Year End ITF16", "siteitf16"},
        {"btnclientmanager", "Brelcove Client Manager", "siteclientmanager"},
    };
    int row = 0;
    QWidget* previous = nullptr;
    for (const auto& s : shown) {
        QPushButton* b = makeButton(this, s.name, QString::fromLatin1(s.caption));
        grid->addWidget(b, row++, 0);
        // The key is copied into the lambda, because the table and the loop variable are gone by
        // the time a button is clicked.
        const QString key = QString::fromLatin1(s.key);
        connect(b, &QPushButton::clicked, this, [key] { openSite(key); });
        // Keeps each visible button together with its key; the hidden widgets made below are not
        // added.
        sites.emplace_back(b, key);
        // Chains each button to the one before it. The first has no predecessor and is skipped.
        if (previous) setTabOrder(previous, b);
        previous = b;
    }
    // Builds a button that exists under its name but is not shown. A null key leaves it without a
    // click action, which btnvisit relies on.
    auto hiddenButton = [&](const char* name, const QString& caption, const char* key) {
        QPushButton* b = makeButton(this, name, caption, {.enterMayPress = true});
        b->hide();
        if (key) {
            const QString k = QString::fromLatin1(key);
            connect(b, &QPushButton::clicked, this, [k] { openSite(k); });
        }
        return b;
    };
    // The label counterpart of hiddenButton. The key is required here, since it is turned into a
    // string without a null test.
    auto hiddenLink = [&](const char* name, const QString& caption, const char* key) {
        QLabel* l = makeLabel(this, name, caption);
        const QString k = QString::fromLatin1(key);
        connect(l, &QLabel::linkActivated, this, [k] { openSite(k); });
        l->hide();
        return l;
    };
    btnzimraindividual = hiddenButton("btnzimraindividual", QStringLiteral("Zimra Individual"), "sitezimrainfo");
    lblzimraindividual = makeLabel(this, "lblzimraindividual", QStringLiteral("Zimra Individual"));
    lblzimraindividual->hide();
    btnmanpower = hiddenButton("btnmanpower", QStringLiteral("Manpower Dev Fund"), "sitemanpower");
    btnquarterly = hiddenButton("btnquarterly", QStringLiteral("Quarterly Stats"), "sitequarterlystats");
    lnknssa = hiddenLink("lnknssa", QStringLiteral("NSSA employer contributions"), "sitenssacontributions");
    lnkbrelcove = hiddenLink("lnkbrelcove", QStringLiteral("Brelcove"), "sitemaker");
    lnkzimra = hiddenLink("lnkzimra", QStringLiteral("Zimra"), "sitezimra");
    lnkgoogle = hiddenLink("lnkgoogle", QStringLiteral("Google"), "sitesearch");
    lnktutorial = hiddenLink("lnktutorial", QStringLiteral("View Tutorial"), "sitetutorial");
    cmbspecific = makeCombo(this, "cmbspecific", {QStringLiteral("Yes"), QStringLiteral("No")},
                            {.editable = true, .hint = QStringLiteral("Select Yes to allow you to choose your own website")});
    cmbspecific->hide();
    lblwebsite = makeLabel(this, "lblwebsite", QStringLiteral("Website"));
    lblwebsite->hide();
    edtwebsite = makeEdit(this, "edtwebsite", EditForm{.hint = QStringLiteral("Enter www. followed by the website address")});
    edtwebsite->hide();
    // Opens nothing: a typed address is never visited.
    btnvisit = hiddenButton("btnvisit", QStringLiteral("Visit Specific Site"), nullptr);
    imgexit = makeNamed<QToolButton>(this, "imgexit");
    imgexit->setText(QStringLiteral("Exit"));
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addLayout(grid);
    outer->addWidget(imgexit);
    connect(imgexit, &QToolButton::clicked, this, &QDialog::close);
    {
        const QSignalBlocker quiet(cmbspecific);
        cmbspecific->setCurrentText(QStringLiteral("No"));
    }
    // Connected after the starting value is set, so building the dialog does not run the handler.
    connect(cmbspecific, &QComboBox::currentTextChanged, this, [this] { cmbspecificChange(); });
    cmbspecific->lineEdit()->installEventFilter(this);
}

void Tqvqawebsites::cmbspecificChange()
{
    const QString t = cmbspecific->currentText();
    if (t != QLatin1String("Yes") && t != QLatin1String("No")) {
        // Signals are blocked while the text is corrected, so the handler does not call itself.
        const QSignalBlocker quiet(cmbspecific);
        cmbspecific->setCurrentText(QStringLiteral("No"));
    }
    // The text is read again because it may just have been replaced: typing "Ye" ends as No, and
    // the label and address box are hidden.
    const bool yes = cmbspecific->currentText() == QLatin1String("Yes");
    lblwebsite->setVisible(yes);
    edtwebsite->setVisible(yes);
}

void Tqvqawebsites::cmbspecificDblClick()
{
    // The signal from this change runs cmbspecificChange, which adjusts the visibility.
    cmbspecific->setCurrentText(cmbspecific->currentText() == QLatin1String("Yes") ? QStringLiteral("No") : QStringLiteral("Yes"));
}

bool Tqvqawebsites::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == cmbspecific->lineEdit() && e->type() == QEvent::MouseButtonDblClick) {
        cmbspecificDblClick();
        // Returning true swallows the double click, so the line edit does not also select the word
        // under the mouse.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Enter moves to the next field instead of reaching QDialog, which would press the default button.
// Escape closes the dialog, and other keys keep their usual handling.
void Tqvqawebsites::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

} // namespace qv
