/*
 * Gathers the options of a cash analysis and runs it to one of three outputs. The option boxes are
 * read in one place, options(), which serves both the file name and the analysis, so the two
 * agree. run asks first, rebuilds the file name, has analyseCash produce the rows and passes them
 * to printCashAnalysis. The output mode travels in ctx().printmode and the file name and path in
 * the shared vars(), so both are set before the analysis starts.
 */
#include "screens/payments/qvqcoinescr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "reports/engine/reportheads.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/screenkeys.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// These texts are the list entries and also what the handlers and earlyChoiceOf compare with,
// letter for letter, so a change of wording here keeps both in step.
const QString kNotPaid = QStringLiteral("Staff Not Paid Yet");
const QString kEarlyOnly = QStringLiteral("Print Early Paid Only");
const QString kPaidEarly = QStringLiteral("Already Paid Early");
using flagtext::kYes;
const QString kUsd = QStringLiteral("US$");
const QString kZwg = QStringLiteral("ZWG");

} // namespace

QString earlyChoiceOf(const QString& text)
{
    if (text == kPaidEarly) return QStringLiteral("Y");
    if (text == kEarlyOnly) return QStringLiteral("E");
    return QStringLiteral("N");
}

// Cycles from not paid to early only to already paid and back. Unknown text lands on "Staff Not
// Paid Yet", the same choice earlyChoiceOf makes for it.
QString nextEarlyText(const QString& text)
{
    if (text == kNotPaid) return kEarlyOnly;
    if (text == kEarlyOnly) return kPaidEarly;
    return kNotPaid;
}

// Function keys and buttons lead to the same run calls, so a report behaves alike however it is
// started. The options get their starting values later, in activate.
Tqvqcoine::Tqvqcoine(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvqcoine"));
    setWindowTitle(QStringLiteral("Coinage By Employee within Pay Point"));
    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Preview, [this] { run(QStringLiteral("P")); });
    keys_->on(ScreenKey::Pdf, [this] { run(QStringLiteral("F")); });
    keys_->on(ScreenKey::Spreadsheet, [this] { run(QStringLiteral("E")); });

    const CompanyHeading heading = makeCompanyHeading(this);
    edtcompany = heading.company;
    edtcompanyname = heading.name;
    edtfolder = makeEdit(this, "edtfolder", {.readOnly = true, .focus = Qt::NoFocus});
    edtfilename = makeEdit(this, "edtfilename", false);
    edtread = makeEdit(this, "edtread", {.readOnly = true, .focus = Qt::NoFocus});
    edtprint = makeEdit(this, "edtprint", {.readOnly = true, .focus = Qt::NoFocus});
    cmbearly = makeCombo(this, "cmbearly", {kPaidEarly, kEarlyOnly, kNotPaid},
                         {.editable = true, .keepList = true, .hint = QStringLiteral("This option allows you to print Early Paid employees")});
    cmball = makeCombo(this, "cmball", {kYes, QStringLiteral("No")}, {.editable = true, .keepList = true});
    cmbusd = makeCombo(this, "cmbusd", {kUsd, kZwg}, {.editable = true, .keepList = true});
    imgpreview = makeButton(this, "imgpreview", QStringLiteral("Preview"), {.hint = QStringLiteral("Preview Report (F5)")});
    imgpdf = makeButton(this, "imgpdf", QStringLiteral("PDF"), {.hint = QStringLiteral("Create a PDF File of this Report (F10)")});
    imgexcel = makeButton(this, "imgexcel", QStringLiteral("Excel"), {.hint = QStringLiteral("Create an Excel CSV File (F8)")});
    imgexit = makeButton(this, "imgexit", QStringLiteral("Exit"), {.hint = QStringLiteral("Exit Screen (Esc)")});

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    auto* form = new QGridLayout;
    int row = 0;
    auto add = [&](const QString& caption, QWidget* w) {
        form->addWidget(new QLabel(caption, this), row, 0);
        // The caption and its box share one row; row moves on only after the box is placed, and
        // being captured by reference it carries over to the next call.
        form->addWidget(w, row++, 1);
    };
    add(QStringLiteral("Print All / Early Paid"), cmbearly);
    add(QStringLiteral("All Staff Including Non Cash"), cmball);
    add(QStringLiteral("US$ or ZWG"), cmbusd);
    add(QStringLiteral("Excel Folder"), edtfolder);
    add(QStringLiteral("Excel File Name"), edtfilename);
    add(QStringLiteral("Records Read"), edtread);
    add(QStringLiteral("Employees to Print"), edtprint);
    outer->addLayout(form);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {imgpreview, imgpdf, imgexcel}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(imgexit);
    outer->addLayout(buttons);

    ComboHandlers early;
    early.enter = n09entercmb;
    early.exit = n19backcolour;
    early.change = [](TextField& box) {
        // Text outside the three choices goes back to "Staff Not Paid Yet", so the box agrees with
        // the "N" that options() would pass on.
        if (box.text() != kPaidEarly && box.text() != kEarlyOnly && box.text() != kNotPaid) box.setText(kNotPaid);
    };
    early.dblclick = [](TextField& box) { box.setText(nextEarlyText(box.text())); };
    wireCombo(cmbearly, early);
    ComboHandlers all;
    all.enter = n09entercmb;
    all.exit = n19backcolour;
    all.change = [](TextField& box) {
        if (box.text() != kYes && box.text() != QLatin1String("No")) box.setText(kYes);
    };
    all.dblclick = [](TextField& box) { box.setText(box.text() == kYes ? QStringLiteral("No") : kYes); };
    // Staff scope and currency go into cashFileName through options(), so the name shown is
    // rebuilt after either box changes.
    all.after = [this] { buildFileName(); };
    wireCombo(cmball, all);
    // A copy of the staff handlers, taken after they are complete: the colouring and the file name
    // rebuild are kept, and just change and dblclick are replaced below.
    ComboHandlers usd = all;
    usd.change = [](TextField& box) {
        if (box.text() != kUsd && box.text() != kZwg) box.setText(kUsd);
    };
    usd.dblclick = [](TextField& box) { box.setText(box.text() == kUsd ? kZwg : kUsd); };
    wireCombo(cmbusd, usd);

    // The folder box is read-only and takes no focus, so the mouse press is caught here to open
    // the folder choice.
    edtfolder->installEventFilter(this);
    connect(imgpreview, &QPushButton::clicked, this, [this] { run(QStringLiteral("P")); });
    connect(imgpdf, &QPushButton::clicked, this, [this] { run(QStringLiteral("F")); });
    connect(imgexcel, &QPushButton::clicked, this, [this] { run(QStringLiteral("E")); });
    connect(imgexit, &QPushButton::clicked, this, [this] { reject(); });
}

