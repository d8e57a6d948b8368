/*
 * Builds the two dialogs that read leave CSV files, both on BankFileScreen, and hands the work to
 * the import functions. The overrides supply the proposed file name, the question, the file checks
 * and the run itself. The choices stay in the widgets until runFile turns them into arguments, and
 * its result is the import's committed flag. The first dialog changes its layout and kind of
 * import with the report number in the shared context, so that number must be set before the
 * dialog is built.
 */
#include "screens/input/leavefilescr.h"

#include "common/context.h"
#include "common/textfield.h"
#include "input/importfile.h"
#include "input/leavefileimport.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenregistry.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

namespace {

// These two texts are the box items, the values compared with the box and the stems of the
// proposed file names, so a change here alters all three.
const QString kJournal = QStringLiteral("Journal");
const QString kLeaveDue = QStringLiteral("Leave Due");

const QString kDayFirst = QStringLiteral("dd/MM/yyyy");

// The current pay date, or today when it is not set.
QDate leavePayDate()
{
    // A text that is no real day, such as "31/02/2024", gives an invalid QDate and so today's
    // date, just as a missing one does.
    const auto d = import::importDate(ctx().c2paydate);
    const QDate q = d ? QDate::fromString(*d, QStringLiteral("dd/MM/yyyy")) : QDate();
    return q.isValid() ? q : QDate::currentDate();
}

} // namespace

// taken_ is fixed here from reportno; a later change of reportno does not affect an open dialog.
Tqvleaveinput::Tqvleaveinput(QWidget* parent)
    : BankFileScreen(parent, "qvleaveinput", QStringLiteral("Read Leave Excel File"), false), taken_(ctx().reportno == 2)
{
    cmbad = makeCombo(this, "cmbad", {kJournal, kLeaveDue}, ComboForm{.editable = true});
    dtppaydate = makeDate(this, "dtppaydate", kDayFirst);
    auto* g = new QGridLayout;
    auto* kindLabel = new QLabel(QStringLiteral("Journal or Leave Due"), this);
    auto* dateLabel = new QLabel(QStringLiteral("From Date"), this);
    g->addWidget(kindLabel, 0, 0);
    g->addWidget(cmbad, 0, 1);
    g->addWidget(dateLabel, 1, 0);
    g->addWidget(dtppaydate, 1, 1);
    if (taken_) {
        g->addWidget(makeLabel(this, "lblnote",
                               QStringLiteral("This file must have a CSV format and must have the following fields:\n"
                                              "Pay Point, Employee Number, Qty Taken, From Date, To Date, Comment and Name")),
                     2, 0, 1, 2);
        // The boxes are hidden rather than left out, because showEvent fills both and runFile
        // reads the date for leave taken as well.
        for (QWidget* w : {static_cast<QWidget*>(cmbad), static_cast<QWidget*>(dtppaydate), static_cast<QWidget*>(kindLabel),
                           static_cast<QWidget*>(dateLabel)})
            w->hide();
    } else {
        g->addWidget(makeLabel(this, "lblnote",
                               QStringLiteral("This file must have a CSV format and must have \n"
                                              "the following fields plus any extra column at the end:\n"
                                              "Pay Point, Employee Number and Leave Days")),
                     2, 0, 1, 2);
    }
    mainLayout()->insertLayout(1, g);
    ComboHandlers h;
    // The change rule needs a finished text: run at each keystroke, it would turn a half-typed
    // "Lea" into "Journal".
    h.everyText = false;
    // Leaving the box with another text sets "Journal"; a double-click toggles; either way the
    // default file follows the kind.
    h.change = [](TextField& box) {
        if (box.text() != kJournal && box.text() != kLeaveDue) box.setText(kJournal);
    };
    h.dblclick = [](TextField& box) { box.setText(box.text() == kJournal ? kLeaveDue : kJournal); };
    h.after = [this] { proposeDefaultFile(); };
    wireCombo(cmbad, std::move(h));
}

// The defaults are set on the first show alone, so hiding and showing the dialog again keeps what
// the user chose. They go in before the base handles the event, so defaultName already finds the
// kind in the box.
void Tqvleaveinput::showEvent(QShowEvent* e)
{
    if (!shown_) {
        cmbad->setCurrentText(kJournal);
        dtppaydate->setDate(leavePayDate());
    }
    BankFileScreen::showEvent(e);
    shown_ = true;
}

// Gives "Leave Due.csv" for that kind and "Journal.csv" otherwise, which includes leave taken and
// a box text that matches neither kind.
QString Tqvleaveinput::defaultName() const { return (!taken_ && cmbad->currentText() == kLeaveDue ? kLeaveDue : kJournal) + QStringLiteral(".csv"); }

QString Tqvleaveinput::question() const
{
    const QString what = taken_ ? QStringLiteral("Leave Taken") : cmbad->currentText() == kLeaveDue ? QStringLiteral(" Leave Bfwd Details") : QStringLiteral("Leave Journals");
    return QStringLiteral("You are about to Input ") + what;
}

