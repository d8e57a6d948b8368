// The gratuity transactions enquiry.
#include "screens/input/ytdtranservice.h"
#include "screens/input/employeelist.h"
#include "screens/common/namedwidgets.h"

#include "common/context.h"
#include "common/formatting.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "platform/dialogs.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/input/inputscreenhelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {




using inputscr::yesNoText;

} // namespace

// Builds the widgets and keys only. The employee list and the first employee are loaded by
// FormCreate when the dialog is first shown.
Tqvservtran::Tqvservtran(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvservtran"));
    setWindowTitle(QStringLiteral("Gratuity Transactions"));
    buildScreen();
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] { QDialog::reject(); });
    keys->on(ScreenKey::Next, [this] { btnnextClick(); });
    keys->on(ScreenKey::Prior, [this] { btnpriorClick(); });
}

void Tqvservtran::buildScreen()
{
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    // A table drives the creation of the boxes: each entry holds the address of the member to
    // fill, so the loop below can create, name and place them alike. Only the employee number can
    // be typed in.
    const struct {
        const char* caption;
        QLineEdit** edit;
        const char* name;
        bool readOnly;
    } edits[] = {{"Tax Year", &edttaxyear, "edttaxyear", true},       {"Updates This Year", &edtupdates, "edtupdates", true},
                 {"Pay Period", &edtperiod, "edtperiod", true},       {"Pay Days Left", &edtdaysleft, "edtdaysleft", true},
                 {"Pay Date", &edtpaydate, "edtpaydate", true},       {"Employee Number", &edtempno, "edtempno", false},
                 {"Name", &edtname, "edtname", true},                 {"First Name", &edtfirst, "edtfirst", true},
                 {"Date of Birth", &edtbirth, "edtbirth", true},      {"Age on Pay Date", &edtage, "edtage", true},
                 {"Start Date", &edtstart, "edtstart", true},         {"Years Worked", &edtworked, "edtworked", true},
                 {"Termination Date Known", &edtterminated, "edtterminated", true},
                 {"Last Day of Work", &edtlastday, "edtlastday", true}, {"Current Employee", &edtcurrent, "edtcurrent", true},
                 {"Absent", &edtabsent, "edtabsent", true},           {"Start of Contract Date", &edtcontract, "edtcontract", true}};
    edtcompany = makeEdit(this, "edtcompany", true);
    g->addWidget(edtcompany, 0, 0, 1, 6);
    int i = 0;
    for (const auto& e : edits) {
        *e.edit = makeEdit(this, e.name, e.readOnly);
        auto* cap = new QLabel(QString::fromLatin1(e.caption), this);
        // This caption is kept because it is hidden together with its box for an employee without
        // a termination date.
        if (*e.edit == edtlastday)
            lbllastday = cap;
        // Three pairs of caption and box go on each row, below the company in row 0. First Name,
        // at index 7, lands in row 1 + 7 / 3 = 3, with its caption in column (7 % 3) * 2 = 2 and
        // its box in column 3.
        g->addWidget(cap, 1 + i / 3, (i % 3) * 2);
        g->addWidget(*e.edit, 1 + i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    dblpname = makeCombo(this, "dblpname", {});
    g->addWidget(dblpname, 1 + i / 3, 1);
    top->addLayout(g);
    auto* grids = new QHBoxLayout;
    dbgpmaster = makeGrid(this, "dbgpmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("Surname")});
    dbgtran = makeGrid(this, "dbgtran", {QStringLiteral("Year"), QStringLiteral("Period"), QStringLiteral("Date"), QStringLiteral("Grade"),
                                         QStringLiteral("Rate"), QStringLiteral("Amt"), QStringLiteral("Yrs"), QStringLiteral("Award")});
    grids->addWidget(dbgpmaster);
    grids->addWidget(dbgtran, 2);
    top->addLayout(grids);
    auto* bar = new QHBoxLayout;
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"), ButtonForm{.enterMayPress = true});
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"), ButtonForm{.enterMayPress = true});
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"), ButtonForm{.enterMayPress = true});
    bar->addWidget(btnnext);
    bar->addWidget(btnprior);
    bar->addStretch();
    bar->addWidget(btnexit);
    top->addLayout(bar);
    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(edtempno, &QLineEdit::editingFinished, this, [this] {
        if (!loading_)
            edtempnoExit();
    });
    // The row number serves as the index into employees_, which holds because FormCreate adds to
    // both in the same loop and nothing sorts them afterwards.
    connect(dbgpmaster, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (r >= 0 && r < employees_.size())
            showserviceemployee(employees_[r]);
    });
    // Sent by Qt for a choice by the user only, so setting the index in showserviceemployee does
    // not come back here.
    connect(dblpname, &QComboBox::activated, this, [this](int k) {
        if (!loading_ && k >= 0)
            showserviceemployee(dblpname->itemData(k).toString());
    });
}

void Tqvservtran::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Limits the loading to the first show. FormCreate appends to the lists without clearing them,
    // so a second run would enter each employee twice.
    if (!activated_) {
        activated_ = true;
        FormCreate();
    }
}

// Fills the heading boxes and then the employee list, which is read once and stays the same while
// the screen is open.
void Tqvservtran::FormCreate()
{
    Context& c = ctx();
    a003startup();
    c.viewyear = c.c2taxyear;
    c.staffscope = QStringLiteral("Y");
    edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtupdates->setText(QString::number(c.yearupdates));
    edtperiod->setText(QString::number(c.c2period));
    edtdaysleft->setText(QString::number(c.c2pdaysleft));
    // Works on a copy, because replace() would otherwise change the pay date in the shared
    // context.
    edtpaydate->setText(QString(c.c2paydate).replace(QLatin1Char('-'), QLatin1Char('/')));
    // Number is the second sort key, so that employees with the same name keep a fixed order. Next
    // and Prior follow this order too.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5ppt, p5number, p5name from qvpmaster where p5comp = ? and p5number <> '99999' "
                                                    "order by p5name, p5number"),
                                     {c.c2comp});
    loading_ = true;
    while (q.next()) {
        // The same text goes into the grid, into the name box as item data and into employees_, so
        // that later look-ups by number compare like with like.
        const QString number = padless(q.value(1).toString());
        const int r = dbgpmaster->rowCount();
        dbgpmaster->insertRow(r);
        dbgpmaster->setItem(r, 0, new QTableWidgetItem(q.value(0).toString().trimmed()));
        dbgpmaster->setItem(r, 1, new QTableWidgetItem(number));
        dbgpmaster->setItem(r, 2, new QTableWidgetItem(q.value(2).toString().trimmed()));
        dblpname->addItem(q.value(2).toString().trimmed(), number);
        employees_ << number;
    }
    loading_ = false;
    // With nobody to show, the focus goes to the exit button and the screen stays empty.
    if (employees_.isEmpty()) {
        dialogs().message(QStringLiteral("No Employees have been taken on yet!"));
        btnexit->setFocus();
        return;
    }
    // Only "N" keeps the screen from opening on the first employee; a blank setting shows him.
    if (c.c2showfirst != QLatin1String("N"))
        showserviceemployee(employees_.first());
}

