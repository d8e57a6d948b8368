// The daily cost enquiry screen.
#include "screens/input/qvenqdailyscr.h"

#include "common/captions.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/outputnotices.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/adgen.h"
#include "input/dailycost.h"
#include "input/dailywork.h"
#include "platform/dialogs.h"
#include "reports/engine/reportoutput.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// One mask serves both the Qty and the Amount column of the day grid, so the two read alike.
const QString kDailyMask = QStringLiteral("##,###,###,##0.00");

// The clock is read once and formatted twice, so date and time belong to the same instant; two
// readings could straddle midnight and pair the old date with 00:00.
QString runOnText()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" at ") + now.toString(QStringLiteral("hh:mm"));
}

} // namespace

// Builds widgets and connections only; no data is read until the first show. Buttons, function
// keys, staff grid, name combo and number box all end in step(), showemployee(), output() or
// reject().
Tqvenqdaily::Tqvenqdaily(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvenqdaily"));
    setWindowTitle(QStringLiteral("Daily Cost Enquiry by Employee"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    // Five characters is also the length FormActivate() cuts M1NUMBER to, so a full number fits
    // the box.
    edtempno = makeEdit(this, "edtempno", EditForm{.maxLength = 5});
    edtppt = makeEdit(this, "edtppt", true);
    edtfirst = makeEdit(this, "edtfirst", true);
    edtcost = makeEdit(this, "edtcost", true);
    edtpfolder = makeEdit(this, "edtpfolder", false);
    dblpname = makeCombo(this, "dblpname", {}, ComboForm{.visibleItems = 30});
    g->addWidget(edtcompany, 0, 0, 1, 3);
    g->addWidget(edtpaydate, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Employee Number"), this), 1, 0);
    g->addWidget(edtempno, 1, 1);
    g->addWidget(dblpname, 1, 2);
    g->addWidget(edtfirst, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Pay Point"), this), 2, 0);
    g->addWidget(edtppt, 2, 1);
    g->addWidget(edtcost, 2, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("PDF Folder"), this), 3, 0);
    g->addWidget(edtpfolder, 3, 1, 1, 3);
    left->addLayout(g);
    dbgdayman = makeGrid(this, "dbgdayman", {QStringLiteral("Day"), QStringLiteral("Cost"), QStringLiteral("Qty"), QStringLiteral("Amount")});
    left->addWidget(dbgdayman, 1);
    auto* bar = new QHBoxLayout;
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"));
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    for (QWidget* w : std::initializer_list<QWidget*>{btnnext, btnprior, btnpreview, btnpdf, btnexit}) bar->addWidget(w);
    left->addLayout(bar);
    top->addLayout(left, 3);
    dbgpmaster = makeGrid(this, "dbgpmaster", {QStringLiteral("Ppt"), QStringLiteral("Number"), QStringLiteral("First Name"), QStringLiteral("Surname")});
    top->addWidget(dbgpmaster, 1);

    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(btnpreview, &QPushButton::clicked, this, [this] { output(QStringLiteral("P")); });
    connect(btnpdf, &QPushButton::clicked, this, [this] { output(QStringLiteral("F")); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    // The grid row is used directly as an index into staff_. FormActivate() appends to both in the
    // same pass, so a change that sorts or filters one must do the same to the other.
    connect(dbgpmaster, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row >= 0 && row < staff_.size()) showemployee(staff_.at(row));
    });
    // The item data carries the employee number exactly as staff_ holds it; the visible text is
    // just the surname, which two employees may share.
    connect(dblpname, &QComboBox::activated, this, [this](int i) {
        if (!loading_ && i >= 0) showemployee(dblpname->itemData(i).toString());
    });
    // Enter and loss of focus both raise this signal, so the number already shown is skipped
    // rather than read again. The comparison is on trimmed text, but the stored form is what goes
    // to showemployee(). A number not in staff_ changes nothing.
    connect(edtempno, &QLineEdit::editingFinished, this, [this] {
        if (loading_) return;
        const QString typed = edtempno->text().trimmed();
        for (const QString& n : staff_)
            if (n.trimmed() == typed && n != shown_) {
                showemployee(n);
                return;
            }
    });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Next, [this] { btnnextClick(); });
    keys->on(ScreenKey::Prior, [this] { btnpriorClick(); });
    keys->on(ScreenKey::Preview, [this] { output(QStringLiteral("P")); });
    keys->on(ScreenKey::Pdf, [this] { output(QStringLiteral("F")); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

void Tqvenqdaily::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can receive several show events. The flag is set before the load, because a second
    // load would append every employee to staff_, the grid and the combo again.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvenqdaily::FormActivate()
{
    Context& c = ctx();
    // Runs first because the company, pay date and PDF folder shown below are read from the
    // context after it.
    a01rdcompandparam();
    edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    edtpaydate->setText(c.c2paydate);
    edtpfolder->setText(c.pdffolder);
    try {
        AdgenRequest current;
        current.option = 13;   // current staff who are not absent
        // Two sources are combined: adgenSelect() decides who belongs on the screen, while the
        // query on QVMASTER gives the names and the order by number.
        QSet<QString> taken;
        for (const AdgenEmployee& e : adgenSelect(current)) taken.insert(e.number);
        QSqlQuery m = dm().ibquorin.exec(QStringLiteral("select M1PPT, M1NUMBER, M1FIRST, M1NAME from QVMASTER where M1COMP = ? order by M1NUMBER"),
                                         {c.c2comp});
        loading_ = true;
        while (m.next()) {
            // The first five characters are the key compared with the set and then stored in
            // staff_, blanks included; only the displayed copies are trimmed.
            const QString number = m.value(1).toString().left(5);
            if (!taken.contains(number)) continue;
            staff_ << number;
            appendGridRow(dbgpmaster, {m.value(0).toString().trimmed(), number.trimmed(), m.value(2).toString().trimmed(), m.value(3).toString().trimmed()});
            dblpname->addItem(m.value(3).toString().trimmed(), number);
        }
        loading_ = false;
    } catch (const DbError& e) {
        // Lowered on this path too, or the combo and the number box would go on ignoring the
        // operator. Employees added before the failure remain in staff_ and can still be shown.
        loading_ = false;
        dialogs().message(e.message());
    }
    // Any value but "N", an empty one included, opens on the first employee. With "N" shown_
    // starts empty, and output() refuses until someone is chosen.
    if (c.c2showfirst != QLatin1String("N") && !staff_.isEmpty()) showemployee(staff_.first());
}

void Tqvenqdaily::showemployee(const QString& number)
{
    Context& c = ctx();
    // With p7flag89 at "Y", n00commit() runs before leaving an employee already shown, but not
    // before the first one. A failure is reported and the new employee is still read.
    if (c.p7flag89 == QLatin1String("Y") && !shown_.isEmpty()) {
        try {
            n00commit();
        } catch (const DbError& e) {
            dialogs().message(e.message());
        }
    }
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select M1PPT, M1NICKNAME, M1FIRST, M1NAME, M1COST from QVMASTER where M1COMP = ? and M1NUMBER = ?"),
                                     {c.c2comp, number});
    // With no master record the screen keeps the employee it had, and shown_ still agrees with
    // what is displayed.
    if (!q.next()) return;
    shown_ = number;
    c.m1number = number;
    // The first non-blank of nickname, first name and surname is shown: a blank M1NICKNAME with
    // "Anna" in M1FIRST gives "Anna".
    QString shownName = q.value(1).toString().trimmed();
    if (shownName.isEmpty()) shownName = q.value(2).toString().trimmed();
    if (shownName.isEmpty()) shownName = q.value(3).toString().trimmed();
    const DailyCostCentre cost = dailyCostCentre(q.value(4).toString());
    loading_ = true;
    edtempno->setText(number.trimmed());
    edtppt->setText(q.value(0).toString().trimmed());
    edtfirst->setText(shownName);
    // A code whose cost centre is not found still appears, so "120" would read "120 Cost Centre
    // Removed".
    edtcost->setText(cost.code.trimmed() + QLatin1Char(' ') + (cost.found ? cost.desc : QStringLiteral("Cost Centre Removed")));
    // Brings the combo and the staff grid to the same employee whichever control made the choice;
    // a number they do not hold leaves them where they were.
    const int at = dblpname->findData(number);
    if (at >= 0) dblpname->setCurrentIndex(at);
    const int row = int(staff_.indexOf(number));
    if (row >= 0) dbgpmaster->setCurrentCell(row, 1);
    loading_ = false;
    // appendGridRow() adds to what is there, so the previous employee's days are cleared first.
    dbgdayman->setRowCount(0);
    for (const DailyRow& r : dailyRows(number))
        appendGridRow(dbgdayman, {QString::number(r.day), r.cost, formatFloat((long double)r.qty, kDailyMask), formatFloat((long double)r.amt, kDailyMask)});
}

void Tqvenqdaily::step(int direction)
{
    // With three employees, F3 on index 2 gives 3, equal to the size, and the screen closes; F4 on
    // index 0 gives -1 and closes it too. With nobody shown indexOf() gives -1, so F3 arrives at
    // index 0, the first employee.
    const int at = int(staff_.indexOf(shown_)) + direction;
    if (at < 0 || at >= staff_.size()) {
        reject();
        return;
    }
    showemployee(staff_.at(at));
}

void Tqvenqdaily::btnnextClick() { step(1); }
void Tqvenqdaily::btnpriorClick() { step(-1); }

QString Tqvenqdaily::pdfPath() const
{
    // Called before vars().filedate is read for the name. The folder comes from the box, not the
    // context, so a change typed there counts.
    h44filedate();
    return QDir(edtpfolder->text())
        .filePath(ctx().c2comp.trimmed() + QStringLiteral(" Daily Costs ") + shown_.trimmed() + QLatin1Char(' ') + vars().filedate.trimmed()
                  + QStringLiteral(".pdf"));
}

bool Tqvenqdaily::output(const QString& mode)
{
    if (shown_.isEmpty()) return false;
    // Built from shown_, not from the number box, so a half-typed number cannot alter what is
    // printed.
    const rep::Document doc = dailyEmployeeDocument(shown_, mode, runOnText());
    if (mode == QLatin1String("P")) return rep::previewDocument(doc, 100);
    // Any mode but "P" arrives here. The folder is created, parents included, before the file is
    // written into it.
    const QString path = pdfPath();
    QDir().mkpath(QFileInfo(path).path());
    QString error;
    if (rep::writePdf(doc, path, &error)) {
        reportFileWritten(path, false);
        return true;
    }
    dialogs().error(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + error);
    return false;
}

} // namespace qv