// The file checks come before the base's confirmRun, so an empty path or a missing file is
// reported and the run refused first. A path of blanks counts as empty.
bool Tqvleaveinput::confirmRun()
{
    const QString path = filePath();
    if (path.trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Please highlight a valid file"));
        return false;
    }
    if (!QFileInfo::exists(path)) {
        dialogs().message(QStringLiteral("File does not exist. Please click on required file"));
        return false;
    }
    return BankFileScreen::confirmRun();
}

// taken_ is tested first, so the hidden kind box has no say for leave taken. Otherwise a text
// other than "Leave Due" is imported as a journal. The date goes over as text, 5 March 2024 as
// "05/03/2024".
bool Tqvleaveinput::runFile(const QString& path)
{
    const auto kind = taken_ ? import::LeaveFileKind::Taken
                             : cmbad->currentText() == kLeaveDue ? import::LeaveFileKind::LeaveDue : import::LeaveFileKind::Journal;
    return import::runLeaveFileImport(kind, dtppaydate->date().toString(QStringLiteral("dd/MM/yyyy")), path, &progress()).committed;
}

// ---- the leave journal file ----

Tqvlveinput::Tqvlveinput(QWidget* parent) : BankFileScreen(parent, "qvlveinput", QStringLiteral("Import Leave Journal"), false)
{
    edtdescr = makeEdit(this, "edtdescr", EditForm{.maxLength = 40});
    dtpdate = makeDate(this, "dtpdate", kDayFirst);
    cmboldno = makeCombo(this, "cmboldno", {QStringLiteral("Yes"), QStringLiteral("No")}, ComboForm{.editable = true});
    ComboHandlers h;
    h.everyText = false;
    h.change = [](TextField& f) { n01chgyes(f); };
    h.dblclick = [](TextField& f) { n04dblyes(f); };
    wireCombo(cmboldno, std::move(h));
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Journal Description"), this), 0, 0);
    g->addWidget(edtdescr, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Journal Date"), this), 1, 0);
    g->addWidget(dtpdate, 1, 1);
    auto* oldLabel = new QLabel(QStringLiteral("Use Old Employee Number"), this);
    g->addWidget(oldLabel, 2, 0);
    g->addWidget(cmboldno, 2, 1);
    g->addWidget(makeLabel(this, "lblnote",
                           QStringLiteral("This file must have a CSV format with the fields Pay Point, Employee Number and Amount,\n"
                                          "followed by an extra field such as the name; numbers without commas")),
                 3, 0, 1, 2);
    // Without the flag the old number choice is hidden but still exists, since showEvent and
    // runFile use it.
    if (ctx().p7flag54 != QLatin1String("Y")) {
        oldLabel->hide();
        cmboldno->hide();
    }
    mainLayout()->insertLayout(1, g);
}

// Proposes the description, the pay date and "No" on the first show; later shows keep the user's
// entries.
void Tqvlveinput::showEvent(QShowEvent* e)
{
    if (!shown_) {
        edtdescr->setText(QStringLiteral("Leave Brought Forward"));
        dtpdate->setDate(leavePayDate());
        cmboldno->setCurrentText(QStringLiteral("No"));
    }
    BankFileScreen::showEvent(e);
    shown_ = true;
}

QString Tqvlveinput::defaultName() const { return QStringLiteral("adallow.csv"); }
QString Tqvlveinput::question() const { return QStringLiteral("Are you sure you want to Import Leave Journal? "); }

bool Tqvlveinput::confirmRun()
{
    const QString path = filePath();
    if (path.trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Please highlight a valid CSV file"));
        return false;
    }
    if (!QFileInfo::exists(path)) {
        dialogs().message(QStringLiteral("File does not exist."));
        return false;
    }
    return BankFileScreen::confirmRun();
}

bool Tqvlveinput::runFile(const QString& path)
{
    import::LeaveJournalOptions o;
    o.description = edtdescr->text();
    o.date = dtpdate->date().toString(QStringLiteral("dd/MM/yyyy"));
    // isHidden reports the box's own hide() call from the constructor. isVisible would also be
    // false whenever the dialog itself is not on screen.
    o.oldNumbers = !cmboldno->isHidden() && cmboldno->currentText() == QLatin1String("Yes");
    o.headerLines = askedFirst() ? 2 : 0;
    return import::runLeaveJournalFile(o, path, &progress()).committed;
}

// Registering builds no dialog. The constructors run when a factory is called, which is when they
// read reportno and p7flag54 from the context.
void installLeaveFileScreens()
{
    ScreenRegistry& r = screens();
    r.registerScreen(QStringLiteral("Tqvleaveinput"), [](QWidget* parent) -> QDialog* { return new Tqvleaveinput(parent); });
    r.registerScreen(QStringLiteral("Tqvlveinput"), [](QWidget* parent) -> QDialog* { return new Tqvlveinput(parent); });
}

} // namespace qv