bool Tqvservtran::showserviceemployee(const QString& number)
{
    Context& c = ctx();
    c.m1number = number;
    a80readmaster();
    if (c.foundflag != QLatin1String("Y"))
        return false;
    shown_ = number;
    loading_ = true;
    edtempno->setText(number);
    // An employee who can be read but is not in the name box leaves that box at its earlier entry.
    const int at = dblpname->findData(number);
    if (at >= 0)
        dblpname->setCurrentIndex(at);
    loading_ = false;
    entryText_ = number;
    edtname->setText(c.m1name.trimmed());
    edtfirst->setText(c.m1first.trimmed());
    QSqlQuery d = dm().ibquorin.exec(QStringLiteral("select d3birth, d3start, d3end, d3lastworked, d3contract from qvdates where d3comp = ? "
                                                    "and d3number = ?"),
                                     {c.c2comp, number});
    QString birth, start, end, lastworked, contract;
    // Without a dates row the texts stay empty, and the employee counts as not terminated.
    if (d.next()) {
        birth = d.value(0).toString().trimmed();
        start = d.value(1).toString().trimmed();
        end = d.value(2).toString().trimmed();
        lastworked = d.value(3).toString().trimmed();
        contract = d.value(4).toString().trimmed();
    }
    int age = 0, worked = 0;
    // The same routine gives the age from the birth date and the years worked from the start date.
    d20age(birth, age);
    d20age(start, worked);
    edtbirth->setText(birth);
    edtage->setText(QString::number(age));
    edtstart->setText(start);
    edtworked->setText(QString::number(worked));
    const bool ended = !end.isEmpty();
    edtterminated->setText(yesNoText(ended));
    // The last day worked is shown only for an employee with a termination date, and that date
    // stands in if no last day is recorded. A last day without a termination date is not shown.
    edtlastday->setText(ended ? (lastworked.isEmpty() ? end : lastworked) : QString());
    edtlastday->setVisible(ended);
    lbllastday->setVisible(ended);
    // An empty contract date falls back to the start date.
    edtcontract->setText(contract.isEmpty() ? start : contract);
    // A blank counts as current, since only "N" says otherwise, but as not absent, since that
    // needs a "Y".
    edtcurrent->setText(yesNoText(c.m1current.trimmed() != QLatin1String("N")));
    edtabsent->setText(yesNoText(c.m1absent.trimmed() == QLatin1String("Y")));

    QSqlQuery s = dm().ibquorin.exec(QStringLiteral("select s2year, s2period, s2date, s2grade, s2rate, s2amt, s2yrs, s2longaward from "
                                                    "qvservice where s2comp = ? and s2number = ? order by s2year, s2period"),
                                     {c.c2comp, number});
    // Clears the previous employee's rows; the headings stay.
    dbgtran->setRowCount(0);
    while (s.next()) {
        const int r = dbgtran->rowCount();
        dbgtran->insertRow(r);
        // The column number serves both the query and the grid, so the select list has to keep the
        // order of the headings. Columns 4 and 5, rate and amount, are formatted as money; the
        // others appear as stored, without surrounding spaces.
        for (int col = 0; col < 8; ++col) {
            const QString text = (col == 4 || col == 5) ? formatFloat(s.value(col).toDouble(), QStringLiteral("###,###,##0.00"))
                                                       : s.value(col).toString().trimmed();
            dbgtran->setItem(r, col, new QTableWidgetItem(text));
        }
    }
    return true;
}