void Tqvqcoine::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once per opening: a message box handing the focus back does not reset the options.
    if (!activated_) {
        activated_ = true;
        activate();
    }
}

// Sets the starting options once the company is known. buildFileName comes last because it reads
// the boxes, the extension and the folder set before it; a failed startup closes the screen
// instead.
void Tqvqcoine::activate()
{
    Context& c = ctx();
    // The company's stored settings (currency mode, largest note, pay date) as they stand now,
    // whatever another screen left in the context.
    if (!a003startup()) {
        reject();
        return;
    }
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    cmbearly->setCurrentText(kNotPaid);
    cmball->setCurrentText(kYes);
    cmbusd->setCurrentText(kUsd);
    // The currency is offered only when p7flag122 is "E" or "C". Otherwise the hidden box still
    // holds US$, so options() gives usd as true.
    cmbusd->setVisible(c.p7flag122 == QLatin1String("E") || c.p7flag122 == QLatin1String("C"));
    ext_ = QStringLiteral("csv");
    edtfolder->setText(c.csvfolder);
    buildFileName();
}

// The press is passed on after the folder choice, so the box still gets its normal handling.
bool Tqvqcoine::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edtfolder && e->type() == QEvent::MouseButtonPress) folderClick();
    return QDialog::eventFilter(watched, e);
}

// Text that is not listed falls differently in each box: it counts as "N" for early pay, as not
// all staff, and as US$, because only the exact ZWG text turns usd off.
CashAnalysisOptions Tqvqcoine::options() const
{
    CashAnalysisOptions o;
    o.early = earlyChoiceOf(cmbearly->currentText());
    o.allStaff = cmball->currentText() == kYes;
    o.usd = cmbusd->currentText() != kZwg;
    return o;
}

void Tqvqcoine::buildFileName()
{
    Context& c = ctx();
    c.callmode = QStringLiteral("C");
    const QString name = cashFileName(c.p7flag122, options(), ext_);
    // Cuts at the last dot, so "a.b.csv" is shown as "a.b". A name without a dot gives -1, for
    // which left() returns the whole text. The full name with its extension goes to vars().
    edtfilename->setText(name.left(name.lastIndexOf(QLatin1Char('.'))));
    vars().outfilename = name;
    vars().outfilepath = joinPath(folderUnderRoot(c.csvfolder), name);
}

// Sets the extension from p7flag109 whatever the folder dialog returns. An empty answer keeps the
// present folder, and the name and path are rebuilt in either case.
void Tqvqcoine::folderClick()
{
    Context& c = ctx();
    ext_ = c.p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
    const QString folder = dialogs().folderName(QStringLiteral("Excel Folder"), c.csvfolder);
    if (!folder.isEmpty()) c.csvfolder = folder;
    edtfolder->setText(c.csvfolder);
    buildFileName();
}

// Returns true only if the output step reports success. The confirmation is the one exit that
// leaves the screen open; past it, each way out calls reject() or accept().
bool Tqvqcoine::run(const QString& mode)
{
    Context& c = ctx();
    const QString question = mode == QLatin1String("P")   ? QStringLiteral("Are you sure you want to Preview this report?")
                             : mode == QLatin1String("F") ? QStringLiteral("Are you sure you want to Create this PDF?")
                                                          : QStringLiteral("Are you sure you want to Create this Excel file?");
    if (!dialogs().confirm(question)) return false;
    c.printmode = mode;
    // Built again so that the name follows the boxes as they stand now, including the early-pay
    // choice, which does not rebuild it on a change.
    buildFileName();
    CashAnalysis analysis;
    try {
        analysis = analyseCash(options());
    } catch (const DbError& e) {
        // Nothing of the run was kept and nothing is printed.
        dialogs().message(e.message());
        reject();
        return false;
    }
    // A stopped analysis closes the screen without a message and leaves the two count boxes as
    // they were.
    if (analysis.stopped) {
        reject();
        return false;
    }
    edtread->setText(QString::number(analysis.read));
    edtprint->setText(QString::number(analysis.rows.size()));
    // Tested after the counts are shown, so the operator sees how many records were read behind
    // the message that none qualified.
    if (analysis.rows.empty()) {
        dialogs().message(QStringLiteral("There are no Employees to Print"));
        reject();
        return false;
    }
    const bool out = printCashAnalysis(analysis.rows, cmbearly->currentText());
    // The screen closes as accepted even when printing returns false; the caller learns of that
    // from the return value.
    accept();
    return out;
}

} // namespace qv