// Handles a finished entry in the number box. An empty entry, or a number that is not found, is
// replaced by the last accepted one from entryText_.
void Tqvservtran::edtempnoExit()
{
    const QString typed = edtempno->text().trimmed();
    if (typed.isEmpty()) {
        edtempno->setText(entryText_);
        return;
    }
    // Makes the entry five characters long, right-aligned: "7" gets four leading spaces, and
    // "123456" is cut to "23456".
    const QString number = typed.right(5).rightJustified(5, QLatin1Char(' '));
    edtempno->setText(number);
    // Leaving the box without a change also ends here, so the same employee is not read again.
    if (number == shown_)
        return;
    if (!showserviceemployee(number))
        edtempno->setText(entryText_);
}

void Tqvservtran::step(int direction)
{
    const int at = int(employees_.indexOf(shown_));
    const int next = at + direction;
    // A shown number that is not in the list gives -1 and needs its own test, because -1 + 1 = 0
    // would otherwise pass as the first employee. Stepping beyond either end closes the dialog.
    if (at < 0 || next < 0 || next >= employees_.size()) {
        QDialog::reject();
        return;
    }
    showserviceemployee(employees_[next]);
}

void Tqvservtran::btnnextClick() { step(1); }
void Tqvservtran::btnpriorClick() { step(-1); }

// Makes the screen available under its name; each call of the registered function creates a new
// dialog for the given parent.
void installGratuityScreen()
{
    screens().registerScreen(QStringLiteral("Tqvservtran"), [](QWidget* parent) -> QDialog* { return new Tqvservtran(parent); });
}

} // namespace qv
