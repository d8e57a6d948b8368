// The monetary details screen.
#include "employees/sectorminimums.h"
#include "screens/employees/qvwagescr.h"
#include "screens/common/namedwidgets.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/formatting.h"
#include "common/passwords.h"
#include "common/paystate.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "employees/employeenumbers.h"
#include "employees/employeesave.h"
#include "employees/paymaster.h"
#include "codes/councils.h"
#include "codes/dedncodes.h"
#include "codes/gradecategories.h"
#include "codes/grades.h"
#include "codes/paypoints.h"
#include "common/codereads.h"
#include "common/flagtexts.h"
#include "common/boxkey.h"
#include "payroll/calc/neclevy.h"
#include "payroll/calc/nssa.h"
#include "payroll/rules/overtime.h"
#include "payroll/rules/pensionlevy.h"
#include "payroll/rules/basicpay.h"
#include "payroll/calc/categoryallowance.h"
#include "payroll/paygen/oneemployeepay.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/payrules_basic.h"
#include "payroll/calc/serviceallowances.h"
#include "payroll/records/takehomepay.h"
#include "payroll/records/tranreads.h"
#include "platform/dialogs.h"
#include "platform/passwordhash.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlrules.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/controlwiring.h"
#include "screens/common/numberkeys.h"
#include "screens/common/screenfit.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/common/sortorders.h"
#include "screens/common/subrecords.h"
#include "screens/common/widgetfields.h"
#include "screens/employees/employeenavigator.h"
#include "employees/employeerefresh.h"
#include "screens/employees/employeescreenhelpers.h"
#include "screens/employees/wageleave.h"
#include "screens/employees/wagerules.h"
#include "screens/employees/wagelines.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using flagtext::kYes;
using flagtext::kNo;
using empscr::kAmt;
// Mask for amounts shown without cents, such as the previous salary and the required net pay.
const QString kWhole = QStringLiteral("##,###,###,##0");
// Mask for rates: the four decimal places are optional digits, so a whole rate is not padded with
// zeros.
const QString kRateMask = QStringLiteral("##,###,###,##0.####");
using empscr::kQtyMask;
using empscr::kDateFormat;
using empscr::kNoDate;

QString fmt(long double v, const QString& mask = kAmt) { return formatFloat(v, mask); }

using empscr::db;



using empscr::makePicker;

// A QDateEdit cannot be empty, so the date kNoDate stands for none. Empty or unreadable text and
// any date not later than kNoDate all end up there, and pickerText() turns it back into an empty
// string, so an absent date survives loading and saving as absent.
void setPicker(QDateEdit* picker, const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), kDateFormat);
    picker->setDate(d.isValid() && d > kNoDate ? d : kNoDate);
}

QString pickerText(const QDateEdit* picker)
{
    return picker->date() <= kNoDate ? QString() : picker->date().toString(kDateFormat);
}

// An empty switch counts as "N".
bool isNo(const QString& s) { return s.trimmed().isEmpty() || s.trimmed() == QLatin1String("N"); }

bool agricultural(const QString& sector) { return sector == QLatin1String("Agr") || sector == QLatin1String("Hor"); }

using empscr::num;
using empscr::txt;

// The boxes of US$ figures, shown in the company's highlight colour.
const char* const kUsdBoxes[] = {"edtnssaue", "edtnssauc", "edtusdsal", "edtnstrate", "edtnstnet", "edtnstgross", "edtnstpaye", "edtnststamt",
                                 "edtnetnst", "edtbaserate", "edtequiv", "edtpenue", "edtpenuc", "edtumedaide",
                                 "edtumedaidc", "edtumedaiddep", "edtusdnece", "edtusdnecc", "edtusdunion",
                                 "edtusdnetreqd", "edtusdbasicreqd"};

// Works on a copy of the box's palette and changes the base colour alone, so a text colour set
// elsewhere, as for the PAYE box, is kept.
void paintBox(QLineEdit* box, const QColor& colour)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

// The names of the boxes by kind (their key filters and exit handlers).
const char* const kContributionBoxes[] = {
    "edtpensione", "edtpensionc", "edtpenue",     "edtpenuc",    "edtpen2e",   "edtpen2c",    "Edtmedaide",
    "Edtmedaidc",  "edtmedaiddep", "edtumedaide", "edtumedaidc", "edtumedaiddep", "Edtnssae", "Edtnssac",
    "Edtnece",     "Edtnecc",     "edtusdnece",   "edtusdnecc",  "edtunion",   "edtusdunion", "edtsavings",
    "edtfune",     "edtfunc",     "edtroundall",  "edtroundbf",  "edtnegbf"};

} // namespace

// ---- the employee's values --------------------------------------------------------------------

struct Tqvwage::Employee {
    // The texts of the employee's qvmaster row. showEmployee() reads them and normalises the
    // switches, the pickers and exits change them, and writeEmployee() stores them back. ppt, cost
    // and grade are kept in the stored key form of boxKey(), because they are compared with and
    // written to key columns.
    QString number, name, first, fullname, job, ppt, cost, grade, absent, minwage, taxind, flag3, otherjob;
    QString paymedaid, penfl, unionfl, paynec, autopen, deductfun, self, wife, medaid, mscheme;
    int mkids = 0, mnkids = 0, deps = 0;
    // Amounts are held as long double on the screen and narrowed to double where they go to the
    // shared context or into a statement.
    long double salary = 0, rate = 0, days = 0, nstsal = 0, nstrate = 0, nstpcent = 0, baserate = 0, baseinzim = 0;
    // stamt, nettime and netsal are read from the row but are worked out again from stime, days
    // and the rates by each recompute(); editing them alone has no lasting effect.
    long double stime = 0, stamt = 0, nettime = 0, netsal = 0, lrate = 0, normaldays = 0, pdnow = 0;
    long double netreqd = 0, zwlnetreqd = 0, usdnetreqd = 0, basicreqd = 0, zwlbasicreqd = 0, usdbasicreqd = 0;
    int numtries = 0;
    // These three are results of the last recompute() and have no column in the row that is read.
    long double usdshortamt = 0, zwgshortamt = 0, shortInNormal = 0;
    long double lastsalary = 0;
    // Index k here goes with autocodes_[k] and autoamounts_[k] of the company; a Y means this
    // employee gets that automatic allowance.
    std::array<QString, 4> autos;
    QString oldnumber, cat, inhouse;
    int daysoff = 0;
    long double arrears = 0, outstbal = 0;   // the automatic allowances 1 to 4 (m1auto1, m1auto2, m1housing, m1transport)
};

struct Tqvwage::Money {
    bool exists = false;
    // gratuity and taxable carry the second pension fund: they are shown in the boxes edtpen2e and
    // edtpen2c and are filled from the pension rule's pension2e and pension2c. The penue and penuc
    // pair is the US$ side of the first figures.
    long double pensione = 0, pensionc = 0, penue = 0, penuc = 0, gratuity = 0, taxable = 0;
    // The nst pair and umedaiddep are the US$ medical aid. A scheme worked out automatically fills
    // either these or the three local fields and sets the others to 0.
    long double medaide = 0, medaidc = 0, medaiddep = 0, nstmedaide = 0, nstmedaidc = 0, umedaiddep = 0;
    long double nssae = 0, nssac = 0, nece = 0, necc = 0, usdnece = 0, usdnecc = 0, union_ = 0, usdunion = 0;
    long double savings = 0, fune = 0, func = 0, roundall = 0, roundbf = 0, negall = 0, negbf = 0;
    long double lveallow = 0, lvedue = 0, lvetaken = 0, cashlieu = 0, loanamt = 0, loanbal = 0, penpcent = 0;
    int lveperiods = 0;
};

// The figures of the month-to-date record shown in the net-pay panel.
namespace {
struct MonthFigures {
    bool found = false;
    long double net = 0, paye = 0, takehome = 0, gross = 0, dedns = 0, odedns = 0, nstnet = 0, nstpaye = 0, nstgr = 0;
};

// Reads the month-to-date row of the employee in the current company. Without a row found stays
// false and the figures stay 0, which lets pdnowExit() add the net without a test while
// showNetPanel() leaves its boxes alone.
MonthFigures readMonth(const QString& number)
{
    MonthFigures m;
    QSqlQuery q = db().exec(QStringLiteral("select m3net, m3paye, m3takehome, m3gross, m3dedns, m3odedns, m3nstnet, "
                                           "m3nstpaye, m3nstgr from qvmtd where m3comp = ? and m3number = ?"),
                            {ctx().c2comp, number});
    if (q.next()) {
        m.found = true;
        m.net = num(q.value(0));
        m.paye = num(q.value(1));
        m.takehome = num(q.value(2));
        m.gross = num(q.value(3));
        m.dedns = num(q.value(4));
        m.odedns = num(q.value(5));
        m.nstnet = num(q.value(6));
        m.nstpaye = num(q.value(7));
        m.nstgr = num(q.value(8));
    }
    return m;
}
} // namespace

// ---- building -----------------------------------------------------------------------------------

Tqvwage::Tqvwage(QWidget* parent) : QDialog(parent), emp_(new Employee), money_(new Money)
{
    setObjectName(QStringLiteral("qvwage"));
    setWindowTitle(QStringLiteral("Monetary Details"));
    // The order matters: addNameAndVersion() puts its widgets into layouts that buildScreen() has
    // made, and inhouseDoubleClicks() hangs filters on the combo box and grids created there.
    buildScreen();
    addNameAndVersion();
    inhouseDoubleClicks();
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] {
        // The save key does nothing for an enquiry-only operator, while the Save button still goes
        // on to btnupdate2Click(), which says why it refuses.
        if (ctx().accesslevel != QLatin1String("E"))
            btnupdate2Click();
    });
    keys->on(ScreenKey::Leave, [this] { btnexitClick(); });
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, [this] {
        // Tested when the key is pressed and not when the shortcut is made, because oneEmployee_
        // gets its value later, in FormActivate().
        if (!oneEmployee_) btnnextClick();
    });
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(f4, &QShortcut::activated, this, [this] {
        if (!oneEmployee_) btnpriorClick();
    });
    // F12 moves between the allowance and the deduction lines.
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, this, [this] {
        if (lineside_ == QLatin1Char('L')) {
            int n = 1;
            while (n <= 10 && dedns_[size_t(n)].amount != 0)
                ++n;
            e(QStringLiteral("edtded%1").arg(n > 10 ? 1 : n))->setFocus();
            lineside_ = QLatin1Char('R');
        } else {
            // An allowance line counts as taken when it has a code or an amount, and the search
            // stops at the number of lines the company uses, 10 or 20.
            int n = 1;
            while (n <= linecount_ && (lines_[size_t(n)].code != 0 || lines_[size_t(n)].amount != 0))
                ++n;
            e(QStringLiteral("edtcd%1").arg(n > linecount_ ? 1 : n))->setFocus();
            lineside_ = QLatin1Char('L');
        }
    });
}

Tqvwage::~Tqvwage()
{
    // The boxes lose their focus only when the dialog itself goes, after this screen's members:
    // by then nothing of the screen may answer them.
    *alive_ = false;
    // The alive_ flag silences the handlers wired by wireBox(), which hold their own copy of it.
    // The direct connections and the event filter do not look at that flag, so they are cut here,
    // before emp_ and money_ are deleted.
    for (QLineEdit* x : std::as_const(edits_)) {
        QObject::disconnect(x, nullptr, this, nullptr);
        x->removeEventFilter(this);
    }
    delete emp_;
    delete money_;
}

// An unknown name gives a null pointer, and callers use the result without a test. A name
// therefore has to match the one given in buildScreen(), buildLines() or addNameAndVersion()
// exactly, capital letters included: Edtnssae and edtnssaue are two different boxes.
QLineEdit* Tqvwage::e(const QString& name) const { return edits_.value(name); }
QLabel* Tqvwage::l(const QString& name) const { return labels_.value(name); }

void Tqvwage::buildScreen()
{
    // The screen's fields and captions, kept by name; a field is wired to the shared box handlers.
    auto keptEdit = [this](QWidget* parent, const QString& name, bool readOnly = false) {
        // Each box made here gets the event filter for keys and focus, an entry in edits_ and the
        // shared handlers. One made without this helper is not reached by clearEmployee() or
        // normalColour() unless it is entered in edits_ separately, as addNameAndVersion() does.
        QLineEdit* x = makeEdit(parent, name, readOnly);
        x->installEventFilter(this);
        edits_.insert(name, x);
        wireBox(x);
        return x;
    };
    auto keptLabel = [this](QWidget* parent, const QString& name, const QString& caption) {
        QLabel* x = makeLabel(parent, name, caption);
        labels_.insert(name, x);
        return x;
    };

    // The fields stand on a page that scrolls when the display is too small for them; the buttons
    // stay in view below it. The page comes first, so the fields keep their tab order on it.
    page_ = makeNamed<QWidget>(this, "pnlpage");
    // The head row and the employee row have to stay the first two items of this layout, because
    // addNameAndVersion() finds them by the positions 0 and 1.
    auto* top = new QVBoxLayout(page_);
    auto* head = new QHBoxLayout;
    head->addWidget(keptEdit(this, QStringLiteral("edtcompany"), true));
    head->addWidget(keptEdit(this, QStringLiteral("edtcompanyname"), true), 1);
    head->addWidget(keptLabel(this, QStringLiteral("lblcurrency"), QString()));
    head->addWidget(keptLabel(this, QStringLiteral("lblmarketrate"), QString()));
    head->addWidget(keptLabel(this, QStringLiteral("lblcrossrate"), QString()));
    head->addWidget(keptLabel(this, QStringLiteral("lblpaydate"), QString()));
    head->addWidget(keptLabel(this, QStringLiteral("lblwait"), QString()));
    top->addLayout(head);

    // Employee.
    auto* who = new QHBoxLayout;
    who->addWidget(new QLabel(QStringLiteral("Number"), this));
    QLineEdit* no = keptEdit(this, QStringLiteral("edtempno"));
    no->setMaxLength(5);
    who->addWidget(no);
    who->addWidget(keptLabel(this, QStringLiteral("lbloldnumber"), QStringLiteral("Old Number")));
    who->addWidget(keptEdit(this, QStringLiteral("edtoldnumber"), true));
    who->addWidget(keptEdit(this, QStringLiteral("edtfirst"), true));
    who->addWidget(keptEdit(this, QStringLiteral("dbgname"), true), 1);
    who->addWidget(keptLabel(this, QStringLiteral("lblcheck"), QStringLiteral("Final Pay Date for Employee")));
    who->addWidget(keptLabel(this, QStringLiteral("lbljob"), QString()));
    dblpname = placed(who, makeCombo(this, "dblpname", {}));
    cmbsort = placed(who, makeCombo(this, "cmbsort", {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")}));
    who->addWidget(keptLabel(this, QStringLiteral("lblgridright"), QStringLiteral("Name Grid on Right")));
    cmbgridright = placed(who, makeCombo(this, "cmbgridright", {kNo, kYes}));
    top->addLayout(who);

    auto* body = new QHBoxLayout;
    auto* form = new QGridLayout;
    int r = 0;
    // Puts a caption and its box side by side in the current grid row r, which it reads by
    // reference; the caller moves r on when a row is full.
    auto pair = [&](const QString& lname, const QString& caption, const QString& ename, int col, bool ro = false) {
        form->addWidget(keptLabel(this, lname, caption), r, col);
        QLineEdit* x = keptEdit(this, ename, ro);
        form->addWidget(x, r, col + 1);
        return x;
    };
    // Placement and dates.
    pair(QStringLiteral("lblppt"), QStringLiteral("Pay Point"), QStringLiteral("edtppt"), 0, true);
    form->addWidget(keptEdit(this, QStringLiteral("edtpdesc"), true), r, 2);
    pair(QStringLiteral("lblcost"), QStringLiteral("Cost Centre"), QStringLiteral("edtcost"), 3, true);
    form->addWidget(keptEdit(this, QStringLiteral("edtcdesc"), true), r++, 5);
    pair(QStringLiteral("lblgrade"), QStringLiteral("Grade"), QStringLiteral("edtgrade"), 0, true);
    // The in-house, absent and category widgets share rows with the pairs around them, so r is
    // raised only after the last widget of a row has been placed.
    form->addWidget(keptLabel(this, QStringLiteral("lblinhouse"), QStringLiteral("Grade Rate")), r, 5);
    cmbinhouse =
        makeCombo(this, "cmbinhouse", {QStringLiteral("In-House"), QStringLiteral("Agriculture"), QStringLiteral("Horticulture")});
    form->addWidget(cmbinhouse, r, 6);
    form->addWidget(keptLabel(this, QStringLiteral("lblabsent"), QStringLiteral("Absent")), r, 3);
    cmbabsent = makeCombo(this, "cmbabsent", {kNo, kYes});
    form->addWidget(cmbabsent, r++, 4);
    form->addWidget(keptLabel(this, QStringLiteral("lblcategory"), QStringLiteral("No Category")), r, 5);
    form->addWidget(keptLabel(this, QStringLiteral("lblcatname"), QString()), r, 6);
    pair(QStringLiteral("lblcat"), QStringLiteral("Days Absent"), QStringLiteral("edtdaysoff"), 7);
    ++r;
    form->addWidget(keptLabel(this, QStringLiteral("lblbirth"), QStringLiteral("Date of Birth")), r, 0);
    dtpbirth = makePicker(this, "dtpbirth");
    form->addWidget(dtpbirth, r, 1);
    pair(QStringLiteral("lblage"), QStringLiteral("Age"), QStringLiteral("edtage"), 2, true);
    form->addWidget(keptLabel(this, QStringLiteral("lblstart"), QStringLiteral("Start Date")), r, 4);
    dtpstart = makePicker(this, "dtpstart");
    form->addWidget(dtpstart, r, 5);
    pair(QStringLiteral("lblworked"), QStringLiteral("Years Worked"), QStringLiteral("edtworked"), 6, true);
    ++r;
    // Basic pay.
    pair(QStringLiteral("lblsalary"), QStringLiteral("Salary"), QStringLiteral("edtsalary"), 0);
    pair(QStringLiteral("lblrate"), QStringLiteral("Daily Rate"), QStringLiteral("edtrate"), 2);
    pair(QStringLiteral("lbldays"), QStringLiteral("Days"), QStringLiteral("edtdays"), 4);
    pair(QStringLiteral("lbllast"), QStringLiteral("Previous Salary"), QStringLiteral("edtlast"), 6, true);
    ++r;
    pair(QStringLiteral("lblstime"), QStringLiteral("Short Time (Days)"), QStringLiteral("edtstime"), 0);
    pair(QStringLiteral("lblnettime"), QStringLiteral("Net Days"), QStringLiteral("edtnettime"), 2, true);
    pair(QStringLiteral("lblshorttime"), QStringLiteral("Short Time"), QStringLiteral("edtshorttime"), 4, true);
    pair(QStringLiteral("lblnetsal"), QStringLiteral("Net Salary"), QStringLiteral("edtnetsal"), 6, true);
    ++r;
    pair(QStringLiteral("lblusdsal"), QStringLiteral("US$ Rate"), QStringLiteral("edtusdsal"), 0);
    pair(QStringLiteral("lblnstrate"), QStringLiteral("US$ Rate/Day"), QStringLiteral("edtnstrate"), 2);
    pair(QStringLiteral("lblnstsal"), QStringLiteral("US$ Portion"), QStringLiteral("edtnstsal"), 4);
    pair(QStringLiteral("lblbaserate"), QStringLiteral("US$ Base"), QStringLiteral("edtbaserate"), 6);
    // Where the US$ salary boxes are not offered in a company paying both currencies, the reason.
    form->addWidget(keptLabel(this, QStringLiteral("lblnousdsal"), QString()), r, 0, 1, 4);
    ++r;
    pair(QStringLiteral("lblequiv"), QStringLiteral("US$ Equivalent"), QStringLiteral("edtequiv"), 0, true);
    pair(QStringLiteral("lblnststamt"), QStringLiteral("US$ Short Time"), QStringLiteral("edtnststamt"), 2, true);
    pair(QStringLiteral("lblnetnst"), QStringLiteral("US$ Net"), QStringLiteral("edtnetnst"), 4, true);
    pair(QStringLiteral("lblnormaldays"), QStringLiteral("Std Days for Leave"), QStringLiteral("edtnormaldays"), 6);
    ++r;
    pair(QStringLiteral("lblarrears"), QStringLiteral("Arrears"), QStringLiteral("edtarrears"), 0, true);
    pair(QStringLiteral("lblpdnow"), QStringLiteral("Paid this Month"), QStringLiteral("edtpdnow"), 2);
    ++r;
    pair(QStringLiteral("lblnetreqd"), QStringLiteral("Net Reqd"), QStringLiteral("edtnetreqd"), 0);
    pair(QStringLiteral("lblusnetreqd"), QStringLiteral("US$ Net Reqd"), QStringLiteral("edtusdnetreqd"), 2);
    pair(QStringLiteral("lblbasicreqd"), QStringLiteral("Recommended"), QStringLiteral("edtbasicreqd"), 4, true);
    pair(QStringLiteral("lblusdbasicreqd"), QStringLiteral("Recommended US$"), QStringLiteral("edtusdbasicreqd"), 6, true);
    form->addWidget(keptLabel(this, QStringLiteral("lblnumtries"), QString()), r++, 8);
    pair(QStringLiteral("lblsuperpass"), QStringLiteral("Supervisor Password"), QStringLiteral("edtsuperpass"), 0);
    e(QStringLiteral("edtsuperpass"))->setEchoMode(QLineEdit::Password);
    ++r;
    // Contributions.
    const std::tuple<const char*, const char*, const char*, const char*> contrib[] = {
        {"lblpensione", "Pension", "edtpensione", "edtpensionc"},
        {"lblpenue", "US$ Pension", "edtpenue", "edtpenuc"},
        {"lblpen2e", "2nd Pension", "edtpen2e", "edtpen2c"},
        {"lblmedaide", "Med Aid", "Edtmedaide", "Edtmedaidc"},
        {"lblumedaide", "US$ Med Aid", "edtumedaide", "edtumedaidc"},
        {"lblnssa", "NSSA", "Edtnssae", "Edtnssac"},
        {"lblnssaue", "US$ NSSA", "edtnssaue", "edtnssauc"},
        {"lblnec", "NEC", "Edtnece", "Edtnecc"},
        {"lblusdnec", "US$ NEC", "edtusdnece", "edtusdnecc"},
        {"lblunion", "Union", "edtunion", "edtusdunion"},
        {"lblfune", "Funeral", "edtfune", "edtfunc"},
        {"lblroundall", "Rounding Allowance", "edtroundall", "edtroundbf"},
    };
    int cr = r;
    // The contributions and the figures beside them both start at grid row r, in columns 0 to 2
    // and 3 to 4. cr counts down the first block and is then set back to r for the second.
    for (const auto& [lname, caption, left, right] : contrib) {
        form->addWidget(keptLabel(this, QString::fromLatin1(lname), QString::fromLatin1(caption)), cr, 0);
        form->addWidget(keptEdit(this, QString::fromLatin1(left)), cr, 1);
        form->addWidget(keptEdit(this, QString::fromLatin1(right)), cr++, 2);
    }
    cr = r;
    auto side = [&](const char* lname, const char* caption, const char* ename, bool ro = false) {
        form->addWidget(keptLabel(this, QString::fromLatin1(lname), QString::fromLatin1(caption)), cr, 3);
        form->addWidget(keptEdit(this, QString::fromLatin1(ename), ro), cr++, 4);
    };
    side("lblmedaiddep", "Dep Med Aid", "edtmedaiddep");
    side("lblumedaiddep", "US$ Dep MedAid", "edtumedaiddep");
    side("lblsavings", "Savings", "edtsavings");
    side("lbllveallow", "Leave Allowance", "edtlveallow");
    side("lbllveperiods", "Leave Periods", "edtlveperiods");
    side("lbllvedue", "Leave Due", "edtlvedue", true);
    side("lblnegbfa", "Negative Pay B/F", "edtnegbf");
    side("lblloanamt", "Loan Dedn", "edtloanamt", true);
    side("lblloanbal", "Bal", "edtloanbal", true);
    side("lbllrate", "Leave Rate/Day", "edtlrate", true);
    side("lbllvetaken", "Leave Taken", "edtlvetaken");
    side("lbllvevalue", "Leave Value", "edtlvevalue", true);
    form->addWidget(keptLabel(this, QStringLiteral("lblwa"), QString()), cr++, 4);
    btnshowleave = makeButton(this, "btnshowleave", QStringLiteral("Show Lea&ve"), {.enterMayPress = true});
    form->addWidget(btnshowleave, cr++, 4);
    // The next free row lies below the longer of the two blocks: 12 contribution rows against 12
    // side figures, the working-days note and the leave button, 14 in all, so r goes up by 14.
    r = std::max(r + int(std::size(contrib)), cr);
    // WageLeave places its own boxes in this form starting at row r, and three rows are left for
    // it. It must exist before the first employee is loaded, since loadMoney() and recompute()
    // call it.
    leave_ = new WageLeave(*this, form, r);
    r += 3;
    body->addLayout(form, 3);

    // The employee list, on the right or in the middle.
    auto* list = new QVBoxLayout;
    dbgidmaster = makeGrid(this, "dbgidmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"),
                                                 QStringLiteral("First"), QStringLiteral("Surname"), QStringLiteral("ID Number")});
    list->addWidget(dbgidmaster, 1);
    // The navigator moves only after unsaved changes are settled, and an employee is loaded only
    // when the step reports that it moved.
    DBNav1 = makeEmployeeNavigator(this, QStringLiteral("DBNav1"), [this](const QString& which) {
        if (oneEmployee_ || !savecheck())
            return;
        if (stepEmployeeNavigator(which, employeeShown_ ? shownNumber_ : QString()))
            selectEmployee();
    });
    list->addWidget(DBNav1);
    dbgppt = makeGrid(this, "dbgppt", {QStringLiteral("Pay Point"), QStringLiteral("Description")});
    dbgcost = makeGrid(this, "dbgcost", {QStringLiteral("Cost"), QStringLiteral("Description")});
    dbggrade = makeGrid(this, "dbggrade", {QStringLiteral("Grade"), QStringLiteral("Description")});
    dbgallow = makeGrid(this, "dbgallow", {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Reg"), QStringLiteral("US")});
    dbgdedn = makeGrid(this, "dbgdedn", {QStringLiteral("Code"), QStringLiteral("Description")});
    // The five pick lists share the place under the employee list and start hidden. eventFilter()
    // shows the one that belongs to the box being entered and hides the others.
    for (QTableWidget* g : {dbgppt, dbgcost, dbggrade, dbgallow, dbgdedn}) {
        list->addWidget(g, 1);
        g->hide();
    }
    body->addLayout(list, 2);
    top->addLayout(body, 1);

    auto* linesHolder = makeNamed<QWidget>(this, "pnllines");
    buildLines(linesHolder);
    top->addWidget(linesHolder);

    // Summary.
    summaryPanel = makeNamed<QWidget>(this, "pnlsummary");
    auto* sum = new QGridLayout(summaryPanel);
    sum->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, const char*> summary[] = {
        {"basic", "Net Basic"},   {"totearn", "Allowances"}, {"gross", "Gross"},     {"ben", "Benefits"},
        {"xdedns", "Std Dedns"},  {"totdedn", "Sund Dedns"}, {"nstgross", "US$ Gross"}, {"negall", "Neg Pay"},
        {"netpay", "Net Pay"},    {"paye", "Curr PAYE"},     {"takehome", "Net After Tax"}, {"nstnet", "US$ Net"},
        {"nstpaye", "US$ PAYE"},
    };
    int sc = 0;
    // The boxes and captions are named from one key, such as edtnetpay and lblnetpay, which is how
    // showNetPanel() can show or hide them in pairs.
    for (const auto& [key, caption] : summary) {
        sum->addWidget(keptLabel(summaryPanel, QStringLiteral("lbl") + QString::fromLatin1(key), QString::fromLatin1(caption)), 0, sc);
        sum->addWidget(keptEdit(summaryPanel, QStringLiteral("edt") + QString::fromLatin1(key), true), 1, sc++);
    }
    top->addWidget(summaryPanel);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"), {.enterMayPress = true});
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next (F3)"), {.enterMayPress = true});
    btnupdate2 = makeButton(this, "btnupdate2", QStringLiteral("Save (F9)"), {.enterMayPress = true});
    imgupdate = makeNamed<QToolButton>(this, "imgupdate");
    btnsummary = makeButton(this, "btnsummary", QStringLiteral("Show Summary"), {.enterMayPress = true});
    btnpaye = makeButton(this, "btnpaye", QStringLiteral("Calculate &Net Pay"), {.enterMayPress = true});
    btncalcsalary = makeButton(this, "btncalcsalary", QStringLiteral("&Calculate Basic Salary"), {.enterMayPress = true});
    btnoptions = makeButton(this, "btnoptions", QStringLiteral("Show &Options"), {.enterMayPress = true});
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Screen"), {.enterMayPress = true});
    imgexit = makeNamed<QToolButton>(this, "imgexit");
    for (QWidget* w : std::initializer_list<QWidget*>{btnprior, btnnext, btnupdate2, imgupdate, btnsummary, btnpaye,
                                                      btncalcsalary, btnoptions, btnexit, imgexit})
        buttons->addWidget(w);
    optionsPanel = makeNamed<QWidget>(this, "pnloptions");
    auto* opts = new QHBoxLayout(optionsPanel);
    opts->setContentsMargins(0, 0, 0, 0);
    btnleave = makeButton(this, "btnleave", QStringLiteral("Enter Leave Taken"), {.enterMayPress = true});
    btnloan = makeButton(this, "btnloan", QStringLiteral("&Loans"), {.enterMayPress = true});
    btnmedexp = makeButton(this, "btnmedexp", QStringLiteral("Medical E&xpenses"), {.enterMayPress = true});
    btnmedical = makeButton(this, "btnmedical", QStringLiteral("Medical &Aid "), {.enterMayPress = true});
    btntrans = makeButton(this, "btntrans", QStringLiteral("Show &Transactions"), {.enterMayPress = true});
    btnshow = makeButton(this, "btnshow", QStringLiteral("Show Ph&oto"), {.enterMayPress = true});
    btnfinancial = makeButton(this, "btnfinancial", QStringLiteral("&Financial Details"), {.enterMayPress = true});
    btnpersonal = makeButton(this, "btnpersonal", QStringLiteral("&Personal Details"), {.enterMayPress = true});
    for (QPushButton* b : {btnleave, btnloan, btnmedexp, btnmedical, btntrans, btnshow, btnfinancial, btnpersonal}) {
        b->setParent(optionsPanel);
        opts->addWidget(b);
    }
    auto* screen = new QVBoxLayout(this);
    screen->addWidget(scrollingPage(page_), 1);
    screen->addLayout(buttons);
    screen->addWidget(optionsPanel);

    connect(btnupdate2, &QPushButton::clicked, this, [this] { btnupdate2Click(); });
    connect(imgupdate, &QToolButton::clicked, this, [this] {
        if (ctx().accesslevel != QLatin1String("E")) btnupdate2Click();
    });
    connect(btnexit, &QPushButton::clicked, this, [this] { btnexitClick(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { btnexitClick(); });
    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(btnsummary, &QPushButton::clicked, this, [this] { btnsummaryClick(); });
    connect(btnpaye, &QPushButton::clicked, this, [this] { btnpayeClick(); });
    connect(btncalcsalary, &QPushButton::clicked, this, [this] { btncalcsalaryClick(); });
    connect(btnoptions, &QPushButton::clicked, this, [this] { btnoptionsClick(); });
    connect(btnshowleave, &QPushButton::clicked, this, [this] { btnshowleaveClick(); });
    connect(btnleave, &QPushButton::clicked, this, [this] { btnleaveClick(); });
    connect(btnloan, &QPushButton::clicked, this, [this] { btnloanClick(); });
    connect(btnmedexp, &QPushButton::clicked, this, [this] { btnmedexpClick(); });
    connect(btnmedical, &QPushButton::clicked, this, [this] { btnmedicalClick(); });
    connect(btntrans, &QPushButton::clicked, this, [this] { btntransClick(); });
    connect(btnshow, &QPushButton::clicked, this, [this] { btnshowClick(); });
    connect(btnfinancial, &QPushButton::clicked, this, [this] { btnfinancialClick(); });
    connect(btnpersonal, &QPushButton::clicked, this, [this] { btnpersonalClick(); });
    connect(dbgidmaster, &QTableWidget::cellClicked, this, [this](int row, int) { dbgidmasterCellClick(row); });
    connect(dbgallow, &QTableWidget::cellClicked, this, [this](int row, int) { dbgallowCellClick(row); });
    connect(dbgdedn, &QTableWidget::cellClicked, this, [this](int row, int) { dbgdednCellClick(row); });
    for (QTableWidget* g : {dbgppt, dbgcost, dbggrade})
        connect(g, &QTableWidget::cellClicked, this, [this, g](int row, int) { pickerClick(g, row); });
    connect(dblpname, &QComboBox::activated, this, [this](int index) {
        if (loading_ || index < 0 || oneEmployee_)
            return;
        // The employee number travels as the entry's data, since names can repeat; the visible
        // text would not tell two people of one name apart.
        const QString number = dblpname->itemData(index).toString();
        if (number == shownNumber_ || !savecheck())
            return;
        ctx().m1number = number;
        if (locateCurrent())
            selectEmployee();
    });
    connect(cmbsort, &QComboBox::currentTextChanged, this, [this] {
        if (loading_ || oneEmployee_)
            return;
        ComboBoxField sortBox(cmbsort);
        // The new order rebuilds the grid and the name box, which moves the shared table's
        // position. The employee on screen is then located again so that the table agrees with
        // what is shown; his boxes are not reloaded and unsaved typing stays.
        LookupComboField look(dblpname);
        n232chgorder(sortBox, &look);
        fillEmployees();
        if (employeeShown_) {
            ctx().m1number = shownNumber_;
            locateCurrent();
        }
    });
    // The Yes/No boxes: entry, change and double-click through the shared handlers.
    ComboHandlers absent;
    absent.enter = n09entercmb;
    absent.exit = n22cmbbackchg;
    absent.change = n02chgno;
    absent.dblclick = n04dblyes;
    absent.after = [this] { markChanged(); };
    absent.active = [this] { return !loading_; };
    wireCombo(cmbabsent, absent);
    connect(cmbinhouse, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (loading_ || !employeeShown_)
            return;
        // The rate kind is kept as one letter, I, H or A, and anything that is neither of the
        // first two texts becomes A. The totals are worked out again because the kind takes part
        // in valuing the lines.
        emp_->inhouse = text == QLatin1String("In-House") ? QStringLiteral("I") : text == QLatin1String("Horticulture") ? QStringLiteral("H") : QStringLiteral("A");
        markChanged();
        recompute();
    });
    ComboHandlers gridright;
    gridright.enter = n09entercmb;
    gridright.exit = n22cmbbackchg;
    gridright.change = n02chgno;
    gridright.dblclick = n04dblyes;
    gridright.after = [this] { gridrightChange(); };
    gridright.active = [this] { return !loading_; };
    wireCombo(cmbgridright, gridright);
    for (QDateEdit* picker : {dtpbirth, dtpstart})
        connect(picker, &QDateEdit::dateChanged, this, [this, picker] {
            if (loading_)
                return;
            markChanged();
            int yrs = 0;
            // The age or the years worked follow the picker at once, but the two dates themselves
            // reach the database only through writeEmployee(), which compares the pickers with the
            // texts that were loaded.
            const QString text = pickerText(picker);
            d20age(text, yrs);
            put(e(picker == dtpbirth ? QStringLiteral("edtage") : QStringLiteral("edtworked")), QString::number(yrs));
        });
    // Called when all the boxes and connections of the screen exist.
    leave_->finishScreen();
    // A click in the number box first settles unsaved changes and then empties it for a new
    // number. put() also makes the empty text the text of entry, so leaving the box without typing
    // is seen as no number.
    onEmployeeNumberClick(e(QStringLiteral("edtempno")), [this] {
        if (oneEmployee_ || loading_ || !savecheck())
            return;
        put(e(QStringLiteral("edtempno")), QString());
    });
}

void Tqvwage::buildLines(QWidget* parent)
{
    auto* grid = new QGridLayout(parent);
    grid->setContentsMargins(0, 0, 0, 0);
    // The same treatment as the named boxes of buildScreen(), but with the lines' own holder as
    // parent, so the line boxes can be found through e() by number.
    auto add = [this, parent](const QString& name, bool readOnly) {
        QLineEdit* x = makeEdit(parent, name, readOnly);
        x->installEventFilter(this);
        edits_.insert(name, x);
        wireBox(x);
        return x;
    };
    const QStringList heads{QStringLiteral("Code"), QStringLiteral("Allowances"), QStringLiteral("Quantity"),
                            QStringLiteral("Rate"), QStringLiteral("Amount")};
    for (int c = 0; c < heads.size(); ++c) {
        grid->addWidget(new QLabel(heads[c], parent), 0, c);
        grid->addWidget(new QLabel(heads[c], parent), 0, 5 + c);
    }
    grid->addWidget(new QLabel(QStringLiteral("Sundry Deductions"), parent), 0, 11, 1, 3);
    for (int n = 1; n <= 20; ++n) {
        const int row = 1 + (n - 1) % 10;
        const int col = n <= 10 ? 0 : 5;
        grid->addWidget(add(QStringLiteral("edtcd%1").arg(n), false), row, col);
        grid->addWidget(add(QStringLiteral("edtad%1").arg(n), true), row, col + 1);
        grid->addWidget(add(QStringLiteral("edtq%1").arg(n), false), row, col + 2);
        grid->addWidget(add(QStringLiteral("edtrate%1").arg(n), true), row, col + 3);
        grid->addWidget(add(QStringLiteral("edtamt%1").arg(n), false), row, col + 4);
    }
    // The deduction lines number ten in both layouts and need no wrapping: line n stands in grid
    // row n.
    for (int n = 1; n <= 10; ++n) {
        grid->addWidget(add(QStringLiteral("edtded%1").arg(n), false), n, 11);
        grid->addWidget(add(QStringLiteral("edtdd%1").arg(n), true), n, 12);
        grid->addWidget(add(QStringLiteral("edtdamt%1").arg(n), false), n, 13);
    }
}

// ---- keys and focus -----------------------------------------------------------------------------

bool Tqvwage::eventFilter(QObject* watched, QEvent* ev)
{
    // The filter is concerned with line edits alone; events of other watched widgets go straight
    // to the base class.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, ev);
    const QString name = box->objectName();
    if (ev->type() == QEvent::FocusIn) {
        // The text of entry and the focus colour: the box's wiring (wireBox) has set them.
        const bool waged = ctx().c2sw == QLatin1String("W");
        // Salary and rate determine each other through the days, so one of them is typed and the
        // other follows. In a wage company (c2sw is W) focus on the salary is passed on to the
        // rate, and elsewhere the other way round.
        if (name == QLatin1String("edtsalary") && waged) {
            e(QStringLiteral("edtrate"))->setFocus();
            return false;
        }
        if (name == QLatin1String("edtrate") && !waged) {
            e(QStringLiteral("edtsalary"))->setFocus();
            return false;
        }
        if (name.startsWith(QLatin1String("edtcd"))) {
            // The line number is the tail of the box's name, edtcd12 giving 12. It is remembered
            // because a click in the allowance list carries no line of its own:
            // dbgallowCellClick() puts the code into this line.
            currentLine_ = name.mid(5).toInt();
            lineside_ = QLatin1Char('L');
            dbgdedn->hide();
            dbgallow->show();
        } else if (name.startsWith(QLatin1String("edtded"))) {
            // Remembered for dbgdednCellClick() in the same way as the allowance line; lineside_
            // tells F12 which side it is leaving.
            currentDedn_ = name.mid(6).toInt();
            lineside_ = QLatin1Char('R');
            dbgallow->hide();
            dbgdedn->show();
        } else if (name == QLatin1String("edtppt") || name == QLatin1String("edtcost") || name == QLatin1String("edtgrade")) {
            dbgallow->hide();
            dbgdedn->hide();
            dbgppt->setVisible(name == QLatin1String("edtppt"));
            dbgcost->setVisible(name == QLatin1String("edtcost"));
            dbggrade->setVisible(name == QLatin1String("edtgrade"));
        }
    } else if (ev->type() == QEvent::KeyPress && !box->isReadOnly()) {
        // The supervisor password and the employee number take any key; the code, deduction,
        // period, days and required-pay boxes digits; the other boxes digits, sign and point.
        const bool free = name == QLatin1String("edtsuperpass") || name == QLatin1String("edtempno");
        const bool digitsOnly = name.startsWith(QLatin1String("edtcd")) || name.startsWith(QLatin1String("edtded"))
                                || name == QLatin1String("edtlveperiods") || name == QLatin1String("edtdaysoff")
                                || name == QLatin1String("edtnetreqd") || name == QLatin1String("edtusdnetreqd")
                                || name == QLatin1String("edtbasicreqd") || name == QLatin1String("edtusdbasicreqd");
        // Returning true swallows the key before the box sees it. Read-only boxes are not
        // filtered, as they take no typing anyway.
        if (!free && refuseNumberKey(static_cast<QKeyEvent*>(ev), digitsOnly ? NumericSet::Digits : NumericSet::Signed))
            return true;
    }
    return QDialog::eventFilter(watched, ev);
}

// A box wired to the shared handlers: entering it keeps its text of entry and gives it the focus
// colour (a read-only box only keeps the text); leaving it runs the screen's exit (leaveBox), once
// for each leave.
void Tqvwage::wireBox(QLineEdit* box)
{
    EditHandlers h;
    // The handler captures the box and not the screen, so it touches nothing of the screen's
    // members.
    h.enter = [box](TextField& f) {
        if (box->isReadOnly())
            ctx().entrytext = f.text();
        else
            n08enteredit(f);
    };
    h.exit = [this, box](TextField&) { leaveBox(box); };
    // The flag is captured by value as a shared pointer, so it can still be read when the boxes
    // lose their focus after the screen's own members have been destroyed.
    h.active = [alive = alive_] { return *alive; };
    wireEdit(box, std::move(h));
}

// A text the screen shows: it is the box's text of entry until the operator changes it.
void Tqvwage::put(QLineEdit* box, const QString& text)
{
    box->setText(text);
    keepEntryText(box, text);
}

void Tqvwage::showAmount(QLineEdit* box, long double value, const QString& mask)
{
    // An empty mask stands for the ordinary amount mask.
    put(box, fmt(value, mask.isEmpty() ? kAmt : mask));
}

// An amount box read: with 2 decimals through the shared amount handler n40chgamt (4 decimals:
// n41chgamt4), which reports a bad amount, marks a text that differs from the box's text of entry
// and shows it formatted; a quantity (3 decimals) through the amount formatter alone. The box keeps
// its own normal colour (US$ boxes theirs). False for a bad amount, which the caller refuses.
bool Tqvwage::readAmount(QLineEdit* box, int decimals, long double& value)
{
    const QString text = box->text();
    if (decimals == 2 || decimals == 4) {
        // The shared handlers compare with ctx().entrytext, one value for all boxes, so this box's
        // own text of entry has to be put there first. Otherwise the comparison would be made with
        // whatever box set it last.
        ctx().entrytext = entryTextOf(box);
        LineEditField f(box);
        if (decimals == 2)
            n40chgamt(f);
        else
            n41chgamt4(f);
        // The handlers may paint the box, so its normal colour is restored before the verdict in
        // validamount is looked at, for good and bad amounts alike.
        normalColour(box);
        if (ctx().validamount != kY)
            return false;
        // Read from the text taken before the handler ran, because the handler rewrites the box
        // with the formatted amount.
        value = readAmountText(text, decimals, true).value;
        return true;
    }
    // Any other number of decimals, such as the 3 of a quantity, goes through the formatter, which
    // leaves the box, its colour and the change mark as they are. value is written only on
    // success, so a caller keeps its old figure after a bad one.
    QString after, good;
    long double v = 0;
    c01formatamt(text, after, v, good, decimals);
    if (good != kY)
        return false;
    value = v;
    return true;
}

// The salary and the rates (local and US$) stand only once the supervisor password has been given:
// read through the shared amount handler, they leave the change marks as they were (the accepted
// value marks them).
bool Tqvwage::readLockedAmount(QLineEdit* box, int decimals, long double& value)
{
    Context& c = ctx();
    // Both marks are copied before the read and put back after it, because typing a figure that
    // the supervisor may still reject must not make the employee look changed or in need of a new
    // pay run.
    const QString changed = c.changed, regenflag = c.regenflag;
    const bool good = readAmount(box, decimals, value);
    c.changed = changed;
    c.regenflag = regenflag;
    return good;
}

void Tqvwage::markChanged() { ctx().changed = kY; }

// ---- activation -----------------------------------------------------------------------------------

void Tqvwage::showEvent(QShowEvent* ev)
{
    QDialog::showEvent(ev);
    // Activation loads everything and picks the starting employee, so it runs on the first show
    // alone; showing the dialog again keeps the employee and what was typed.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvwage::FormActivate()
{
    Context& c = ctx();
    a003startup();
    // Taken over into a member now, because ctx().calledfrom is changed later by this screen's own
    // steps, pay runs and sub-screens, while the mode of the screen stays what it was at opening.
    oneEmployee_ = c.calledfrom == QLatin1String("T");
    lineside_ = QLatin1Char('L');
    c.viewperiod = c.c2period;
    e(QStringLiteral("edtcompany"))->setText(c.c2comp);
    e(QStringLiteral("edtcompanyname"))->setText(c.c2name);
    l(QStringLiteral("lblpaydate"))->setText(QStringLiteral("Pay Date ") + c.c2paydate);
    l(QStringLiteral("lblversion"))->setText(QStringLiteral("Quorin ") + c.versioncaption);
    l(QStringLiteral("lblwait"))->hide();
    // The first caption label shows one of three things: the auction rate for sector Min, the
    // market rate when the company works with it outside the agricultural sectors, or nothing.
    if (c.p7sector == QLatin1String("Min")) {
        l(QStringLiteral("lblmarketrate"))->setText(QStringLiteral("Auction Rate: ") + fmt(c.q1auctionrate, QStringLiteral("###,##0.####")));
    } else if ((c.q1flag60 == kY || (c.p7flag122 == QLatin1String("E") && c.q1flag25 == kY)) && c.q1flag1 == kN
               && c.p7sector != QLatin1String("Agr") && c.p7sector != QLatin1String("Hor")) {
        l(QStringLiteral("lblmarketrate"))->setText(QStringLiteral("Market Rate: ") + fmt(c.q1greyrate, QStringLiteral("###,##0.####")));
    } else {
        l(QStringLiteral("lblmarketrate"))->clear();
    }

    try {
        a54currentcurrency();
    } catch (const DbError& err) {
        dialogs().message(err.message());
    }
    l(QStringLiteral("lblcurrency"))->setText(c.currcaption);
    const bool cross = c.p7flag122 == QLatin1String("A") || c.p7flag122 == QLatin1String("E") || c.p7flag122 == QLatin1String("C")
                       || agricultural(c.p7sector) || (c.p7flag122 == kN && c.greyratepay);
    l(QStringLiteral("lblcrossrate"))->setText(QStringLiteral("Interbank ") + fmt(c.c3crossrate, QStringLiteral("###,##0.####")));
    l(QStringLiteral("lblcrossrate"))->setVisible(cross);

    // Colours every box once the context holds the company's colours; at the time the boxes were
    // built this had not been done.
    for (QLineEdit* box : edits_)
        normalColour(box);
    // The number of allowance lines governs much of this screen: 20 when p7flag52 is Y, otherwise
    // 10. Every loop over shown lines stops at linecount_.
    linecount_ = c.p7flag52 == kY ? 20 : 10;
    for (int n = 11; n <= 20; ++n)
        for (const char* p : {"edtcd", "edtad", "edtq", "edtrate", "edtamt"})
            e(QString::fromLatin1(p) + QString::number(n))->setVisible(linecount_ == 20);
    l(QStringLiteral("lblstime"))->setText(c.c2stimehd == QLatin1String("D") ? QStringLiteral("Short Time (Days)")
                                                                                 : QStringLiteral("Short Time (Hrs)"));
    l(QStringLiteral("lblrate"))->setText(c.c2timehd == QLatin1String("H") ? QStringLiteral("Rate/Hr") : QStringLiteral("Daily Rate"));
    l(QStringLiteral("lblnettime"))->setText(c.c2timehd == QLatin1String("H")   ? QStringLiteral("Net Hours")
                                             : c.c2timehd == QLatin1String("S") ? QStringLiteral("Net Shifts")
                                                                                : QStringLiteral("Net Days"));
    const bool waged = c.c2sw == QLatin1String("W");
    // A first setting from the company alone; basicBoxesByMode() decides again for each employee,
    // when his minimum-wage switch is known.
    e(QStringLiteral("edtrate"))->setReadOnly(!waged);
    e(QStringLiteral("edtsalary"))->setReadOnly(waged);
    // Contribution boxes are typed only where the company does not work them out.
    for (const char* n : {"edtpensione", "edtpensionc", "edtpen2e", "edtpen2c", "edtpenue", "edtpenuc"})
        e(QString::fromLatin1(n))->setReadOnly(c.c2autopension != kN);
    for (const char* n : {"edtunion", "edtusdunion"})
        e(QString::fromLatin1(n))->setReadOnly(c.c2f7 == kY);
    for (const char* n : {"edtfune", "edtfunc"})
        e(QString::fromLatin1(n))->setReadOnly(c.p7autofun != kN);
    for (const char* n : {"Edtnece", "Edtnecc", "edtusdnece", "edtusdnecc"})
        e(QString::fromLatin1(n))->setReadOnly(c.c2autonec != kN);

    // With p7flag81 at Y the leave allowance cannot be typed.
    e(QStringLiteral("edtlveallow"))->setReadOnly(c.p7flag81 == kY);
    const bool arrears = c.p7flag114 == kY;
    showEdtLbl({"arrears", "pdnow"}, arrears);
    const bool categories = c.p7flag119 != kN;
    for (const char* n : {"lblcat", "lblcategory", "lblcatname"})
        l(QString::fromLatin1(n))->setVisible(categories);
    e(QStringLiteral("edtdaysoff"))->setVisible(categories);
    l(QStringLiteral("lblsavings"))->setVisible(c.p7flag11 == kY);
    e(QStringLiteral("edtsavings"))->setVisible(c.p7flag11 == kY);
    for (const char* n : {"lblsuperpass", "edtsuperpass"})
        (QString::fromLatin1(n).startsWith(QLatin1String("lbl")) ? static_cast<QWidget*>(l(QString::fromLatin1(n)))
                                                                  : e(QString::fromLatin1(n)))->hide();
    // Without a supervisor password set for the company there is nothing to ask and the salary
    // boxes are open from the start. The flag is not lowered again while the screen lives, so one
    // correct password serves for all later changes.
    salaryUnlocked_ = c.c2superpass.isEmpty();
    showLeave_ = c.p7flag108 == kY;
    optionsClosed_ = c.p7flag75 == kY;
    gridRight_ = c.p7flag52 == kY || c.p7flag73 == kY;
    // Guards the next line: without it setting the combo box would run gridrightChange(), which
    // writes the choice to qvparam although the operator has chosen nothing.
    loading_ = true;
    cmbgridright->setCurrentText(gridRight_ ? kYes : kNo);
    loading_ = false;
    // The choice of side exists only in the ten-line layout; with twenty lines gridrightChange()
    // takes the right side whatever the box says.
    cmbgridright->setVisible(linecount_ == 10);
    l(QStringLiteral("lblgridright"))->setVisible(linecount_ == 10);
    // The company's mark for generated pay as it stood on opening. showNetPanel() and pdnowExit()
    // go by this copy, so a save that lowers p7flag87 does not change how the panel behaves until
    // the screen is opened again.
    generatedRead_ = c.p7flag87;

    // The automatic allowances of the company.
    autoOn_ = false;
    // Cleared first, so a company without a parameter row ends with no automatic codes; a code of
    // 0 is skipped wherever these arrays are used.
    autocodes_.fill(0);
    autoamounts_.fill(0);
    QSqlQuery param = db().exec(QStringLiteral("select p7flag4, p7acode1, p7acode2, p7acode3, p7acode4, p7allamt1, p7allamt2, "
                                               "p7allamt3, p7allamt4 from qvparam where p7comp = ?"),
                                {c.c2comp});
    if (param.next()) {
        autoOn_ = txt(param.value(0)) == kY;
        for (int i = 0; i < 4; ++i) {
            autocodes_[size_t(i)] = param.value(i + 1).toInt();
            autoamounts_[size_t(i)] = num(param.value(i + 5));
        }
    }
    // Both fills come before the first employee: his line descriptions and currencies are looked
    // up in the code maps, and his pay point and cost centre descriptions in the pick lists.
    loadCodes();
    fillPickers();
    // The NSSA rates and ceiling of the pay date, and the code tables the NSSA rule reads.
    try {
        a126nssapcent();
        a300maxnssa();
        // The pay-point list, and with it whether a pay point pays only a share of a split US$
        // salary in US$ (the currency switches of each employee shown then take his pay point's
        // share). Read only: the screen repairs no pay point.
        e09startppt(PptLoad::ReadOnly);
        f50readallow();
        f61storededn();
        wagelines::openingTables();
    } catch (const DbError& err) {
        dialogs().message(err.message());
    }
    // btnsummaryClick() toggles, so the flag is set to the opposite of what is wanted and the call
    // then leaves the summary shown. runPay() uses the same pair of lines.
    summaryShown_ = false;
    btnsummaryClick();
    gridside();

    c.changed = kN;
    if (oneEmployee_) {
        for (QWidget* w : std::initializer_list<QWidget*>{btnnext, btnprior, dbgidmaster, DBNav1, dblpname, cmbsort})
            w->hide();
        e(QStringLiteral("edtempno"))->setReadOnly(true);
        // A separately saved employee number takes precedence over the current one when this
        // screen was opened for one employee.
        c.m1number = c.savedemp.isEmpty() ? c.m1number : c.savedemp;
        if (locateCurrent())
            selectEmployee();
        else
            clearEmployee();
        return;
    }
    loading_ = true;
    {
        // The sort box is filled under loading_, since its change handler would otherwise rebuild
        // the employee list in the middle of the start.
        ComboBoxField sortBox(cmbsort);
        LookupComboField look(dblpname);
        n225startmsort(sortBox, nullptr, &look);
    }
    loading_ = false;
    // The ID-number column only when the company wants it in the list.
    dbgidmaster->setColumnHidden(4, c.q1flag21 == kY);
    // The staff scope and the start mark are set before g11startmaster() opens the employee table,
    // and the lists are filled from that table afterwards.
    c.staffscope = QStringLiteral("C");
    c.screenstart = kY;
    g11startmaster();
    fillEmployees();
    if (dbgidmaster->rowCount() == 0) {
        clearEmployee();
        dialogs().message(kWageNoEmployees);
    } else if (c.c2showfirst != kN) {
        // The employee remembered from another screen is kept if he can be found in the table;
        // otherwise the first row of the list is taken. The number is read from the row's data,
        // not from its text.
        if (c.m1number.isEmpty() || !locateCurrent())
            c.m1number = dbgidmaster->item(0, 0)->data(Qt::UserRole).toString();
        if (locateCurrent())
            selectEmployee();
        else
            clearEmployee();
    } else {
        // With c2showfirst at N the screen opens empty and waits for a number.
        clearEmployee();
        e(QStringLiteral("edtempno"))->setFocus();
    }
    c.changed = kN;
}

// Rebuilds the maps and the two code lists from the database. Besides the opening, runPay() calls
// it after a run, before the employee is shown again, so descriptions, types and currencies are
// current when his lines are drawn.
void Tqvwage::loadCodes()
{
    const QString comp = ctx().c2comp;
    allowcodes_.clear();
    dedncodes_.clear();
    dbgallow->setRowCount(0);
    dbgdedn->setRowCount(0);
    QSqlQuery a = db().exec(QStringLiteral("select a1allow, a1desc, a1type, a1nstflag, a1bigrate, a1graderate, a1reg "
                                           "from qvallow where a1comp = ? order by a1allow"),
                            {comp});
    while (a.next()) {
        AllowCode code{txt(a.value(1)), txt(a.value(2)), txt(a.value(3)), txt(a.value(5)), num(a.value(4))};
        // An allowance without a currency counts as local, N, from here on, so later tests compare
        // with one value. Deduction codes are not treated so: their readers have to expect an
        // empty currency, as showContributions() does for code 90.
        if (code.currency.isEmpty())
            code.currency = kN;
        allowcodes_.insert(a.value(0).toInt(), code);
        appendGridRow(dbgallow, {a.value(0).toString(), code.desc, txt(a.value(6)), code.currency});
    }
    QSqlQuery d = db().exec(QStringLiteral("select d1dedn, d1desc, d1type, d1nstflag from qvdedn where d1comp = ? order by d1dedn"),
                            {comp});
    while (d.next()) {
        DednCode code{txt(d.value(1)), txt(d.value(2)), txt(d.value(3))};
        dedncodes_.insert(d.value(0).toInt(), code);
        appendGridRow(dbgdedn, {d.value(0).toString(), code.desc});
    }
}

void Tqvwage::fillPickers()
{
    const QString comp = ctx().c2comp;
    const std::tuple<QTableWidget*, const char*> sources[] = {
        {dbgppt, "select p1ppt, p1desc from qvppt where p1comp = ? order by p1ppt"},
        {dbgcost, "select c1cost, c1desc from qvcost where c1comp = ? order by c1cost"},
        {dbggrade, "select g1grade, g1desc from qvgrade where g1comp = ? order by g1grade"},
    };
    for (const auto& [grid, sql] : sources) {
        grid->setRowCount(0);
        // The try stands inside the loop, so a failure on one list leaves that one empty and the
        // other two are still filled.
        try {
            QSqlQuery q = db().exec(QString::fromLatin1(sql), {comp});
            while (q.next())
                appendGridRow(grid, {q.value(0).toString(), txt(q.value(1))});
        } catch (const DbError&) {
            // A company without the table offers no picks.
        }
    }
}

// Walks the shared employee table from first to last and builds the grid and the name box in one
// order, which lets showEmployee() select the same index in both. The walk leaves the table at its
// end, so the employee who was current is located again afterwards.
void Tqvwage::fillEmployees()
{
    Table& t = dm().qvmastertbl.ensureOpen();
    const QString keep = ctx().m1number;
    loading_ = true;
    dbgidmaster->setRowCount(0);
    dblpname->clear();
    for (t.first(); !t.eof(); t.next()) {
        if (t.field("m1comp").asString().compare(ctx().c2comp, Qt::CaseInsensitive) != 0)
            continue;
        const QString number = t.field("m1number").asString();
        appendGridRow(dbgidmaster, {t.field("m1ppt").asString(), number, t.field("m1first").asString(), t.field("m1name").asString(),
                             t.field("m1idno").asString()});
        // The number is stored with the row as well, so reading it back does not depend on how the
        // cell text looks.
        dbgidmaster->item(dbgidmaster->rowCount() - 1, 0)->setData(Qt::UserRole, number);
        dblpname->addItem(t.field("m1name").asString(), number);
    }
    loading_ = false;
    if (!keep.isEmpty())
        t.locate(QStringLiteral("m1comp;m1number"), {ctx().c2comp, keep}, Locate::CaseInsensitive);
}

// Places the shared table on ctx().m1number in the current company and says whether that worked.
// Callers set m1number first; false means the employee is not among the rows the table offers now.
bool Tqvwage::locateCurrent()
{
    const Context& c = ctx();
    return dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number},
                                                Locate::CaseInsensitive);
}

// Puts the screen into the state without an employee: empty values, empty lines and employeeShown_
// false, which makes leaveBox() ignore all boxes but the employee number. Only the two company
// boxes keep their text. loading_ keeps the exits quiet meanwhile.
void Tqvwage::clearEmployee()
{
    loading_ = true;
    employeeShown_ = false;
    shownNumber_.clear();
    *emp_ = Employee{};
    *money_ = Money{};
    lines_.fill({});
    dedns_.fill({});
    for (QLineEdit* x : edits_) {
        const QString n = x->objectName();
        if (n != QLatin1String("edtcompany") && n != QLatin1String("edtcompanyname"))
            put(x, QString());
    }
    loading_ = false;
}

// ---- loading an employee ---------------------------------------------------------------------

void Tqvwage::selectEmployee()
{
    Context& c = ctx();
    // The table's position decides whom to load: callers locate or step first, and the number is
    // taken from the row they ended on.
    c.m1number = dm().qvmastertbl.field("m1number").asString();
    // Multi-user: what other stations wrote is read first.
    if (!refreshEmployeeForOtherStations()) {
        clearEmployee();
        return;
    }
    // The take-home figures of the employee's history, worked out again.
    try {
        // A transaction of its own, finished before the employee is read. If it fails the message
        // is shown and the employee is still loaded, with the take-home figures he had.
        RunTransaction run;
        n440takehomepay();
        run.commit();
    } catch (const DbError& err) {
        dialogs().message(err.message());
    }
    // The table is positioned again because the steps above may have reread it; if the employee
    // cannot be found any more the screen is cleared.
    if (!locateCurrent()) {
        clearEmployee();
        return;
    }
    showEmployee();
}

// Loads everything about ctx().m1number and shows it: the master row, the money row, the allowance
// and deduction lines, then the derived figures. selectEmployee() comes here for a newly chosen
// employee, and saves, pay runs and sub-screens come here directly to show what is stored now. The
// table must already stand on the employee.
void Tqvwage::showEmployee()
{
    Context& c = ctx();
    e52masterfields();
    try {
        e162anynostra();
    } catch (const DbError& err) {
        dialogs().message(err.message());
    }
    // Held until nearly the end, so that setting boxes, pickers and combo boxes neither marks
    // changes nor starts a recomputation for each of them.
    loading_ = true;
    employeeShown_ = true;
    // Has to be worked out before shownNumber_ is replaced: the figures of a calculation stay
    // valid when the same employee is shown again, and are dropped for another one.
    calculated_ = calculated_ && shownNumber_ == c.m1number;
    shownNumber_ = c.m1number;
    Employee& m = *emp_;
    // Starts from empty values, so nothing of the employee shown before remains where the new row
    // has no figure.
    m = Employee{};
    QSqlQuery q = db().exec(
        QStringLiteral("select m1number, m1name, m1first, m1fullname, m1job, m1ppt, m1cost, m1grade, m1absent, m1minwage, "
                       "m1taxind, m1flag3, m1otherjob, m1paymedaid, m1penfl, m1unionfl, m1paynec, m1autopen, m1deductfun, "
                       "m1self, m1wife, m1medaid, m1mscheme, m1mkids, m1mnkids, m1deps, m1salary, m1rate, m1days, m1nstsal, "
                       "m1nstrate, m1nstpcent, m1baserate, m1baseinzim, m1stime, m1stamt, m1nettime, m1netsal, m1lrate, "
                       "m1normaldays, m1pdnow, m1netreqd, m1zwlnetreqd, m1usdnetreqd, m1basicreqd, m1zwlbasicreqd, "
                       "m1usdbasicreqd, m1numtries, m1auto1, m1auto2, m1housing, m1transport, m1oldnumber, m1cat, m1daysoff, m1arrears, "
                       "m1outstbal, m1inhouse from qvmaster where m1comp = ? and m1number = ?"),
        {c.c2comp, c.m1number});
    if (q.next()) {
        // The columns are read by position: i runs through the query in step with the pointer
        // arrays below, first 23 texts, then three counts, then 21 amounts. A column added to the
        // query needs its pointer at the same place, or all the later fields shift.
        int i = 0;
        QString* texts[] = {&m.number, &m.name, &m.first, &m.fullname, &m.job, &m.ppt, &m.cost, &m.grade, &m.absent,
                            &m.minwage, &m.taxind, &m.flag3, &m.otherjob, &m.paymedaid, &m.penfl, &m.unionfl, &m.paynec,
                            &m.autopen, &m.deductfun, &m.self, &m.wife, &m.medaid, &m.mscheme};
        for (QString* t : texts)
            *t = txt(q.value(i++));
        // Numbers and pay points keep their leading blanks (they are right-justified).
        auto rightTrimmed = [](QString t) {
            while (t.endsWith(QLatin1Char(' ')))
                t.chop(1);
            return t;
        };
        m.number = rightTrimmed(q.value(0).toString());
        // The placement keys in their stored form, as the pickers give them and the save writes them.
        m.ppt = boxKey(q.value(5).toString(), KeyKind::PayPoint);
        m.cost = boxKey(q.value(6).toString(), KeyKind::CostCentre);
        m.grade = boxKey(q.value(7).toString(), KeyKind::Grade);
        m.mkids = q.value(i++).toInt();
        m.mnkids = q.value(i++).toInt();
        m.deps = q.value(i++).toInt();
        long double* values[] = {&m.salary, &m.rate, &m.days, &m.nstsal, &m.nstrate, &m.nstpcent, &m.baserate,
                                 &m.baseinzim, &m.stime, &m.stamt, &m.nettime, &m.netsal, &m.lrate, &m.normaldays,
                                 &m.pdnow, &m.netreqd, &m.zwlnetreqd, &m.usdnetreqd, &m.basicreqd, &m.zwlbasicreqd,
                                 &m.usdbasicreqd};
        // Continues at column 26, m1salary, after the texts (0 to 22) and the three dependant
        // counts (23 to 25).
        for (long double* v : values)
            *v = num(q.value(i++));
        m.numtries = q.value(i++).toInt();
        for (QString& a : m.autos)
            a = txt(q.value(i++));
        m.oldnumber = txt(q.value(i++));
        m.cat = txt(q.value(i++));
        m.daysoff = q.value(i++).toInt();
        m.arrears = num(q.value(i++));
        m.outstbal = num(q.value(i++));
        m.inhouse = txt(q.value(i++));
    }
    // From here on each switch has one of its known values. An absent or funeral switch that is
    // not exactly Y becomes N, so later tests can compare with Y or N alone.
    if (m.minwage.isEmpty())
        m.minwage = kN;
    if (m.absent != kY)
        m.absent = kN;
    if (m.deductfun != kY)
        m.deductfun = kN;
    // The employee's switches as the company's settings allow them.
    if (c.c2automedaid == QLatin1String("Z"))
        m.paymedaid = kN;
    else if (m.paymedaid != kY && m.paymedaid != QLatin1String("A") && m.paymedaid != kN)
        m.paymedaid = c.c2automedaid == kY ? kY : kN;
    if (m.unionfl != kY || c.c2f7 == QLatin1String("Z"))
        m.unionfl = kN;
    // The NSSA switch lives in the shared context and not in the employee's values; a blank one
    // counts as Y.
    if (c.m1nssafl.trimmed().isEmpty())
        c.m1nssafl = kY;
    if (c.c2autopension == QLatin1String("Z"))
        m.penfl = kN;
    else if (m.penfl != kN)
        m.penfl = kY;
    // The pay point as stored. writeEmployee() compares with it to see whether the pay-master row
    // has to move too.
    loadedPpt_ = m.ppt;
    // Settled before the lines are loaded, because loadLines() leaves out stored lines of code 8
    // when cash in lieu is automatic for this pay point.
    autocill_ = wagelines::automaticCashInLieu(m.ppt);
    if (c.q1flag57 == kY)
        applyMinimumAndSplit(m.minwage == kY, true);
    else if (m.minwage == kY && !m.grade.trimmed().isEmpty())
        applyMinimumAndSplit(true, false);   // the grade's minimum wage
    QSqlQuery personal = db().exec(QStringLiteral("select p6etype from qvpersonal where p6comp = ? and p6number = ?"),
                                   {c.c2comp, c.m1number});
    // The employment type feeds showContributions(), where N makes him a consultant without NSSA;
    // without a personal row it is empty and he counts as ordinary.
    c.p6etype = personal.next() ? txt(personal.value(0)) : QString();

    put(e(QStringLiteral("edtempno")), m.number);
    put(e(QStringLiteral("edtfirst")), m.first);
    put(e(QStringLiteral("dbsurname")), m.name);
    // The old number shows when there is one and the company's p7flag54 asks for it.
    const bool oldShown = !m.oldnumber.isEmpty() && c.p7flag54 == kY;
    put(e(QStringLiteral("edtoldnumber")), m.oldnumber);
    e(QStringLiteral("edtoldnumber"))->setVisible(oldShown);
    l(QStringLiteral("lbloldnumber"))->setVisible(oldShown);
    put(e(QStringLiteral("dbgname")), m.first + QLatin1Char(' ') + m.name);
    // The name and the final-pay-date notice exclude each other: flag3 at Y shows the notice
    // instead of the joined name, while first name and surname keep boxes of their own.
    e(QStringLiteral("dbgname"))->setVisible(m.flag3 != kY);
    l(QStringLiteral("lblcheck"))->setVisible(m.flag3 == kY);
    l(QStringLiteral("lbljob"))->setVisible(!m.job.isEmpty());
    l(QStringLiteral("lbljob"))->setText(QStringLiteral("Position: ") + m.job);
    cmbabsent->setCurrentText(m.absent == kY ? kYes : kNo);
    put(e(QStringLiteral("edtppt")), m.ppt);
    put(e(QStringLiteral("edtcost")), m.cost);
    put(e(QStringLiteral("edtgrade")), m.grade);
    // Looks the description up in the pick list already loaded, comparing trimmed codes; a code
    // that is not in the list gives an empty description and not an error.
    auto describe = [](QTableWidget* g, const QString& code) {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 0)->text().trimmed() == code.trimmed())
                return g->item(r, 1)->text();
        return QString();
    };
    put(e(QStringLiteral("edtpdesc")), describe(dbgppt, m.ppt));
    put(e(QStringLiteral("edtcdesc")), describe(dbgcost, m.cost));
    l(QStringLiteral("lblsalary"))->setText(m.minwage == kY ? QStringLiteral("Salary (Min)") : QStringLiteral("Salary"));
    // The grade rate kind, for minimum-wage staff when the company keeps in-house rates.
    const bool inhouse = c.q1flag42 == kY && m.minwage == kY;
    cmbinhouse->setVisible(inhouse);
    l(QStringLiteral("lblinhouse"))->setVisible(inhouse);
    cmbinhouse->setCurrentText(m.inhouse == QLatin1String("H") ? QStringLiteral("Horticulture")
                               : m.inhouse == QLatin1String("I") ? QStringLiteral("In-House")
                                                                 : QStringLiteral("Agriculture"));

    // Dates: shown only when stored; an empty picker stays empty.
    QSqlQuery d = db().exec(QStringLiteral("select d3birth, d3start from qvdates where d3comp = ? and d3number = ?"),
                            {c.c2comp, c.m1number});
    // Kept exactly as stored, because writeEmployee() writes the dates row only when a picker's
    // text differs from these.
    birthShown_.clear();
    startShown_.clear();
    if (d.next()) {
        birthShown_ = txt(d.value(0));
        startShown_ = txt(d.value(1));
    }
    setPicker(dtpbirth, birthShown_);
    setPicker(dtpstart, startShown_);
    int yrs = 0;
    d20age(birthShown_, yrs);
    c.empage = yrs;
    put(e(QStringLiteral("edtage")), QString::number(yrs));
    e(QStringLiteral("edtage"))->setVisible(!birthShown_.isEmpty());
    d20age(startShown_, yrs);
    put(e(QStringLiteral("edtworked")), QString::number(yrs));
    e(QStringLiteral("edtworked"))->setVisible(!startShown_.isEmpty());

    // The previous period's salary.
    m.lastsalary = 0;
    // Normally the period before in the same tax year. From period 1 the search goes to the year
    // before: if its highest recorded period is 12, the salary of period 12 is shown. With no
    // periods recorded there the result is 0 and the query is skipped.
    int lastyear = c.c2taxyear, lastperiod = c.c2period - 1;
    if (lastperiod < 1) {
        // Period 1: the last period updated in the year before.
        lastyear = c.c2taxyear - 1;
        lastperiod = db().scalar(QStringLiteral("select max(c8period) from qvcntr where c8comp = ? and c8taxyear = ?"),
                                 {c.c2comp, lastyear}).toInt();
    }
    if (lastperiod >= 1) {
        QSqlQuery t = db().exec(QStringLiteral("select t1salary from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"),
                                {c.c2comp, c.m1number, lastyear, lastperiod});
        if (t.next())
            m.lastsalary = num(t.value(0));
    }
    showAmount(e(QStringLiteral("edtlast")), m.lastsalary, kWhole);
    e(QStringLiteral("edtlast"))->setVisible(m.lastsalary > 0);
    l(QStringLiteral("lbllast"))->setVisible(m.lastsalary > 0);

    // The order matters: carriedInZig() restates two of the amounts that loadMoney() has just
    // read, and loadRuleLines() adds to the lines that loadLines() has placed.
    loadMoney();
    carriedInZig();
    loadLines();
    loadRuleLines();
    if (c.p7flag114 == kY) {
        put(e(QStringLiteral("edtarrears")), fmt(m.outstbal, QStringLiteral("##,##0.00")));
        put(e(QStringLiteral("edtpdnow")), fmt(m.pdnow, QStringLiteral("##,##0.00")));
    }
    if (c.p7flag119 != kN) {
        put(e(QStringLiteral("edtdaysoff")), QString::number(m.daysoff));
        l(QStringLiteral("lblcategory"))->setText(m.cat.isEmpty() ? QStringLiteral("No Category") : QStringLiteral("Category  ") + m.cat);
        l(QStringLiteral("lblcatname"))->clear();
        // An employee without a category gets a message and no allowance line; the others have the
        // category allowance placed before the totals are worked out.
        if (m.cat.isEmpty())
            dialogs().message(QStringLiteral("Please set up Category for Employee No ") + m.number
                              + QStringLiteral(" in Basic Masterfile"));
        else
            placeCategoryAllowance();
    }
    showNetRequired();
    showBasic();
    for (int n = 1; n <= 10; ++n)
        showDeductionLine(n);
    // loading_ is still true, so recompute() works out the figures but does not draw the allowance
    // lines; the loop below draws them once from the result. It runs to 20, so boxes outside a
    // ten-line layout are cleared too.
    recompute();
    showContributions();
    for (int n = 1; n <= 20; ++n)
        showAllowanceLine(n);
    if (!oneEmployee_) {
        // Finds his row in the list and selects the same index in the name box, which was filled
        // in the same order.
        for (int row = 0; row < dbgidmaster->rowCount(); ++row)
            if (dbgidmaster->item(row, 0)->data(Qt::UserRole).toString() == c.m1number) {
                dbgidmaster->selectRow(row);
                dblpname->setCurrentIndex(row);
                break;
            }
    }
    loading_ = false;
    showcalcsalary();
    focusFirstFreeLine();
    // Last of all, since the steps above can leave the shared mark raised although the operator
    // has typed nothing.
    c.changed = kN;
}

void Tqvwage::loadMoney()
{
    const Context& c = ctx();
    Money& m = *money_;
    m = Money{};
    QSqlQuery q = db().exec(
        QStringLiteral("select m2pensione, m2pensionc, m2penue, m2penuc, m2gratuity, m2taxable, m2medaide, m2medaidc, "
                       "m2medaiddep, m2nstmedaide, m2nstmedaidc, m2umedaiddep, m2nssae, m2nssac, m2nece, m2necc, m2usdnece, "
                       "m2usdnecc, m2union, m2usdunion, m2savings, m2fune, m2func, m2roundall, m2roundbf, m2negall, m2negbf, "
                       "m2lveallow, m2lvedue, m2lvetaken, m2cashlieu, m2loanamt, m2loanbal, m2penpcent, m2lveperiods "
                       "from qvmoney where m2comp = ? and m2number = ?"),
        {c.c2comp, c.m1number});
    // Without a money row every figure stays 0; the first save then inserts one.
    if (!q.next())
        return;
    m.exists = true;
    long double* values[] = {&m.pensione, &m.pensionc, &m.penue, &m.penuc, &m.gratuity, &m.taxable, &m.medaide, &m.medaidc,
                             &m.medaiddep, &m.nstmedaide, &m.nstmedaidc, &m.umedaiddep, &m.nssae, &m.nssac, &m.nece, &m.necc,
                             &m.usdnece, &m.usdnecc, &m.union_, &m.usdunion, &m.savings, &m.fune, &m.func, &m.roundall,
                             &m.roundbf, &m.negall, &m.negbf, &m.lveallow, &m.lvedue, &m.lvetaken, &m.cashlieu,
                             &m.loanamt, &m.loanbal, &m.penpcent};
    // Again read by position: 34 amounts in the order of the query, and the leave periods as the
    // last column.
    int i = 0;
    for (long double* v : values)
        *v = num(q.value(i++));
    m.lveperiods = q.value(i).toInt();

    // What the company works out starts at 0 and is worked out again; typed amounts are read.
    const Employee& p = *emp_;
    const bool typedPension = c.c2autopension == kN;
    // There are two funds: autopen 1 is the first, 2 the second, and Y both. When pensions are not
    // typed, the figures of a fund he is not in are set to 0, so an old stored amount cannot enter
    // the totals.
    if (!typedPension && p.autopen != QLatin1String("1") && p.autopen != kY)
        m.pensione = m.pensionc = m.penue = m.penuc = 0;
    if (!typedPension && p.autopen != QLatin1String("2") && p.autopen != kY)
        m.gratuity = m.taxable = 0;
    // Medical aid typed for the employee (his own amounts, or the company's are not automatic).
    const bool typedAid = c.c2automedaid != QLatin1String("Z")
                          && (p.paymedaid == QLatin1String("A") || (p.paymedaid == kY && c.c2automedaid != kY));
    // Amounts that are neither the employee's own nor typed under the company's setting are
    // cleared here; the scheme block below may then fill them.
    if (!typedAid)
        m.medaide = m.medaidc = m.medaiddep = m.nstmedaide = m.nstmedaidc = m.umedaiddep = 0;
    // An A in the employee's NSSA switch means his NSSA is typed for him, so the stored amounts
    // are kept even where the company works NSSA out.
    if (c.c2autonssa != kN && c.m1nssafl != QLatin1String("A"))
        m.nssae = m.nssac = 0;
    if (c.p7autofun != kN)
        m.fune = m.func = 0;
    if (c.c2autonec == QLatin1String("Z") || c.c2autonec == kY)
        m.nece = m.necc = m.usdnece = m.usdnecc = 0;
    // An employee who does not pay NEC loses the local levy here, whichever way the company
    // handles it.
    if (p.paynec == kN)
        m.nece = m.necc = 0;
    if (p.unionfl == kN || c.c2f7 == QLatin1String("Z"))
        m.union_ = m.usdunion = 0;
    // WageLeave takes its part of the money row before pro-rating the leave, and the loans are
    // refreshed after that. proRata() is handed the leave allowance and the leave rate, loanamt
    // and loanbal go to refreshLoans().
    leave_->loadMoney(m.roundbf);
    leave_->proRata(m.lveallow, emp_->lrate);
    leave_->refreshLoans(m.loanamt, m.loanbal);
    // Medical aid worked out from the scheme when both the company and the employee say so.
    if (c.c2automedaid == kY && p.paymedaid == kY) {
        QSqlQuery s = db().exec(QStringLiteral("select m6self, m6cself, m6spouse, m6cspouse, m6kids, m6ckids, m6deps, m6cdeps, m6curr "
                                               "from qvmscheme where m6comp = ? and m6medaid = ? and m6scheme = ?"),
                                {c.c2comp, p.medaid, p.mscheme});
        // Without a matching scheme row for the employee's medical aid and scheme the amounts stay
        // at the 0 set above.
        if (s.next()) {
            const wage::SchemeRates rates{num(s.value(0)), num(s.value(1)), num(s.value(2)), num(s.value(3)),
                                          num(s.value(4)), num(s.value(5)), num(s.value(6)), num(s.value(7))};
            wage::MedicalMembers who;
            who.self = p.self == kY;
            who.spouse = p.wife == kY;
            who.kids = p.mkids;
            // The children are passed as two counts, all of them and those charged to the
            // employee, beside flags for himself and his spouse. The company's limits on
            // dependants and on the amount are applied by the rule and not here.
            who.kidsOnEmployee = p.mnkids;
            who.deps = p.deps;
            const wage::MedicalAid aid = wage::automaticMedicalAid(who, rates, c.q1maxdeps, c.q1maxmedaid);
            // The scheme's own currency flag counts only in the currency modes E and C; in the
            // others a US$ scheme is still shown in the local boxes.
            const bool usdScheme = txt(s.value(8)) == kY
                                   && (c.p7flag122 == QLatin1String("E") || c.p7flag122 == QLatin1String("C"));
            if (usdScheme) {
                m.nstmedaide = aid.employee;
                m.nstmedaidc = aid.employer;
                m.umedaiddep = aid.dependants;
                // Exactly one of the two groups holds the result, so the aid is not counted in
                // both currencies.
                m.medaide = m.medaidc = m.medaiddep = 0;
            } else {
                m.medaide = aid.employee;
                m.medaidc = aid.employer;
                m.medaiddep = aid.dependants;
            }
        }
    }
}

void Tqvwage::loadLines()
{
    const Context& c = ctx();
    lines_.fill({});
    dedns_.fill({});
    lineRates_.fill(0);
    QSqlQuery q = db().exec(QStringLiteral("select e2seq, e2allow, e2qty, e2amt, e2ntsamt from qvearn where e2comp = ? and "
                                           "e2number = ? order by e2seq"),
                            {c.c2comp, c.m1number});
    while (q.next()) {
        const int seq = q.value(0).toInt();
        WageLine line{q.value(1).toInt(), num(q.value(2)), num(q.value(3)), num(q.value(4))};
        // A row without code, amount and quantity carries nothing and would only block a line.
        if (line.code == 0 && line.amount == 0 && line.qty == 0)
            continue;
        if (line.code == 101 || line.code == 102 || (autocill_ && line.code == 8))
            continue;   // the rounding lines and automatic cash in lieu are the run's own
        int at = seq >= 1 && seq <= 20 && lines_[size_t(seq)].code == 0 ? seq : 0;
        for (int n = 1; at == 0 && n <= 20; ++n)
            if (lines_[size_t(n)].code == 0 && lines_[size_t(n)].amount == 0)
                at = n;
        if (at > 0)
            lines_[size_t(at)] = line;
    }
    QSqlQuery d = db().exec(QStringLiteral("select l1seq, l1dedn, l1amt from qvless where l1comp = ? and l1number = ? order by l1seq"),
                            {c.c2comp, c.m1number});
    while (d.next()) {
        // The same placing as for allowances, over ten lines. Here a line is free when it has no
        // code, since an amount without a code is not loaded.
        const int seq = d.value(0).toInt();
        WageDeduction line{d.value(1).toInt(), num(d.value(2))};
        if (line.code == 0)
            continue;
        int at = seq >= 1 && seq <= 10 && dedns_[size_t(seq)].code == 0 ? seq : 0;
        for (int n = 1; at == 0 && n <= 10; ++n)
            if (dedns_[size_t(n)].code == 0)
                at = n;
        if (at > 0)
            dedns_[size_t(at)] = line;
    }
}

long double Tqvwage::periodTime() const { return emp_->days; }

// Writes the basic-pay boxes from the employee's values and decides which of them are shown. The
// three branches differ in what the boxes mean: paid at the market rate, the US$ box holds the
// base rate; for farm staff paid in US$, the rate box holds the US$ rate; otherwise salary and
// rate are local. It also acts as the cancel path of the locked exits, putting the old figures
// back.
void Tqvwage::showBasic()
{
    const Context& c = ctx();
    const Employee& m = *emp_;
    if (c.greyratepay) {
        // Paid at the market rate: the US$ box shows the base rate.
        showAmount(e(QStringLiteral("edtsalary")), m.salary);
        put(e(QStringLiteral("edtrate")), fmt(b09fourdec(m.rate), kRateMask));
        showAmount(e(QStringLiteral("edtusdsal")), m.baserate);
    } else if (c.farmusd && c.q1flag57 == kN) {
        showAmount(e(QStringLiteral("edtsalary")), m.salary);
        showAmount(e(QStringLiteral("edtusdsal")), m.nstsal);
        put(e(QStringLiteral("edtrate")), fmt(b09fourdec(m.nstrate), kRateMask));
    } else {
        showAmount(e(QStringLiteral("edtsalary")), m.salary);
        put(e(QStringLiteral("edtrate")), fmt(b09fourdec(m.rate), kRateMask));
        showAmount(e(QStringLiteral("edtusdsal")), m.nstsal);
    }
    showAmount(e(QStringLiteral("edtdays")), m.days);
    showAmount(e(QStringLiteral("edtnormaldays")), m.normaldays);
    // No short time is shown as an empty box and not as 0.00, the form stimeExit() leaves behind
    // as well.
    put(e(QStringLiteral("edtstime")), m.stime == 0 ? QString() : fmt(m.stime, QStringLiteral("##,##0.00")));
    put(e(QStringLiteral("edtnstrate")), fmt(m.nstrate, QStringLiteral("###,##0.####")));
    showAmount(e(QStringLiteral("edtnstsal")), m.nstsal);
    put(e(QStringLiteral("edtbaserate")), fmt(m.baserate, QStringLiteral("##,##0")));

    // The US$ part of the basic.
    // A company paying both currencies with an additional US$ salary shows them for everyone: an
    // employee paid only in US$, or not yet in US$, has his US$ salary typed here too, and a salary
    // typed as 0 does not take the boxes away.
    const bool usdPart = ((c.bothmode || c.p7flag122 == QLatin1String("E")) && c.q1flag25 == kY) || c.q1flag57 == kY;
    for (const char* n : {"lblusdsal", "edtusdsal", "lblnstrate", "edtnstrate"}) {
        QWidget* w = QString::fromLatin1(n).startsWith(QLatin1String("lbl")) ? static_cast<QWidget*>(l(QString::fromLatin1(n)))
                                                                             : e(QString::fromLatin1(n));
        w->setVisible(usdPart);
    }
    const bool bothCurrencies = c.bothmode || c.p7flag122 == QLatin1String("E");
    l(QStringLiteral("lblnousdsal"))->setText(bothCurrencies && !usdPart ? kNoUsdSalaryBox : QString());
    l(QStringLiteral("lblnousdsal"))->setVisible(bothCurrencies && !usdPart);
    const bool base = c.q1flag57 == kY || c.q1flag60 == kY
                      || (c.p7flag122 == QLatin1String("E") && c.q1flag25 == kY && m.minwage == kN && !agricultural(c.p7sector));
    // The US$ base and the equivalent are shown and hidden together, for companies with split
    // salaries or the US$ guide, or in currency mode E for staff who are neither on minimum wage
    // nor agricultural.
    for (QWidget* w : std::initializer_list<QWidget*>{l(QStringLiteral("lblbaserate")), e(QStringLiteral("edtbaserate")),
                                                      l(QStringLiteral("lblequiv")), e(QStringLiteral("edtequiv"))})
        w->setVisible(base);
    if (base) {
        // The equivalent is worked out from the salary, the market rate and the US$ salary; when
        // the rule gives no result the box is emptied and no stale figure stays.
        if (const auto eq = wage::usdEquivalent(m.salary, c.q1greyrate, m.nstsal))
            put(e(QStringLiteral("edtequiv")), fmt(*eq, QStringLiteral("###,##0.##")));
        else
            put(e(QStringLiteral("edtequiv")), QString());
    }
    // Percentage mode applies to staff above the minimum wage alone. Where p7flag123 is A the US$
    // portion is the company's p7nstamt, and it replaces the employee's own figure in his values
    // and not just on the screen.
    const bool pcent = c.pcentmode && m.minwage == kN;
    if (pcent && c.p7flag123 == QLatin1String("A"))
        emp_->nstsal = c.p7nstamt;
    l(QStringLiteral("lblnstsal"))->setVisible(pcent);
    e(QStringLiteral("edtnstsal"))->setVisible(pcent);
    if (pcent)
        l(QStringLiteral("lblnstsal"))->setText(wage::percentCaption(c.p7nstamt));
    // Comes last, because for some agricultural staff it overwrites the salary and rate boxes
    // filled above, and it sets which boxes can be typed in.
    basicBoxesByMode();
}

// Shows the required net pay and the basic found for it. Everything is hidden first and only what
// applies is shown again, so nothing stays from the employee before. The panel is offered only to
// salaried staff who are present and not on minimum wage, and only while the options buttons are
// closed.
void Tqvwage::showNetRequired()
{
    const Context& c = ctx();
    const Employee& m = *emp_;
    for (const char* n : {"lblnetreqd", "edtnetreqd", "lblbasicreqd", "edtbasicreqd", "lblusdbasicreqd", "edtusdbasicreqd",
                          "lblnumtries", "lblusnetreqd", "edtusdnetreqd"}) {
        const QString name = QString::fromLatin1(n);
        (name.startsWith(QLatin1String("lbl")) ? static_cast<QWidget*>(l(name)) : e(name))->hide();
    }
    l(QStringLiteral("lblnetreqd"))->setText(QStringLiteral("Net Reqd"));
    const bool used = c.p7flag75 == kY && m.absent != kY && m.taxind == QLatin1String("A") && isNo(c.c3finalfds)
                      && c.q1flag57 == kN && c.p7flag122 != QLatin1String("C") && gridRight_ && optionsClosed_
                      && m.minwage == kN && isNo(c.c2f6) && c.c2sw == QLatin1String("S");
    if (!used)
        return;
    l(QStringLiteral("lblnetreqd"))->show();
    e(QStringLiteral("edtnetreqd"))->show();
    // In currency mode E with q1flag77 at N the target is typed separately for each currency;
    // otherwise there is one target, kept in netreqd.
    const bool two = c.q1flag77 == kN && c.p7flag122 == QLatin1String("E");
    if (two) {
        l(QStringLiteral("lblusnetreqd"))->show();
        e(QStringLiteral("edtusdnetreqd"))->show();
        l(QStringLiteral("lblnetreqd"))->setText(QStringLiteral("ZWG Net Reqd"));
        showAmount(e(QStringLiteral("edtnetreqd")), m.zwlnetreqd, kWhole);
        showAmount(e(QStringLiteral("edtusdnetreqd")), m.usdnetreqd, kWhole);
    } else {
        showAmount(e(QStringLiteral("edtnetreqd")), m.netreqd, kWhole);
    }
    if (m.numtries > 0)
        l(QStringLiteral("lblnumtries"))->setText(QStringLiteral("No of Iterations ") + QString::number(m.numtries));
    // In the local modes, N and A, one recommended basic is shown; in the others the local and the
    // US$ basic appear together when either of them is not 0.
    const bool localMode = c.p7flag122 == kN || c.p7flag122 == QLatin1String("A");
    if (m.basicreqd != 0 && localMode) {
        l(QStringLiteral("lblbasicreqd"))->show();
        e(QStringLiteral("edtbasicreqd"))->show();
        l(QStringLiteral("lblnumtries"))->show();
        showAmount(e(QStringLiteral("edtbasicreqd")), m.basicreqd);
    } else if ((m.usdbasicreqd != 0 || m.zwlbasicreqd != 0) && !localMode) {
        for (const char* n : {"lblbasicreqd", "lblusdbasicreqd", "lblnumtries"})
            l(QString::fromLatin1(n))->show();
        e(QStringLiteral("edtbasicreqd"))->show();
        e(QStringLiteral("edtusdbasicreqd"))->show();
        showAmount(e(QStringLiteral("edtbasicreqd")), m.zwlbasicreqd);
        showAmount(e(QStringLiteral("edtusdbasicreqd")), m.usdbasicreqd);
    }
}

// Shows the contribution amounts and decides for each group whether its boxes appear and whether
// they can be typed in. The amounts are written first, also into boxes that are hidden afterwards,
// so a group shown later already holds its figure.
void Tqvwage::showContributions()
{
    const Context& c = ctx();
    const Money& m = *money_;
    const Employee& p = *emp_;
    const std::pair<const char*, long double> amounts[] = {
        {"edtpensione", m.pensione}, {"edtpensionc", m.pensionc}, {"edtpenue", m.penue},      {"edtpenuc", m.penuc},
        {"edtpen2e", m.gratuity},    {"edtpen2c", m.taxable},     {"Edtmedaide", m.medaide},  {"Edtmedaidc", m.medaidc},
        {"edtmedaiddep", m.medaiddep}, {"edtumedaide", m.nstmedaide}, {"edtumedaidc", m.nstmedaidc},
        {"edtumedaiddep", m.umedaiddep}, {"Edtnssae", m.nssae}, {"Edtnssac", m.nssac}, {"Edtnece", m.nece},
        {"Edtnecc", m.necc},         {"edtusdnece", m.usdnece},   {"edtusdnecc", m.usdnecc},  {"edtunion", m.union_},
        {"edtusdunion", m.usdunion}, {"edtsavings", m.savings},   {"edtfune", m.fune},        {"edtfunc", m.func},
        {"edtroundall", m.roundall}, {"edtroundbf", m.roundbf},   {"edtnegbf", m.negbf}};
    for (const auto& [name, value] : amounts)
        showAmount(e(QString::fromLatin1(name)), value);
    put(e(QStringLiteral("edtlveallow")), fmt(m.lveallow, kQtyMask));
    put(e(QStringLiteral("edtlveperiods")), fmt(m.lveperiods, QStringLiteral("#,##0")));
    put(e(QStringLiteral("edtlvedue")), fmt(m.lvedue, kQtyMask));
    // A leave rate above 999999 is shown without decimals, so that it fits the box.
    put(e(QStringLiteral("edtlrate")), fmt(p.lrate, p.lrate > 999999 ? kWhole : kRateMask));
    put(e(QStringLiteral("edtloanamt")), wage::loanText(m.loanamt));
    put(e(QStringLiteral("edtloanbal")), wage::loanText(m.loanbal));
    // Loan figures appear with the summary, and only when there is an amount or a balance.
    const bool loans = summaryShown_ && (m.loanamt != 0 || m.loanbal != 0);
    for (const char* n : {"lblloanamt", "lblloanbal"})
        l(QString::fromLatin1(n))->setVisible(loans);
    e(QStringLiteral("edtloanamt"))->setVisible(loans);
    e(QStringLiteral("edtloanbal"))->setVisible(loans);

    // Which groups show.
    const bool medical = p.paymedaid != kN && c.c2automedaid != QLatin1String("Z");
    for (const char* n : {"Edtmedaide", "Edtmedaidc", "edtmedaiddep"})
        e(QString::fromLatin1(n))->setVisible(medical);
    l(QStringLiteral("lblmedaide"))->setVisible(medical);
    l(QStringLiteral("lblmedaide"))->setText(QStringLiteral("Med Aid ") + p.medaid);
    l(QStringLiteral("lblmedaiddep"))->setVisible(medical);
    // The US$ medical boxes need both a medical aid and a currency mode, E, C or A, in which US$
    // amounts occur.
    const bool usdMedical = medical && (c.p7flag122 == QLatin1String("E") || c.p7flag122 == QLatin1String("C")
                                        || c.p7flag122 == QLatin1String("A"));
    for (const char* n : {"edtumedaide", "edtumedaidc", "edtumedaiddep"})
        e(QString::fromLatin1(n))->setVisible(usdMedical);
    l(QStringLiteral("lblumedaide"))->setVisible(usdMedical);
    l(QStringLiteral("lblumedaiddep"))->setVisible(usdMedical);
    for (const char* n : {"Edtnssae", "Edtnssac"})
        e(QString::fromLatin1(n))->setReadOnly(c.c2autonssa != kN && c.m1nssafl != QLatin1String("A"));
    // NSSA: a consultant pays none; otherwise shown while the employee and the company pay it.
    const bool consultant = c.p6etype == kN;
    // NSSA is shown up to the age of 64, unless the employee or the company has switched it off.
    // At 65 the boxes go.
    const bool nssa = !consultant && c.m1nssafl != kN && c.empage <= 64 && c.c2autonssa != QLatin1String("Z");
    l(QStringLiteral("lblnssa"))->setText(consultant ? QStringLiteral("Consultant")
                                          : c.p7flag122 != QLatin1String("A") ? QStringLiteral("ZWG NSSA")
                                                                              : QStringLiteral("NSSA"));
    // The US$ NSSA of the period, shown when it is paid.
    const QString nssaCurrency = dedncodes_.value(91).currency;
    // A US$ farm employee paid in both currencies has no local NSSA unless code 91 is in both.
    const bool zwgNssa = nssa && !(c.bothmode && c.farmusd && nssaCurrency != QLatin1String("B"));
    for (const char* n : {"Edtnssae", "Edtnssac"})
        e(QString::fromLatin1(n))->setVisible(zwgNssa);
    l(QStringLiteral("lblnssa"))->setVisible(consultant || zwgNssa);
    // Each line is one currency mode. The US$ boxes need NSSA to apply at all and then either an
    // amount in the modes that ask for one, or a code that is in both currencies.
    const bool usdNssa = nssa && ((nssaCurrency == QLatin1String("B") && nssaue_ != 0)
                                  || (c.usdmode && c.p7flag122 == QLatin1String("E") && nssauc_ != 0)
                                  || (c.bothmode && !(nssaCurrency != QLatin1String("B") && nssaue_ == 0 && nssauc_ == 0))
                                  || (c.pcentmode && nssaCurrency == QLatin1String("B")));
    for (const char* n : {"edtnssaue", "edtnssauc"}) {
        e(QString::fromLatin1(n))->setVisible(usdNssa);
        e(QString::fromLatin1(n))->setReadOnly(true);
    }
    l(QStringLiteral("lblnssaue"))->setVisible(usdNssa);
    showAmount(e(QStringLiteral("edtnssaue")), nssaue_);
    showAmount(e(QStringLiteral("edtnssauc")), nssauc_);
    const bool automaticAid = c.c2automedaid == kY && p.paymedaid == kY;
    for (const char* n : {"Edtmedaide", "Edtmedaidc", "edtmedaiddep", "edtumedaide", "edtumedaidc", "edtumedaiddep"})
        e(QString::fromLatin1(n))->setReadOnly(automaticAid);
    // From 65 the pension stops when the company says so.
    const bool ageAllows = c.empage <= 64 || c.q1flag104 == kN || c.q1flag104.isEmpty();
    const bool pension = c.c2autopension != QLatin1String("Z") && p.penfl == kY && ageAllows;
    // Code 90 is the pension deduction: its currency decides which columns are used.
    const QString pensionCurrency = dedncodes_.value(90).currency.isEmpty() ? kN : dedncodes_.value(90).currency;
    // autopen Y means both funds, so such an employee gets the boxes of the first fund here and of
    // the second below.
    const bool firstFund = p.autopen == QLatin1String("1") || p.autopen == kY;
    const bool zwgPension = pension && firstFund && pensionCurrency != kY;
    for (const char* n : {"edtpensione", "edtpensionc"})
        e(QString::fromLatin1(n))->setVisible(zwgPension);
    l(QStringLiteral("lblpensione"))->setVisible(zwgPension);
    const bool second = pension && (p.autopen == QLatin1String("2") || p.autopen == kY);
    for (const char* n : {"edtpen2e", "edtpen2c"})
        e(QString::fromLatin1(n))->setVisible(second);
    l(QStringLiteral("lblpen2e"))->setVisible(second);
    // A pension code of currency N has local boxes alone and Y has US$ boxes alone. Any other
    // value, such as B, gives both, provided the employee is paid in both currencies or by
    // percentage.
    const bool usdPension = pension && pensionCurrency != kN && (c.bothmode || c.pcentmode);
    for (const char* n : {"edtpenue", "edtpenuc"})
        e(QString::fromLatin1(n))->setVisible(usdPension);
    l(QStringLiteral("lblpenue"))->setVisible(usdPension);
    const bool funeral = p.deductfun == kY && c.p7autofun != QLatin1String("Z");
    for (const char* n : {"edtfune", "edtfunc"})
        e(QString::fromLatin1(n))->setVisible(funeral);
    l(QStringLiteral("lblfune"))->setVisible(funeral);
    l(QStringLiteral("lblfune"))->setText(c.p7funname.trimmed().isEmpty() ? QStringLiteral("Funeral") : c.p7funname);
    // Union, second union, NEC caption, the US$ loan, rounding and negative pay.
    leave_->showBoxes(m.roundall, m.roundbf, m.negbf, second);
    showleavefields();
}

// Decides how much of the leave panel is seen. Leave already taken, or p7flag108 at Y, keeps the
// panel open and removes the show button; otherwise showLeave_, toggled by that button, decides.
void Tqvwage::showleavefields()
{
    const Context& c = ctx();
    const Money& m = *money_;
    const Employee& p = *emp_;
    // Leave taken overrules the operator's choice to hide the panel, so that it cannot go
    // unnoticed.
    const bool taken = m.lvetaken != 0;
    btnshowleave->setVisible(!taken && c.p7flag108 != kY);
    btnshowleave->setText(showLeave_ ? QStringLiteral("Hide Leave") : QStringLiteral("Show Leave"));
    e(QStringLiteral("edtlvetaken"))->setVisible(taken || c.p7flag108 == kY);
    l(QStringLiteral("lbllvetaken"))->setVisible(taken || c.p7flag108 == kY);
    put(e(QStringLiteral("edtlvetaken")), fmt(m.lvetaken, kQtyMask));
    // Standard days matter for the leave methods A and W alone, and the box is hidden for the
    // others.
    const bool stdDays = c.c2leavewa == QLatin1String("A") || c.c2leavewa == QLatin1String("W");
    e(QStringLiteral("edtnormaldays"))->setVisible(stdDays);
    l(QStringLiteral("lblnormaldays"))->setVisible(stdDays);
    l(QStringLiteral("lblnormaldays"))->setText(c.c2leavehd == QLatin1String("H") ? QStringLiteral("Std Hours for Leave")
                                                                                  : QStringLiteral("Std Days for Leave"));
    l(QStringLiteral("lblwa"))->setText(c.c2leavewa == QLatin1String("W") || c.c2leavewa == QLatin1String("X")
                                            ? QStringLiteral("Using Working Days for Leave")
                                            : QStringLiteral("Using All Days for Leave"));
    l(QStringLiteral("lbllrate"))->setText(c.c2leavehd == QLatin1String("H") ? QStringLiteral("Leave Rate/Hr")
                                                                             : QStringLiteral("Leave Rate/Day"));
    const bool leave = showLeave_ || taken || c.p7flag108 == kY;
    for (const char* n : {"edtlveallow", "edtlveperiods", "edtlvedue"})
        e(QString::fromLatin1(n))->setVisible(leave);
    for (const char* n : {"lbllveallow", "lbllveperiods", "lbllvedue", "lblwa"})
        l(QString::fromLatin1(n))->setVisible(leave);
    btnleave->setVisible(leave);
    // The value of the leave due at the leave rate.
    const bool value = leave && (m.lvedue != 0 || m.lvetaken != 0);
    // Days due times the leave rate: 2.5 days at 20 a day are worth 50.00. Above 9999999 the cents
    // are dropped from the display, not from the figure worked out.
    const long double worth = b10cents(m.lvedue * p.lrate);
    put(e(QStringLiteral("edtlvevalue")), fmt(worth, worth > 9999999 ? QStringLiteral("##,##0") : QStringLiteral("##,##0.00")));
    for (const char* n : {"edtlvevalue", "edtlrate"})
        e(QString::fromLatin1(n))->setVisible(value);
    for (const char* n : {"lbllvevalue", "lbllrate"})
        l(QString::fromLatin1(n))->setVisible(value);
}

// ---- lines ----------------------------------------------------------------------------------------

void Tqvwage::showAllowanceLine(int n)
{
    // Draws one line from lines_[n] alone, never from what the boxes hold, so a call to it also
    // throws away a refused entry. Lines beyond the layout are emptied and hidden.
    const WageLine& line = lines_[size_t(n)];
    QLineEdit* cd = e(QStringLiteral("edtcd%1").arg(n));
    QLineEdit* ad = e(QStringLiteral("edtad%1").arg(n));
    QLineEdit* qb = e(QStringLiteral("edtq%1").arg(n));
    QLineEdit* rb = e(QStringLiteral("edtrate%1").arg(n));
    QLineEdit* ab = e(QStringLiteral("edtamt%1").arg(n));
    const bool inLayout = n <= linecount_;
    if (!inLayout) {
        // Ten lines: the amount box of line n is the US$ box of line n - 10, shown by that line.
        for (QLineEdit* x : {cd, ad, qb, rb}) {
            put(x, QString());
            x->setVisible(false);
        }
        return;
    }
    QLineEdit* usdBox = linecount_ == 10 && n <= 10 ? e(QStringLiteral("edtamt%1").arg(n + 10)) : nullptr;
    const Context& c = ctx();
    const bool usdColumn = usdBox && (c.q1flag25 == kY || c.q1flag57 == kY);
    if (usdBox) {
        usdBox->setReadOnly(true);
        usdBox->setVisible(false);
    }
    if (line.code == 0) {
        put(cd, QString());
        put(ad, QString());
        put(qb, QString());
        put(rb, QString());
        put(ab, line.amount == 0 ? QString() : fmt(line.amount));
        qb->setVisible(false);
        rb->setVisible(false);
        // An empty line has an open amount box, but allowanceAmountExit() takes no amount without
        // a code and sends the cursor to the code box.
        ab->setReadOnly(false);
        return;
    }
    const AllowCode code = allowcodes_.value(line.code);
    put(cd, QString::number(line.code));
    put(ad, code.desc);
    // A line that has only a US$ amount shows it in the ordinary amount box, so such a line does
    // not look empty.
    put(ab, line.amount == 0 && line.usdamount == 0 ? QString()
             : line.usdamount != 0 && line.amount == 0 ? fmt(line.usdamount)
                                                        : fmt(line.amount));
    const QChar type = code.type.isEmpty() ? QChar() : code.type.at(0);
    // A line paid in both currencies shows its US$ amount too.
    const bool twoCurrencies = (code.currency == QLatin1String("B") && (type == QLatin1Char('O') || type == QLatin1Char('G')))
                               || ((type == QLatin1Char('C') || type == QLatin1Char('L')) && c.usdcodes);
    if (twoCurrencies && usdColumn) {
        // With separate US$ boxes the two amounts stand side by side, and the highlight colour
        // tells the second one apart.
        put(usdBox, line.usdamount == 0 ? QString() : fmt(line.usdamount));
        usdBox->setVisible(true);
        paintBox(usdBox, c.highlightcolour);
    } else if (twoCurrencies && linecount_ == 20) {
        // With twenty lines there is no second box, so both amounts share one, as in 100.00/20.00.
        // Leave lines above 1000 lose their cents to keep the pair readable.
        const bool leaveLine = type == QLatin1Char('C') || type == QLatin1Char('L');
        const QString mask = leaveLine && line.amount > 1000 ? QStringLiteral("#,###,###,##0") : kAmt;
        put(ab, fmt(line.amount, mask) + QLatin1Char('/') + fmt(line.usdamount, mask));
        paintBox(ab, c.highlightcolour);
    }
    // A plain line has no rate of its own and none of the listed types: its amount is typed, and
    // quantity and rate are hidden. The other lines get their amount from a quantity or a rule.
    const bool plain = code.rate == 0 && !QStringLiteral("CIUDGLFR").contains(type);
    qb->setVisible(!plain);
    rb->setVisible(!plain && type != QLatin1Char('G') && type != QLatin1Char('U') && type != QLatin1Char('F'));
    ab->setReadOnly(!plain && type != QLatin1Char('F') && type != QLatin1Char('I') && type != QLatin1Char('U'));
    put(qb, plain ? QString() : fmt(line.qty, QStringLiteral("#,###,###,##0.###")));
    if (isAutomaticCode(line.code)) {
        // An automatic allowance: its amount only, not typed.
        put(qb, QString());
        qb->setVisible(false);
        rb->setVisible(false);
        ab->setReadOnly(true);
        return;
    }
    if (!plain) {
        // Leave lines show the leave rate they were valued at, back-pay rate lines the rate difference.
        const bool leaveLine = type == QLatin1Char('C') || type == QLatin1Char('L');
        // The rate last used to value the line, taken only while it has a quantity. A leave line
        // not yet valued falls back to the employee's current leave rate.
        const long double valued = line.qty != 0 ? lineRates_[size_t(n)] : 0;
        const long double rate = type == QLatin1Char('R') ? valued
                                 : leaveLine            ? (valued != 0 ? valued : emp_->lrate)
                                                        : code.rate;
        put(rb, fmt(rate, rate > 10000 ? QStringLiteral("#,###,###,##0.##") : QStringLiteral("#,###,###,##0.00##")));
    }
}

// The statutory amounts the company works out: NSSA (unless typed for the company or the
// employee), pension, the NEC levy and union dues, by the pay rules, from the basic and the lines.
void Tqvwage::computeStatutory()
{
    Context& c = ctx();
    const Employee& m = *emp_;
    Money& money = *money_;
    // Each of the four amounts has its own conditions, from the company's setting and the
    // employee's switch. Where none holds the function ends early and the typed amounts stay
    // untouched.
    const bool nssa = c.c2autonssa != kN && c.m1nssafl != QLatin1String("A");
    const bool pension = c.c2autopension == kY && m.penfl == kY;
    const bool nec = c.c2autonec == kY && m.paynec == kY;
    // Union dues follow the NEC rule wherever the employee's council is worked with.
    const bool dues = c.c2f7 == kY && m.unionfl == kY && c.c2autonec != QLatin1String("Z") && m.paynec != kN;
    if (!nssa && !pension && !nec && !dues)
        return;
    try {
        // The pay rules work on shared registers, so they are cleared and then filled in this
        // order: the basic, the short time, the pension switch and the lines. Figures left from
        // another employee would otherwise enter the result.
        clearEmployeeRun();
        basicToContext();
        c.m1stamt = double(m.stamt);
        c.m1penfl = m.penfl;
        PayEmployee& pe = payemp();
        std::vector<NssaSlot> nssaLines;
        for (int n = 1; n <= 20; ++n) {
            const WageLine& line = lines_[size_t(n)];
            pe.earnslots[size_t(n)] = PayEmployee::EarnSlot{line.code, double(line.amount), double(line.qty), 0, 0, kN};
            if (n <= linecount_)
                nssaLines.push_back({line.code, line.amount, line.qty});
        }
        if (nssa) {
            d185calcnssa(NssaSlots(nssaLines));
            money.nssae = pe.m2nssae;
            money.nssac = pe.m2nssac;
            nssaue_ = pe.m2nssaue;
            nssauc_ = pe.m2nssauc;
        }
        // Written back even when NSSA is typed and was not calculated, so the rules that follow
        // find the amounts of the screen in the registers.
        pe.m2nssae = money.nssae;
        pe.m2nssac = money.nssac;
        d193performqamt();
        d195performrate();
        if (pension) {
            pe.penscheme = fundchoice(m.autopen);
            // The employee's own percentage is used when it is not 0, otherwise the company's
            // c2pense.
            pe.m2penpcent = money.penpcent != 0 ? money.penpcent : c.c2pense;
            d191pension();
            money.pensione = pe.m2pensione;
            money.pensionc = pe.m2pensionc;
            money.penue = pe.m2penue;
            money.penuc = pe.m2penuc;
            money.gratuity = pe.pension2e;
            money.taxable = pe.pension2c;
        }
        if (nec || dues) {
            // An employee without a council of his own is levied by the company's. If the council
            // cannot be read, foundflag is not Y and both levy and dues keep what they had.
            c.neccode = c.m1nec.trimmed().isEmpty() ? c.c2nec : c.m1nec;
            f70readnec();
            if (c.foundflag == kY) {
                d180payesalary();
                // Set after d180payesalary() and before the levy rule, so that rule works with the
                // pension amounts of this screen.
                pe.m2pensione = money.pensione;
                pe.m2pensionc = money.pensionc;
                // Typed levies are taken as they stand.
                pe.m2nece = money.nece;
                pe.m2necc = money.necc;
                pe.m2usdnece = money.usdnece;
                pe.m2usdnecc = money.usdnecc;
                c.m1unionfl = m.unionfl;
                pe.m2whichunion = leave_->whichunion();
                // One call works out both the levy and the union dues. The two tests below take
                // over only the part that is automatic, and a typed levy stays as typed even when
                // the dues were calculated.
                f65necdedn(0);
                if (nec) {
                    money.nece = pe.m2nece;
                    money.necc = pe.m2necc;
                    money.usdnece = pe.m2usdnece;
                    money.usdnecc = pe.m2usdnecc;
                }
                if (dues) {
                    money.union_ = pe.m2union;
                    money.usdunion = pe.m2usdunion;
                    leave_->takeUnionDues();
                }
            }
        }
    } catch (const DbError& err) {
        dialogs().message(err.message());
    }
    // Shown after the try block, so also after an error: the boxes then hold what had been worked
    // out up to that point, together with the older amounts of the rest.
    const std::pair<const char*, long double> shown[] = {
        {"Edtnssae", money.nssae},   {"Edtnssac", money.nssac},   {"edtpensione", money.pensione},
        {"edtpensionc", money.pensionc}, {"edtpenue", money.penue}, {"edtpenuc", money.penuc},
        {"edtpen2e", money.gratuity}, {"edtpen2c", money.taxable}, {"Edtnece", money.nece},
        {"Edtnecc", money.necc},     {"edtusdnece", money.usdnece}, {"edtusdnecc", money.usdnecc},
        {"edtunion", money.union_},  {"edtusdunion", money.usdunion}};
    for (const auto& [name, value] : shown)
        showAmount(e(QString::fromLatin1(name)), value);
}

// Union dues of a percentage deduction code: the union-able pay at the code's percentage.
long double Tqvwage::unionDues(int code)
{
    try {
        // The rule reads the basic and the deduction code from the context and leaves its result
        // in dednwork. After a database error the dues count as 0.
        basicToContext();
        ctx().dedncode = code;
        f380unionpercent();
        return payemp().dednwork;
    } catch (const DbError& err) {
        dialogs().message(err.message());
        return 0;
    }
}

// Draws one deduction line, and for a code of type U also works its amount out again and stores it
// in the line. Since recompute() draws these lines whenever the screen is not loading, the dues
// follow each change of pay.
void Tqvwage::showDeductionLine(int n)
{
    WageDeduction& d = dedns_[size_t(n)];
    const bool dues = d.code != 0 && dedncodes_.value(d.code).type == QLatin1String("U");
    if (dues)
        d.amount = unionDues(d.code);
    // Amounts that come from a rule, union dues and the stores line, cannot be typed.
    e(QStringLiteral("edtdamt%1").arg(n))->setReadOnly(dues || wagelines::isStoresLine(d.code));
    QLineEdit* cd = e(QStringLiteral("edtded%1").arg(n));
    QLineEdit* dd = e(QStringLiteral("edtdd%1").arg(n));
    QLineEdit* ab = e(QStringLiteral("edtdamt%1").arg(n));
    if (d.code == 0) {
        put(cd, QString());
        put(dd, QString());
        put(ab, QString());
        return;
    }
    put(cd, QString::number(d.code));
    put(dd, dedncodes_.value(d.code).desc);
    put(ab, d.amount == 0 ? QString() : fmt(d.amount, dues ? QStringLiteral("###,##0.####") : kAmt));
}

// Copies the basic from the screen's values into the shared context, where the pay rules read it.
// It has to precede every rule that depends on pay, because the context may still hold the figures
// of an earlier state.
void Tqvwage::basicToContext()
{
    Context& c = ctx();
    const Employee& m = *emp_;
    c.m1salary = double(m.salary);
    c.m1rate = double(m.rate);
    c.m1days = double(m.days);
    c.m1nstsal = double(m.nstsal);
    c.m1nstrate = double(m.nstrate);
    // The US$ base as shown (typed, or as loaded): the split make-up shares it out.
    c.m1baserate = double(m.baserate);
    c.m1stime = double(m.stime);
    c.m1grade = m.grade;
    c.m1minwage = m.minwage;
}

// The way back after a rule has run: only salary, rate and their US$ counterparts are taken over,
// so days, grade and base rate remain those of the screen.
void Tqvwage::basicFromContext()
{
    const Context& c = ctx();
    Employee& m = *emp_;
    m.salary = c.m1salary;
    m.rate = c.m1rate;
    m.nstsal = c.m1nstsal;
    m.nstrate = c.m1nstrate;
}

// The grade's minimum wage and, in split-salary mode, the basic split between the currencies.
void Tqvwage::applyMinimumAndSplit(bool minimum, bool split)
{
    try {
        // The minimum comes before the split, which then divides the raised basic. If either rule
        // fails, basicFromContext() is not reached and the employee keeps the figures he had.
        basicToContext();
        if (minimum)
            d80minwage();
        if (split)
            d182splitmakeup();
        basicFromContext();
    } catch (const DbError& err) {
        dialogs().message(err.message());
    }
}

// The category allowance for the days absent, put into its line.
void Tqvwage::placeCategoryAllowance()
{
    Context& c = ctx();
    Employee& m = *emp_;
    // Companies without a category allowance code, and employees without a category, have nothing
    // to place.
    if (c.p7catallow <= 0 || m.cat.isEmpty())
        return;
    long double amount = 0;
    try {
        c.m1grade = m.grade;
        c.m1cat = m.cat;
        // Grade and category are read from the context, which was set just above. The allowance
        // stays 0 when the category is not found or gives no rate for these days absent.
        f129locategrade();
        f290locatecat();
        if (c.foundflag == kY) {
            l(QStringLiteral("lblcatname"))->setText(c.c11desc);
            const std::array<long double, 7> day{c.c11day0, c.c11day1, c.c11day2, c.c11day3, c.c11day4, c.c11day5, c.c11day6};
            const long double rate = wage::categoryDayRate(m.daysoff, day);
            if (rate != 0) {
                // The rule gives no result when the company's normal time cannot be used; the
                // operator is told and the amount stays 0.
                if (const auto a = wage::categoryAllowance(rate, c.g1usdportion, c.c2normaltime, m.days))
                    amount = *a;
                else
                    dialogs().message(kCategoryNoNormalDays);
            }
        }
    } catch (const DbError& err) {
        dialogs().message(err.message());
        return;
    }
    // The rule looks at the first ten lines and counts its arrays from 0, so line n is passed as
    // element n - 1. Its answer is a line number again, with 0 meaning that no line is available.
    std::array<int, 10> codes{};
    std::array<long double, 10> amounts{};
    for (int n = 1; n <= 10; ++n) {
        codes[size_t(n - 1)] = lines_[size_t(n)].code;
        amounts[size_t(n - 1)] = lines_[size_t(n)].amount;
    }
    const int at = wage::categoryLine(codes, amounts, c.p7catallow);
    if (at == 0) {
        dialogs().message(wage::kTooManyAllowances);
        return;
    }
    if (amount == 0 && lines_[size_t(at)].code != c.p7catallow)
        return;   // no allowance and no line of it: nothing to change
    // An amount of 0 empties the line that held the allowance before, so an employee who loses it
    // does not keep the old figure.
    lines_[size_t(at)] = amount == 0 ? WageLine{} : WageLine{c.p7catallow, 0, amount, 0};
    // While an employee is being loaded showEmployee() draws and totals everything itself a little
    // later.
    if (!loading_) {
        showAllowanceLine(at);
        recompute();
    }
}

// Accepts the amount paid this month towards arrears. Once pay has been generated it may not
// exceed what the employee is owed; before that the net of the month is not known and the amount
// is taken as typed.
void Tqvwage::pdnowExit()
{
    QLineEdit* box = e(QStringLiteral("edtpdnow"));
    long double value = 0;
    if (!readAmount(box, 2, value)) {
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    Employee& m = *emp_;
    if (generatedRead_ == kY) {
        // What the employee is still due: his arrears less what is paid now, plus this month's net.
        try {
            TranRegisters& r = tranregs();
            b140startarr();
            r.arrearsbf = double(m.arrears);
            b135tranarrears();
            // An employee with 500 outstanding and a net of 50 is due 550: paying 550 leaves 0 and
            // is accepted, paying 600 gives -50 and is refused.
            const long double due = r.outstanding - value + readMonth(shownNumber_).net;
            if (due < 0) {
                dialogs().message(QStringLiteral("Amount Paid more than Employee Due"));
                put(box, entryTextOf(box));
                box->setFocus();
                return;
            }
        } catch (const DbError& err) {
            dialogs().message(err.message());
            put(box, entryTextOf(box));
            return;
        }
    }
    m.pdnow = value;
    markChanged();
    put(box, fmt(value, QStringLiteral("##,##0.00")));
}

// Takes the days absent as a whole number and places the category allowance again, since its rate
// depends on them. A negative number becomes 0 with an empty box, and the cursor stays there.
void Tqvwage::daysoffExit()
{
    QLineEdit* box = e(QStringLiteral("edtdaysoff"));
    int value = 0;
    if (!readWholeNumber(box->text(), value)) {
        dialogs().message(kWageNonNumeric);
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    markChanged();
    if (value < 0) {
        emp_->daysoff = 0;
        put(box, QString());
        box->setFocus();
    } else {
        emp_->daysoff = value;
        put(box, fmt(value, QStringLiteral("##0")));
    }
    placeCategoryAllowance();
}

// Removes all lines with the company's automatic codes and places anew those that the employee is
// entitled to. Because the old ones go first, repeated calls do not pile up lines, and an
// allowance he no longer gets disappears.
void Tqvwage::placeAutomaticAllowances()
{
    const Employee& m = *emp_;
    for (int k = 0; k < 4; ++k)
        for (int n = 1; n <= linecount_; ++n)
            if (autocodes_[size_t(k)] > 0 && lines_[size_t(n)].code == autocodes_[size_t(k)])
                lines_[size_t(n)] = WageLine{};
    // With neither a local nor a US$ salary the quantity becomes 0, and no automatic allowance is
    // placed.
    const bool paid = m.salary != 0 || m.nstsal != 0;
    for (int k = 0; k < 4; ++k) {
        const int code = autocodes_[size_t(k)];
        if (code <= 0 || m.autos[size_t(k)] != kY)
            continue;
        const AllowCode a = allowcodes_.value(code);
        const bool daily = a.type == QLatin1String("D");
        // A daily code is paid for the net days at its rate, so 20 net days at 2.50 give 50.00.
        // The others are paid once, with the company's fixed amount.
        const long double qty = paid ? (daily ? m.nettime : 1) : 0;
        const long double amount = b10cents(daily ? a.rate * m.nettime : autoamounts_[size_t(k)]);
        // The fourth allowance, index 3, may be negative; the first three need a positive amount.
        const bool amountOk = k == 3 ? amount != 0 : amount > 0;
        if (!amountOk || qty == 0)
            continue;
        // Takes the first line without a code and an amount. If the layout is full the allowance
        // is not placed.
        for (int n = 1; n <= linecount_; ++n)
            if (lines_[size_t(n)].code == 0 && lines_[size_t(n)].amount == 0) {
                lines_[size_t(n)] = WageLine{code, qty, amount, 0};
                break;
            }
    }
}

// True only when the company uses automatic allowances, the code is one of its four and this
// employee's switch for it is Y. Other employees may enter the same code by hand.
bool Tqvwage::isAutomaticCode(int code) const
{
    if (!autoOn_ || code == 0)
        return false;
    for (int i = 0; i < 4; ++i)
        if (code == autocodes_[size_t(i)] && emp_->autos[size_t(i)] == kY)
            return true;
    return false;
}

// Empties the line in the values and on the screen. The totals are left to the caller, and the
// callers here go on to recompute().
void Tqvwage::clearLine(int n)
{
    lines_[size_t(n)] = WageLine{};
    showAllowanceLine(n);
}

// Works out amount and US$ amount of line n from its quantity and its code. It collects all that
// the rule needs in one LineInput, has the rates filled in by the pay rules for the types that
// need them, and stores the result in the line. It draws nothing.
void Tqvwage::valueLine(int n)
{
    const Context& c = ctx();
    WageLine& line = lines_[size_t(n)];
    const AllowCode code = allowcodes_.value(line.code);
    wage::LineInput in;
    in.type = code.type.isEmpty() ? QChar() : code.type.at(0);
    in.code = line.code;
    in.quantity = line.qty;
    in.currency = code.currency;
    in.coderate = code.rate;
    in.graderate = code.graderate.isEmpty() ? QChar() : code.graderate.at(0);
    in.amount = line.amount;
    in.usdamount = line.usdamount;
    in.lrate = emp_->lrate;
    in.usdleaveline = c.q1flag34 == QLatin1String("U") && c.p7flag122 != QLatin1String("A");
    in.usdcodes = c.usdcodes;
    in.bothmode = c.bothmode;
    in.otrate = emp_->rate;
    in.usdotbase = emp_->nstrate;
    in.zwgotbase = emp_->rate;
    in.timehd = c.c2timehd;
    in.hpday = c.c2hpday;
    in.inhouserates = c.q1flag42 == kY;
    in.automatic = isAutomaticCode(line.code);
    in.colacode = wagelines::isColaCode(line.code);
    if (QStringLiteral("OUDCL").contains(in.type)) {
        // The in-house rate, the overtime bases and the leave rates as the pay rules give them.
        try {
            linesToRules();
            // The plain rates set above are the starting values. If the rules fail with a database
            // error the message is shown and the line is still valued, with those starting rates.
            const wagelines::LineRates r = wagelines::lineRates(line.code);
            in.otrate = r.inhouse;
            in.usdotbase = r.usdot;
            in.zwgotbase = r.zwgot;
            in.usdlrate = r.usdlrate;
            in.gradebonusrate = r.gradebonus;
        } catch (const DbError& err) {
            dialogs().message(err.message());
        }
    }
    if (in.type == QLatin1Char('R') || in.type == QLatin1Char('G')) {
        try {
            basicToContext();
            if (in.type == QLatin1Char('R')) {
                // The rate difference: the current rate less the last updated period's.
                f138diffrate();
                // Unlike the rates above, a failure here ends the function, because a back-pay
                // line has no other rate to fall back on; the line keeps the amount it had.
                in.ratediff = payemp().diffrate;
            } else {
                // A gratuity: the years of service and the gratuity of the code.
                ctx().allowcode = line.code;
                d69calcgratuity();
                // A gratuity fills its quantity as well, with the years of service, and returns
                // without going through the general rule. Its US$ part is kept only for a code in
                // both currencies.
                line.qty = payemp().gratyears;
                line.amount = b10cents(payemp().gratuity);
                line.usdamount = code.currency == QLatin1String("B") ? b10cents(payemp().usdgratuity) : 0;
                return;
            }
        } catch (const DbError& err) {
            dialogs().message(err.message());
            return;
        }
    }
    const wage::LineValue v = wage::lineAmount(in);
    // Remembered per line so that showAllowanceLine() can show the rate a leave or back-pay line
    // was really valued at.
    lineRates_[size_t(n)] = v.rate;
    line.amount = v.amount;
    line.usdamount = v.usdamount;
}

// The line pass and the totals.
void Tqvwage::recompute()
{
    // Works everything derived out again after a change, in an order in which each step uses the
    // one before: short time and net basic, the lines, the automatic allowances, cash in lieu, the
    // statutory amounts, leave due, funeral cover and last the totals. The exits change the
    // employee's values first and then call this.
    const Context& c = ctx();
    Employee& m = *emp_;
    Money& money = *money_;
    // Short time.
    const wage::ShortTimeResult s = shortTime(m.stime);
    m.stamt = s.stamt;
    m.usdshortamt = s.usdshortamt;
    m.shortInNormal = s.innormal;
    // The short time is converted into the unit of the normal time before it is taken off: of 22
    // days with 2 days of short time, 20 net days remain.
    m.nettime = m.days - s.innormal;
    m.netsal = wage::netBasic(m.salary, m.stamt, s.innormal, periodTime());
    const bool shortShown = m.stime != 0;
    showEdtLbl({"nettime", "shorttime", "netsal"}, shortShown);
    showAmount(e(QStringLiteral("edtnettime")), m.nettime, QStringLiteral("##,##0.00"));
    showAmount(e(QStringLiteral("edtshorttime")), m.stamt);
    showAmount(e(QStringLiteral("edtnetsal")), m.netsal);
    shortTimeUsdBoxes();

    // Lines valued from their quantities.
    static const QString kQuantityTypes = QStringLiteral("OCLDRU");
    for (int n = 1; n <= linecount_; ++n) {
        WageLine& line = lines_[size_t(n)];
        if (line.code == 0)
            continue;
        const AllowCode code = allowcodes_.value(line.code);
        const QChar type = code.type.isEmpty() ? QChar() : code.type.at(0);
        // A daily allowance is always for the net days, so its quantity is set before it is valued
        // and follows each change of short time.
        if (type == QLatin1Char('D'))
            line.qty = m.nettime;
        // A gratuity does not wait for a quantity, since valuing it supplies one.
        if (type == QLatin1Char('G')) {
            valueLine(n);
            continue;
        }
        if (line.qty != 0 && kQuantityTypes.contains(type)) {
            valueLine(n);
            // A quantity line that comes out at nothing in both currencies is removed instead of
            // staying as a code without pay.
            if (line.amount == 0 && line.usdamount == 0)
                line = WageLine{};
        }
    }
    // The automatic allowances of the employee, put in again while pay periods remain in the year.
    if (autoOn_ && c.c2pdaysleft > 0)
        placeAutomaticAllowances();

    // Cash in lieu of leave, when it is automatic.
    if (autocill_) {
        int free = 0;
        for (int n = 1; n <= linecount_; ++n) {
            if (lines_[size_t(n)].code == 8)
                lines_[size_t(n)] = WageLine{};
            if (free == 0 && lines_[size_t(n)].code == 0 && lines_[size_t(n)].qty == 0 && lines_[size_t(n)].amount == 0)
                free = n;
        }
        // The leave allowance is what is paid out as cash in lieu. The line is made only when
        // there are days in the period and a leave rate in at least one currency.
        money.cashlieu = money.lveallow;
        if (money.cashlieu != 0 && m.days > 0 && (m.lrate != 0 || usdLeaveRate() != 0)) {
            const int at = free == 0 ? 1 : free;
            // The amount from the local leave rate is a first value; valueLine() then sets the
            // final amounts under the code's own rules.
            lines_[size_t(at)] = WageLine{8, money.cashlieu, wage::cashInLieu(money.cashlieu, m.lrate), 0};
            valueLine(at);   // a leave rate in US$ values it in US$
        }
    }
    // NSSA, pension and the NEC levy, where the company works them out.
    computeStatutory();

    // Without automatic cash in lieu, the leave days paid are those of the leave lines.
    if (!autocill_) {
        long double days = 0;
        // Only the first ten lines are looked at, also in the twenty-line layout. Lines of types
        // I, C and L count, so 3 days on one and 2 on another give 5 days paid.
        for (int n = 1; n <= std::min(10, linecount_); ++n) {
            const QString type = allowcodes_.value(lines_[size_t(n)].code).type;
            if (lines_[size_t(n)].code != 0 && (type == QLatin1String("I") || type == QLatin1String("C") || type == QLatin1String("L")))
                days += lines_[size_t(n)].qty;
        }
        money.cashlieu = days;
    }
    // Leave due and its value follow the leave lines.
    leave_->leaveLines(money.cashlieu, money.lvedue, money.lveallow, m.lrate);

    // Funeral cover as a share of the net basic, when the company works it out.
    if (c.p7autofun == QLatin1String("Z") || m.deductfun != kY) {
        money.fune = money.func = 0;
    } else if (c.p7autofun != kN) {
        // A percentage of the net basic: at 2 per cent, a net basic of 500 gives 10.00. When the
        // company does not work the cover out, both branches are passed over and the typed amounts
        // remain.
        money.fune = b10cents(roundEven(m.netsal * c.p7fune) / 100);
        money.func = b10cents(roundEven(m.netsal * c.p7func) / 100);
    }
    showAmount(e(QStringLiteral("edtfune")), money.fune);
    showAmount(e(QStringLiteral("edtfunc")), money.func);
    // Skipped during loading, when the lines are drawn later by showEmployee(); drawing them here
    // as well would do the work twice.
    if (!loading_) {
        for (int n = 1; n <= linecount_; ++n)
            showAllowanceLine(n);
        for (int n = 1; n <= 10; ++n)
            showDeductionLine(n);
    }
    // The colours come after the lines, because they depend on the codes now in them.
    lineColours();
    showSummary();
}

// Adds up the summary from the values in memory. It covers an ordinary period, a special run (c2f6
// set) in which only one allowance code counts, and a final run in which sundry deductions are
// left out. It ends by refreshing the net panel, which may replace some of these figures with
// those of a finished run.
void Tqvwage::showSummary()
{
    const Context& c = ctx();
    const Employee& m = *emp_;
    const Money& money = *money_;
    const bool special = !isNo(c.c2f6);
    const bool finalfds = !isNo(c.c3finalfds);
    int specialCode = 0;
    if (special) {
        bool isNumber = false;
        const int v = c.c2f6.trimmed().toInt(&isNumber);
        // Y gives -1, which matches no line, a number gives 70 plus that number, so 3 stands for
        // code 73, and any other text gives code 4.
        specialCode = c.c2f6 == kY ? -1 : isNumber ? 70 + v : 4;
    }
    long double allowances = 0, benefits = 0;
    // The rounding allowance counts in an ordinary period, and in a special run only when its code
    // is of type X.
    if (!special || allowcodes_.value(specialCode).type == QLatin1String("X"))
        allowances += money.roundall;
    for (int n = 1; n <= linecount_; ++n) {
        const WageLine& line = lines_[size_t(n)];
        if (line.code == 0)
            continue;
        const AllowCode code = allowcodes_.value(line.code);
        if (special) {
            if (line.code == specialCode)
                allowances += line.amount;
            continue;
        }
        // While the employee is paid in more than the local currency, a line of another currency
        // is kept out of the local totals. Leave lines of type C stay in when q1flag34 is Y.
        if (!c.zwgonly && !c.usdmode && code.currency != kN && !(c.q1flag34 == kY && code.type == QLatin1String("C")))
            continue;
        // Benefits are totalled separately and do not enter the gross below.
        if (code.type == QLatin1String("B"))
            benefits += line.amount;
        else
            allowances += line.amount;
    }
    // In a special run the basic is not paid, so the gross consists of the allowance alone.
    const long double gross = special ? allowances : m.netsal + allowances;
    long double sundry = 0;
    if (!special && !finalfds) {
        sundry = money.roundbf;
        for (int n = 1; n <= 10; ++n)
            sundry += dedns_[size_t(n)].amount;
    }
    long double standard = 0;
    if (!special)
        standard = money.pensione + money.medaide + money.medaiddep + money.nssae + money.nece + money.fune + money.gratuity
                   + money.savings + money.negbf + money.union_;
    // The sums are worked out either way, but the boxes are touched only while the summary is
    // open.
    if (summaryShown_) {
        put(e(QStringLiteral("edtbasic")), special || finalfds ? QStringLiteral("0") : fmt(m.netsal));
        showAmount(e(QStringLiteral("edtxdedns")), standard);
        showAmount(e(QStringLiteral("edtgross")), gross);
        showAmount(e(QStringLiteral("edttotearn")), allowances);
        showAmount(e(QStringLiteral("edtben")), benefits);
        e(QStringLiteral("edtben"))->setVisible(benefits != 0);
        l(QStringLiteral("lblben"))->setVisible(benefits != 0);
        showAmount(e(QStringLiteral("edttotdedn")), sundry);
        e(QStringLiteral("edtnegall"))->setVisible(money.negall != 0);
        l(QStringLiteral("lblnegall"))->setVisible(money.negall != 0);
        put(e(QStringLiteral("edtnegall")), money.negall == 0 ? QString() : fmt(money.negall));
    }
    showNetPanel();
}

// Shows net pay, PAYE and the US$ figures, which this screen does not work out itself: they come
// from the month-to-date row, and only after pay was generated or calculated. All the boxes are
// hidden first, so an employee without figures shows none.
void Tqvwage::showNetPanel()
{
    const Context& c = ctx();
    for (const char* n : {"nstnet", "nstpaye", "nstgross", "netpay", "paye", "takehome"}) {
        e(QStringLiteral("edt") + QString::fromLatin1(n))->hide();
        l(QStringLiteral("lbl") + QString::fromLatin1(n))->hide();
    }
    if (!summaryShown_ || !employeeShown_)
        return;
    const bool usd = c.anyusd && c.p7flag122 != QLatin1String("A") && c.p7flag122 != kN;
    if (usd) {
        e(QStringLiteral("edtnstgross"))->show();
        l(QStringLiteral("lblnstgross"))->show();
    }
    // Before any pay run only the US$ gross can be given: the US$ salary less its short time, not
    // below 0.
    if (generatedRead_ != kY && !calculated_) {
        const long double usdgross = std::max<long double>(0, emp_->nstsal - emp_->usdshortamt);
        showAmount(e(QStringLiteral("edtnstgross")), usdgross);
        return;
    }
    const MonthFigures f = readMonth(shownNumber_);
    for (const char* n : {"netpay", "paye"}) {
        e(QStringLiteral("edt") + QString::fromLatin1(n))->show();
        l(QStringLiteral("lbl") + QString::fromLatin1(n))->show();
    }
    if (usd && c.p7flag122 != QLatin1String("A"))
        for (const char* n : {"nstnet", "nstpaye"}) {
            e(QStringLiteral("edt") + QString::fromLatin1(n))->show();
            l(QStringLiteral("lbl") + QString::fromLatin1(n))->show();
        }
    if (!f.found)
        return;
    // From here on the stored figures of the run replace the sums that showSummary() has just put
    // into the same boxes, so deductions, gross and net on the panel belong to one calculation.
    showAmount(e(QStringLiteral("edtnetpay")), f.net);
    showAmount(e(QStringLiteral("edtpaye")), f.paye);
    showAmount(e(QStringLiteral("edttotdedn")), f.odedns);
    showAmount(e(QStringLiteral("edtxdedns")), f.dedns);
    showAmount(e(QStringLiteral("edtgross")), f.gross);
    showAmount(e(QStringLiteral("edtnstgross")), f.nstgr);
    showAmount(e(QStringLiteral("edtnstnet")), f.nstnet);
    showAmount(e(QStringLiteral("edtnstpaye")), f.nstpaye);
    if (f.takehome != 0) {
        e(QStringLiteral("edttakehome"))->show();
        l(QStringLiteral("lbltakehome"))->show();
        showAmount(e(QStringLiteral("edttakehome")), f.takehome);
    }
    QPalette pal = e(QStringLiteral("edtpaye"))->palette();
    // Red marks an employee with a second job, blue the others. It is the text colour, which
    // paintBox() leaves alone.
    pal.setColor(QPalette::Text, emp_->otherjob == kY ? Qt::red : Qt::blue);
    e(QStringLiteral("edtpaye"))->setPalette(pal);
}

// Turns the summary on or off. The figures are filled again on opening, because showSummary()
// writes nothing while it is closed, and the contributions are refreshed since the loan boxes show
// only together with the summary.
void Tqvwage::btnsummaryClick()
{
    summaryShown_ = !summaryShown_;
    btnsummary->setText(summaryShown_ ? QStringLiteral("Hide Summary") : QStringLiteral("Show Summary"));
    summaryPanel->setVisible(summaryShown_);
    if (employeeShown_) {
        leave_->refreshLoans(money_->loanamt, money_->loanbal);
        showSummary();
        showContributions();
    }
}

// ---- box exits ------------------------------------------------------------------------------------

void Tqvwage::normalColour(QLineEdit* box)
{
    // Whether a box is a US$ box depends on its name alone, looked up in kUsdBoxes; a new US$ box
    // has to be added there to get the highlight colour.
    const QString name = box->objectName();
    const bool usd = std::any_of(std::begin(kUsdBoxes), std::end(kUsdBoxes), [&name](const char* n) { return name == QLatin1String(n); });
    paintBox(box, usd ? ctx().highlightcolour : ctx().backcolour);
}

// The one exit of all the boxes. It sorts out the cases in which leaving means nothing, then hands
// over to the exit that belongs to the box's name. Those exits check the text, change the
// employee's values, mark the change and work the totals out again.
void Tqvwage::leaveBox(QLineEdit* box)
{
    // Every shared handler below compares against this box's own text of entry.
    ctx().entrytext = entryTextOf(box);
    normalColour(box);
    const QString name = box->objectName();
    // The colour is restored before this test, so read-only boxes and boxes left during loading
    // return to normal too.
    if (loading_ || box->isReadOnly())
        return;
    // The employee number works also while no employee is shown.
    if (name == QLatin1String("edtempno")) {
        edtempnoExit();
        return;
    }
    if (!employeeShown_)
        return;
    if (name == QLatin1String("edtsuperpass")) {
        superpassExit();
        return;
    }
    // An unchanged text ends here, so tabbing through the screen neither marks a change nor
    // recalculates. The number and password boxes are dealt with above because for them leaving
    // matters even when the text is the same.
    if (!differsFromEntry(box))
        return;
    if (name.startsWith(QLatin1String("edtcd")))
        allowanceCodeExit(name.mid(5).toInt());
    else if (name.startsWith(QLatin1String("edtq")))
        quantityExit(name.mid(4).toInt());
    else if (name.startsWith(QLatin1String("edtamt")))
        allowanceAmountExit(name.mid(6).toInt());
    else if (name.startsWith(QLatin1String("edtdamt")))
        deductionAmountExit(name.mid(7).toInt());
    else if (name.startsWith(QLatin1String("edtded")))
        deductionCodeExit(name.mid(6).toInt());
    else if (name == QLatin1String("edtsalary"))
        salaryExit(box);
    else if (name == QLatin1String("edtrate"))
        rateExit();
    else if (name == QLatin1String("edtdays"))
        daysExit();
    else if (name == QLatin1String("edtstime"))
        stimeExit();
    else if (name == QLatin1String("edtusdsal"))
        usdsalExit();
    else if (name == QLatin1String("edtnstrate"))
        nstrateExit();
    else if (name == QLatin1String("edtnstsal"))
        nstsalExit();
    else if (name == QLatin1String("edtbaserate"))
        baserateExit();
    else if (name == QLatin1String("edtnormaldays"))
        normaldaysExit();
    else if (name == QLatin1String("edtlveallow"))
        lveallowExit();
    else if (name == QLatin1String("edtlveperiods"))
        lveperiodsExit();
    else if (name == QLatin1String("edtdaysoff"))
        daysoffExit();
    else if (name == QLatin1String("edtpdnow"))
        pdnowExit();
    else if (name == QLatin1String("edtlvetaken")) {
        // Shown back with three decimals; the leave figures do not change.
        long double value = 0;
        if (readAmount(box, 3, value)) {
            markChanged();
            put(box, fmt(value, kQtyMask));
        } else {
            put(box, entryTextOf(box));
        }
    }
    else if (name == QLatin1String("edtnetreqd") || name == QLatin1String("edtusdnetreqd"))
        netreqdExit(box);
    else if (leave_->leaveBox(box))
        return;
    else if (std::find_if(std::begin(kContributionBoxes), std::end(kContributionBoxes),
                          [&name](const char* n) { return name == QLatin1String(n); })
             != std::end(kContributionBoxes))
        contributionExit(box);
}

// Asks for the supervisor password without blocking: the change is stored as a function and the
// password box gets the focus. superpassExit() later runs either apply or cancel. Callers must
// therefore not expect the change to be made when this returns, unless the lock was already open.
void Tqvwage::askSuperPass(std::function<void()> apply, std::function<void()> cancel)
{
    if (salaryUnlocked_) {
        apply();
        return;
    }
    // Kept until the password box is left. A pending passApply_ is also the sign that a question
    // is open.
    passApply_ = std::move(apply);
    passCancel_ = std::move(cancel);
    e(QStringLiteral("edtpdesc"))->hide();
    e(QStringLiteral("edtcdesc"))->hide();
    l(QStringLiteral("lblsuperpass"))->show();
    QLineEdit* pw = e(QStringLiteral("edtsuperpass"));
    put(pw, QString());
    pw->show();
    pw->setFocus();
}

void Tqvwage::superpassExit()
{
    QLineEdit* pw = e(QStringLiteral("edtsuperpass"));
    // Nothing is pending, so leaving the box has no meaning. This also catches the exit caused
    // when the box is hidden after its answer has been dealt with.
    if (!passApply_)
        return;
    auto close = [this, pw] {
        put(pw, QString());
        pw->hide();
        l(QStringLiteral("lblsuperpass"))->hide();
        e(QStringLiteral("edtpdesc"))->show();
        e(QStringLiteral("edtcdesc"))->show();
    };
    const QString typed = pw->text();
    if (typed.isEmpty()) {
        // No password: the old value stands.
        auto cancel = std::move(passCancel_);
        passApply_ = nullptr;
        close();
        if (cancel)
            cancel();
        return;
    }
    if (!passwordMatches(typed, ctx().c2superpass)) {
        // OK gives another attempt with an empty box; cancelling ends the question, restores the
        // old figures and moves on to the days.
        if (dialogs().okCancel(kWageInvalidPassword)) {
            put(pw, QString());
            pw->setFocus();
            return;
        }
        auto cancel = std::move(passCancel_);
        passApply_ = nullptr;
        close();
        if (cancel)
            cancel();
        e(QStringLiteral("edtdays"))->setFocus();
        return;
    }
    // Opens the lock for all later changes on this screen, then runs the stored change after the
    // password box has gone.
    salaryUnlocked_ = true;
    auto apply = std::move(passApply_);
    passApply_ = nullptr;
    passCancel_ = nullptr;
    close();
    apply();
}

void Tqvwage::salaryExit(QLineEdit* box)
{
    // An empty text of entry means that no salary was being shown, and there is nothing to
    // replace.
    if (entryTextOf(box).isEmpty())
        return;
    const Context& c = ctx();
    long double value = 0;
    if (!readLockedAmount(box, 2, value)) {
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    // The rate follows from the salary and the days, so a period without days cannot take a
    // salary: the entry is refused and the old one put back.
    const auto rate = wage::rateFromSalary(value, emp_->days);
    if (!rate) {
        dialogs().message(wage::kDaysZero);
        put(box, entryTextOf(box));
        return;
    }
    const QString old = entryTextOf(box);
    put(box, old);   // the old value until the new one is accepted
    const bool farmusd = c.farmusd;
    // The value and the rate are captured as they were when the box was left, since the box itself
    // already shows the old salary again. For farm staff paid in US$ the figure goes to the US$
    // salary.
    askSuperPass(
        [this, farmusd, value, rate] {
            Employee& m = *emp_;
            if (farmusd)
                m.nstsal = value;
            else
                m.salary = value;
            m.rate = *rate;
            markChanged();
            showBasic();
            recompute();
        },
        [this] { showBasic(); });
}

void Tqvwage::rateExit()
{
    QLineEdit* box = e(QStringLiteral("edtrate"));
    if (entryTextOf(box).isEmpty())
        return;
    // The box is read to four decimals, the precision in which rates are shown.
    long double value = 0;
    if (!readLockedAmount(box, 4, value)) {
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    put(box, entryTextOf(box));
    askSuperPass(
        [this, value] {
            const Context& c = ctx();
            Employee& m = *emp_;
            // Under split salaries (q1flag57) neither figure is changed. With the US$ guide
            // (q1flag60) the typed rate is the US$ rate; otherwise it is local, and 12.50 a day
            // over 22 days gives a salary of 275.00.
            if (c.q1flag57 == kN) {
                if (c.q1flag60 == kY) {
                    m.nstrate = value;
                    m.nstsal = value * m.days;
                } else {
                    m.rate = value;
                    m.salary = b10cents(value * m.days);
                }
            }
            markChanged();
            showBasic();
            recompute();
        },
        [this] { showBasic(); });
}

// Changes the days of the period. What follows depends on how the company pays: with split
// salaries the minimum and split are worked out first and both salaries follow their rates;
// salaried staff keep the salary and get new rates; wage staff keep the rates and get new
// salaries.
void Tqvwage::daysExit()
{
    QLineEdit* box = e(QStringLiteral("edtdays"));
    if (entryTextOf(box).isEmpty())
        return;
    const Context& c = ctx();
    long double days = 0;
    if (!readAmount(box, 2, days)) {
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    Employee& m = *emp_;
    if (c.q1flag57 == kY) {
        // Set before the split, which reads the days through the context; the other two branches
        // leave it to the common assignment below.
        m.days = days;
        applyMinimumAndSplit(m.minwage == kY, true);
        m.salary = b10cents(m.rate * days);
        m.nstsal = b10cents(m.nstrate * days);
    } else if (c.c2sw != QLatin1String("W")) {
        // A salary of 440 over 22 days gives a rate of 20, over 20 days a rate of 22.
        const auto rate = wage::centsRate(m.salary, days);
        if (!rate) {
            // The rate would be worked out from no days: refused, the old days stand.
            dialogs().message(wage::kDaysZero);
            put(box, entryTextOf(box));
            return;
        }
        m.rate = *rate;
        m.nstrate = *wage::centsRate(m.nstsal, days);
    } else {
        m.salary = b10cents(m.rate * days);
        m.nstsal = b10cents(m.nstrate * days);
        static const QStringList kMinimumSectors{QStringLiteral("Min"), QStringLiteral("Agr"), QStringLiteral("Hor"),
                                                 QStringLiteral("Tim"), QStringLiteral("Lum"), QStringLiteral("Tra"),
                                                 QStringLiteral("Eng")};
        // The US$ part of his minimum wage, once the minimum-wage rules have worked one out.
        if (days == c.c2normaltime && m.minwage == kY && kMinimumSectors.contains(c.p7sector) && c.usdmin > 0)
            m.nstsal = c.usdmin;
    }
    m.days = days;
    markChanged();
    // The leave is pro-rated to the new days before anything is shown. afterDaysChange() stands
    // before recompute(), because it may drop the short time that recompute() takes off.
    leave_->proRata(money_->lveallow, emp_->lrate);
    showBasic();
    afterDaysChange();
    recompute();
}

void Tqvwage::stimeExit()
{
    const Context& c = ctx();
    QLineEdit* box = e(QStringLiteral("edtstime"));
    Employee& m = *emp_;
    long double value = 0;
    // An empty box is valid and means no short time, so it is not sent to the amount reader.
    if (!box->text().trimmed().isEmpty() && !readAmount(box, 2, value)) {
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    if (value < 0) {
        dialogs().message(kWageNegativeShortTime);
        m.stime = 0;
        put(box, QString());
        recompute();
        return;
    }
    // Short time longer than the period is dropped altogether and the totals are worked out
    // without it; the old value does not come back.
    if (shortTimeTooLong(value)) {
        m.stime = 0;
        put(box, QString());
        recompute();
        return;
    }
    markChanged();
    m.stime = value;
    put(box, value == 0 ? QString() : fmt(value, QStringLiteral("##,##0.00")));
    if (c.p7sector == QLatin1String("Min") && value != 0) {
        // Mining: the US$ salary follows the short time, from the full period's US$ salary.
        if (const auto usd = wage::miningUsdSalary(m.days, shortTime(value).innormal, fullPeriodUsd(), c.c2normaltime))
            m.nstsal = *usd;
        else
            dialogs().message(wage::kNormalTimeZero);
    } else if (c.p7sector == QLatin1String("Min")) {
        m.nstsal = fullPeriodUsd();   // no short time: the whole period's
    }
    leave_->proRata(money_->lveallow, emp_->lrate);
    recompute();
    btnupdate2->setFocus();
}

// Takes a typed US$ salary and derives its rate from the days. Because the amount decides whether
// the employee is paid in US$ at all, the currency switches of the context are set again here,
// before the boxes and totals that depend on them. Companies with split salaries do not use it.
void Tqvwage::usdsalExit()
{
    Context& c = ctx();
    if (c.q1flag57 != kN)
        return;
    QLineEdit* box = e(QStringLiteral("edtusdsal"));
    long double value = 0;
    if (!readAmount(box, 2, value)) {
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    const auto rate = wage::usdRateFromSalary(value, emp_->days);
    if (!rate) {
        dialogs().message(wage::kDaysZero);
        put(box, entryTextOf(box));
        return;
    }
    Employee& m = *emp_;
    m.nstsal = value;
    m.nstrate = *rate;
    // The new full-period figure, from which mining short time is later taken off.
    fullUsd_ = value;
    markChanged();
    // A US$ salary of 0 does not make him local alone while one of his allowance lines is still in
    // US$.
    if (m.nstsal != 0 || hasUsdLines()) {
        c.zwgonly = false;
        c.bothmode = c.mixmode = c.anyusd = true;
    } else {
        c.zwgonly = true;
        c.bothmode = c.mixmode = c.anyusd = false;
    }
    showBasic();
    recompute();
}

void Tqvwage::nstrateExit()
{
    QLineEdit* box = e(QStringLiteral("edtnstrate"));
    if (entryTextOf(box).isEmpty())
        return;
    long double value = 0;
    if (!readLockedAmount(box, 4, value)) {
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    put(box, entryTextOf(box));
    askSuperPass(
        [this, value] {
            emp_->nstrate = value;
            // The US$ salary follows the rate over the days of the period, and it also becomes the
            // full-period figure for later short time.
            emp_->nstsal = value * emp_->days;
            fullUsd_ = emp_->nstsal;
            markChanged();
            showBasic();
            recompute();
        },
        [this] { showBasic(); });
}

void Tqvwage::nstsalExit()
{
    QLineEdit* box = e(QStringLiteral("edtnstsal"));
    if (entryTextOf(box).isEmpty())
        return;
    long double value = 0;
    if (!readLockedAmount(box, 2, value)) {
        put(box, entryTextOf(box));
        return;
    }
    put(box, entryTextOf(box));
    askSuperPass(
        [this, value] {
            // The portion is taken as typed; the rate is not derived from it here.
            emp_->nstsal = value;
            fullUsd_ = value;
            markChanged();
            showBasic();
            recompute();
        },
        [this] { showBasic(); });
}

void Tqvwage::baserateExit()
{
    QLineEdit* box = e(QStringLiteral("edtbaserate"));
    if (entryTextOf(box).isEmpty())
        return;
    long double value = 0;
    if (!readAmount(box, 2, value)) {
        put(box, entryTextOf(box));
        return;
    }
    if (value < 0) {
        dialogs().message(kWageInvalidValue);
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    Employee& m = *emp_;
    // Kept in the form in which it is stored, so the figure shown does not change when the
    // employee is read back after a save.
    m.baserate = wage::storedBaseRate(value);
    markChanged();
    const Context& c = ctx();
    if (c.q1flag57 != kN) {
        // With split salaries the base is shared out between the currencies by the rule, without
        // applying the minimum wage again.
        applyMinimumAndSplit(false, true);
    } else if (m.baserate > 0 && c.q1flag60 == kY) {
        // The US$ guide: the base rate at the market rate gives the salary (or the wage rate).
        const long double local = m.baserate * c.q1greyrate;
        if (c.c2sw == QLatin1String("W")) {
            // In a wage company the converted base is the rate: 2 US$ at a market rate of 25 gives
            // 50 a day, and the salary follows over the days. In the other branch the converted
            // base is the salary itself and the rate follows from it.
            m.rate = b09fourdec(local);
            m.salary = b10cents(m.rate * m.days);
        } else {
            m.salary = b10cents(local);
            if (const auto rate = wage::rateFromSalary(m.salary, m.days))
                m.rate = *rate;
        }
        e(QStringLiteral("edtsalary"))->setReadOnly(true);
        e(QStringLiteral("edtrate"))->setReadOnly(true);
    }
    showBasic();
    recompute();
}

void Tqvwage::normaldaysExit()
{
    QLineEdit* box = e(QStringLiteral("edtnormaldays"));
    long double value = 0;
    if (!readAmount(box, 2, value)) {
        put(box, entryTextOf(box));
        return;
    }
    emp_->normaldays = value;
    showAmount(box, value);
    markChanged();
    // The standard days enter the leave calculation, so the leave allowance and the leave rate are
    // brought up to date.
    leave_->proRata(money_->lveallow, emp_->lrate);
}

void Tqvwage::lveallowExit()
{
    QLineEdit* box = e(QStringLiteral("edtlveallow"));
    long double value = 0;
    // The text is read directly, with the thousands commas taken out, since this box is a quantity
    // and has its own test for a feasible value. Unreadable text and a figure that is not feasible
    // are refused alike.
    const std::optional<long double> typed = textToFloat(box->text().remove(QLatin1Char(',')));
    if (!typed || !wage::leaveAllowanceFeasible(*typed)) {
        dialogs().message(wage::kFeasibleQuantity);
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    value = b11threedec(*typed);
    money_->lveallow = value;
    put(box, fmt(value, kQtyMask));
    markChanged();
    // Where cash in lieu is automatic the allowance becomes a line of its own, and in every case
    // the leave due follows it.
    recompute();
    btnupdate2->setFocus();
}

void Tqvwage::lveperiodsExit()
{
    QLineEdit* box = e(QStringLiteral("edtlveperiods"));
    int value = 0;
    if (!readWholeNumber(box->text(), value)) {
        dialogs().message(kWageNonNumeric);
        put(box, entryTextOf(box));
        return;
    }
    markChanged();
    // One digit is allowed: outside 0 to 9 the periods are set to 0, the box is emptied and the
    // cursor stays.
    if (value < 0 || value > 9) {
        money_->lveperiods = 0;
        put(box, QString());
        box->setFocus();
        return;
    }
    money_->lveperiods = value;
    put(box, fmt(value, QStringLiteral("#,##0")));
}

void Tqvwage::netreqdExit(QLineEdit* box)
{
    Context& c = ctx();
    Employee& m = *emp_;
    // A new target makes the basic found for the old one meaningless, so the recommendations are
    // dropped before the new figure is even read.
    m.basicreqd = m.zwlbasicreqd = m.usdbasicreqd = 0;
    markChanged();
    const bool usdBox = box->objectName() == QLatin1String("edtusdnetreqd");
    if (e(QStringLiteral("edtnetreqd"))->text().trimmed().isEmpty()) {
        if (usdBox)
            put(box, QString());
        put(e(QStringLiteral("edtnetreqd")), QString());
        showcalcsalary();
        return;
    }
    long double value = 0;
    if (!readAmount(box, 2, value)) {
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    if (usdBox)
        m.usdnetreqd = value;
    else if (c.q1flag77 == kN && c.p7flag122 == QLatin1String("E"))
        m.zwlnetreqd = value;
    else
        m.netreqd = value;
    showAmount(box, value, kWhole);
    c.calledfrom = oneEmployee_ ? c.calledfrom : QStringLiteral("F");
    // The calculate button depends on a target above 0, so it is shown or hidden at once.
    showcalcsalary();
}

void Tqvwage::contributionExit(QLineEdit* box)
{
    if (box->objectName() == QLatin1String("edtusdunion")) {
        // The union boxes share one exit on the local union box; the US$ union is worked out only.
        put(box, fmt(money_->usdunion));
        // From here on the local union box is the one handled, and it must have been changed
        // itself to go further.
        box = e(QStringLiteral("edtunion"));
        if (!differsFromEntry(box))
            return;
    }
    long double value = 0;
    if (!readAmount(box, 2, value)) {
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    Money& m = *money_;
    const QString name = box->objectName();
    // Ties each box to its field. Exactly one name matches, and a contribution box missing from
    // this list would be formatted and marked as changed without its value being stored.
    const std::pair<const char*, long double*> fields[] = {
        {"edtpensione", &m.pensione}, {"edtpensionc", &m.pensionc}, {"edtpenue", &m.penue},     {"edtpenuc", &m.penuc},
        {"edtpen2e", &m.gratuity},    {"edtpen2c", &m.taxable},     {"Edtmedaide", &m.medaide}, {"Edtmedaidc", &m.medaidc},
        {"edtmedaiddep", &m.medaiddep}, {"edtumedaide", &m.nstmedaide}, {"edtumedaidc", &m.nstmedaidc},
        {"edtumedaiddep", &m.umedaiddep}, {"Edtnssae", &m.nssae}, {"Edtnssac", &m.nssac}, {"Edtnece", &m.nece},
        {"Edtnecc", &m.necc},         {"edtusdnece", &m.usdnece},   {"edtusdnecc", &m.usdnecc}, {"edtunion", &m.union_},
        {"edtusdunion", &m.usdunion}, {"edtsavings", &m.savings},   {"edtfune", &m.fune},       {"edtfunc", &m.func},
        {"edtroundall", &m.roundall}, {"edtroundbf", &m.roundbf},   {"edtnegbf", &m.negbf}};
    for (const auto& [n, field] : fields)
        if (name == QLatin1String(n))
            *field = value;
    showAmount(box, value);
    markChanged();
    recompute();
}

// ---- allowance lines --------------------------------------------------------------------------

void Tqvwage::allowanceCodeExit(int n)
{
    // Checks a typed code in steps: a text that clears the line, something that is no whole
    // number, a negative number, then a code the company does not have. Each refusal puts the old
    // text back and keeps the line; a code that passes goes to applyAllowanceCode().
    QLineEdit* box = e(QStringLiteral("edtcd%1").arg(n));
    const QString text = box->text();
    currentLine_ = n;
    if (wage::clearsAllowanceLine(text, entryTextOf(box))) {
        markChanged();
        clearLine(n);
        recompute();
        btnupdate2->setFocus();
        return;
    }
    int code = 0;
    if (!readWholeNumber(text, code)) {
        dialogs().message(kWageInvalidAllowance);
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    if (code < 0) {
        dialogs().message(QStringLiteral("Invalid Allowance Code ") + QString::number(code));
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    if (!allowcodes_.contains(code) && !wage::clearingAllowanceCode(code)) {
        dialogs().message(kWageInvalidAllowance);
        put(box, entryTextOf(box));   // the line keeps what it had
        box->setFocus();
        return;
    }
    applyAllowanceCode(n, code);
}

// Puts a code into line n, for typing and for a click in the list alike. It refuses codes that may
// not be entered by hand, values the line where that can be done at once, and moves the cursor to
// what has to be typed next.
void Tqvwage::applyAllowanceCode(int n, int code)
{
    const Context& c = ctx();
    dbgallow->hide();
    markChanged();
    if (code == 8 && autocill_) {
        // Cash in lieu is worked out by itself.
        showAllowanceLine(n);
        // The line is drawn as it was, which removes the typed 8, and the cursor moves on.
        if (n < linecount_)
            e(QStringLiteral("edtcd%1").arg(n + 1))->setFocus();
        return;
    }
    if (wage::clearingAllowanceCode(code)) {
        clearLine(n);
        recompute();
        btnupdate2->setFocus();
        return;
    }
    // Brings the days, the leave rate and the years of service up to date before the checks below
    // use them; line n is passed as the one to leave out, since it is being changed.
    refreshdaysandrates(n);
    const AllowCode a = allowcodes_.value(code);
    // Every refusal takes the same way: a message, code and quantity removed from the line, and
    // the cursor back in the code box. The lambda does not recalculate.
    auto refuse = [this, n](const QString& message) {
        dialogs().message(message);
        lines_[size_t(n)].code = 0;
        lines_[size_t(n)].qty = 0;
        showAllowanceLine(n);
        e(QStringLiteral("edtcd%1").arg(n))->setFocus();
    };
    const QString named = QStringLiteral("Allowance Code ") + QString::number(code) + QLatin1Char(' ') + a.desc;
    // With this setting, as for codes in both currencies below, codes from 181 upwards are not
    // accepted: 180 passes and 181 does not.
    if (c.q1flag34 == kY && code >= 181) {
        refuse(named + QStringLiteral(" is too high for CILL Capture"));
        return;
    }
    if (a.currency == QLatin1String("B") && code >= 181) {
        refuse(named + QStringLiteral(" is too high for this Allowance"));
        return;
    }
    if (isAutomaticCode(code)) {
        refuse(named + QStringLiteral(" is set to Automatic for this Employee"));
        return;
    }
    // Pay generation pays a line of code 91 only as the service allowance: with the company's
    // Service Allowance switch on, to an employee who has Deduct NEC and a completed year of
    // service (the days-and-rates refresh above has worked his years out). Any other such line
    // would be dropped by the run unpaid, so it is not taken here.
    if (code == 91 && (c.p7flag12 != kY || emp_->paynec == QLatin1String("N") || c.empservice < 1)) {
        refuse(named + QStringLiteral(" is paid only as the Service Allowance (the company's Service Allowance switched on, "
                                      "an employee with Deduct NEC and a completed year of service): it would not be paid"));
        return;
    }
    WageLine& line = lines_[size_t(n)];
    // A different code starts without a quantity, because the old one was counted for another
    // allowance; an amount that is already there is kept. Typing the same code again leaves the
    // line alone.
    if (line.code != code)
        line = WageLine{code, 0, line.amount, 0};
    const QChar type = a.type.isEmpty() ? QChar() : a.type.at(0);
    if (type == QLatin1Char('D')) {
        // A daily allowance needs no typing: it takes the net days and is valued at once. If that
        // gives nothing, the code has no usable rate and is refused with a hint.
        line.qty = emp_->nettime;
        valueLine(n);
        if (line.amount == 0) {
            refuse(QStringLiteral("Please Set a Daily Rate for Code ") + QString::number(code) + QLatin1Char(' ') + a.desc);
            line = WageLine{};
            showAllowanceLine(n);
            return;
        }
    } else if (a.rate != 0 || QStringLiteral("CLRU").contains(type)) {
        // A quantity line: its amount comes from the quantity.
        line.amount = 0;
        // The amounts are cleared so that only the quantity can bring them back; a quantity from
        // before, with the same code, is valued again straight away.
        line.usdamount = 0;
        if (line.qty != 0)
            valueLine(n);
    }
    showAllowanceLine(n);
    recompute();
    if (type == QLatin1Char('G') || type == QLatin1Char('D')) {
        // Worked out by itself: on to the next line (Save after the last).
        if (n < linecount_)
            e(QStringLiteral("edtcd%1").arg(n + 1))->setFocus();
        else
            btnupdate2->setFocus();
        return;
    }
    QLineEdit* next = e(QStringLiteral("edtq%1").arg(n));
    // isHidden() asks whether this box itself was hidden, which showAllowanceLine() has just
    // decided. A line without a quantity goes straight to its amount.
    if (next->isHidden())
        next = e(QStringLiteral("edtamt%1").arg(n));
    next->setFocus();
}

// Takes the quantity of a line and values it. A quantity of 0 removes the whole line, code
// included. After a good entry the cursor goes to the next code box, or to Save after the last
// line.
void Tqvwage::quantityExit(int n)
{
    QLineEdit* box = e(QStringLiteral("edtq%1").arg(n));
    WageLine& line = lines_[size_t(n)];
    long double qty = 0;
    if (!readAmount(box, 3, qty)) {
        // A typing error keeps the quantity the line had.
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    if (wage::quantityTooLarge(qty)) {
        dialogs().message(wage::kQuantityTooLarge);
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    markChanged();
    line.qty = qty;
    if (qty == 0) {
        clearLine(n);
        recompute();
        return;
    }
    const QString type = allowcodes_.value(line.code).type;
    if (type != QLatin1String("I") && type != QLatin1String("F"))
        valueLine(n);
    showAllowanceLine(n);
    recompute();
    if (n < linecount_)
        e(QStringLiteral("edtcd%1").arg(n + 1))->setFocus();
    else
        btnupdate2->setFocus();
}

// Takes a typed amount for a line that has a code. Without one the amount is put back and the
// cursor sent to the code box, since an amount alone could not be stored.
void Tqvwage::allowanceAmountExit(int n)
{
    QLineEdit* box = e(QStringLiteral("edtamt%1").arg(n));
    WageLine& line = lines_[size_t(n)];
    if (line.code == 0) {
        put(box, entryTextOf(box));
        e(QStringLiteral("edtcd%1").arg(n))->setFocus();
        return;
    }
    long double value = 0;
    if (!readAmount(box, 2, value)) {
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    markChanged();
    line.amount = value;
    showAllowanceLine(n);
    recompute();
    if (n < linecount_)
        e(QStringLiteral("edtcd%1").arg(n + 1))->setFocus();
    else
        btnupdate2->setFocus();
}

// A click in the list acts like typing that code into the line entered last. The code is put into
// the box as its text of entry, so leaving the box afterwards does not apply it a second time.
void Tqvwage::dbgallowCellClick(int row)
{
    if (row < 0 || row >= dbgallow->rowCount() || !employeeShown_)
        return;
    const int code = dbgallow->item(row, 0)->text().toInt();
    put(e(QStringLiteral("edtcd%1").arg(currentLine_)), QString::number(code));
    applyAllowanceCode(currentLine_, code);
}

// ---- deduction lines --------------------------------------------------------------------------

void Tqvwage::deductionCodeExit(int n)
{
    QLineEdit* box = e(QStringLiteral("edtded%1").arg(n));
    currentDedn_ = n;
    const QString text = box->text().trimmed();
    // A typed 0 is the way to remove a deduction; an emptied box only brings the old line back.
    if (text == QLatin1String("0")) {
        markChanged();
        dedns_[size_t(n)] = WageDeduction{};
        showDeductionLine(n);
        recompute();
        btnupdate2->setFocus();
        return;
    }
    int code = 0;
    if (!readWholeNumber(text, code) || text.isEmpty()) {
        // Not a code: the line keeps its code and amount.
        if (!text.isEmpty())
            dialogs().message(QStringLiteral("Invalid Deduction Code ") + text);
        showDeductionLine(n);
        return;
    }
    if (wage::typedDeductionCodeRefused(code)) {
        dialogs().message(QStringLiteral("Invalid Deduction Code ") + QString::number(code));
        showDeductionLine(n);   // the line keeps what it had
        box->setFocus();
        return;
    }
    // Has to be read before the code is applied, because drawing the line replaces the text of
    // entry.
    const bool typedOver = !entryTextOf(box).trimmed().isEmpty();
    applyDeductionCode(n, code);
    // A code typed over another one: on to the next line's code.
    if (n < 10 && typedOver)
        e(QStringLiteral("edtded%1").arg(n + 1))->setFocus();
}

// Puts a deduction code into line n, typed or picked. The same code again changes nothing. The
// amount of the line is kept under a new code, except for union dues, which are worked out when
// the line is drawn.
void Tqvwage::applyDeductionCode(int n, int code)
{
    dbgdedn->hide();
    WageDeduction& d = dedns_[size_t(n)];
    if (d.code == code)
        return;
    markChanged();
    // With p7flag102 at Y code 20 is not taken by hand: the line is drawn as it was and the cursor
    // goes on.
    if (code == 20 && ctx().p7flag102 == kY) {
        showDeductionLine(n);
        if (n < 10)
            e(QStringLiteral("edtded%1").arg(n + 1))->setFocus();
        return;
    }
    d.code = code;
    showDeductionLine(n);
    put(e(QStringLiteral("edtded%1").arg(n)), QString::number(code));
    put(e(QStringLiteral("edtdd%1").arg(n)), dedncodes_.value(code).desc);
    recompute();
    // Union dues have no amount to type, so the cursor skips to the next code; for the other codes
    // it goes to the amount.
    if (dedncodes_.value(code).type == QLatin1String("U") && n < 10)
        e(QStringLiteral("edtded%1").arg(n + 1))->setFocus();
    else
        e(QStringLiteral("edtdamt%1").arg(n))->setFocus();
}

void Tqvwage::deductionAmountExit(int n)
{
    QLineEdit* box = e(QStringLiteral("edtdamt%1").arg(n));
    WageDeduction& d = dedns_[size_t(n)];
    if (d.code == 0) {
        put(box, entryTextOf(box));
        e(QStringLiteral("edtded%1").arg(n))->setFocus();
        return;
    }
    long double value = 0;
    if (!readAmount(box, 2, value)) {
        put(box, entryTextOf(box));
        box->setFocus();
        return;
    }
    markChanged();
    d.amount = value;
    showAmount(box, value);
    recompute();
    if (n < 10)
        e(QStringLiteral("edtded%1").arg(n + 1))->setFocus();
    else
        btnupdate2->setFocus();
}

void Tqvwage::dbgdednCellClick(int row)
{
    if (row < 0 || row >= dbgdedn->rowCount() || !employeeShown_)
        return;
    const int code = dbgdedn->item(row, 0)->text().toInt();
    // A click has its own test for refused codes, separate from the one for typed codes, and the
    // line stays as it is after a refusal.
    if (wage::pickedDeductionCodeRefused(code)) {
        dialogs().message(QStringLiteral("Invalid Code ") + QString::number(code));
        return;
    }
    applyDeductionCode(currentDedn_, code);
}

// ---- pickers, options and layout ------------------------------------------------------------

void Tqvwage::pickerClick(QTableWidget* grid, int row)
{
    if (row < 0 || row >= grid->rowCount() || !employeeShown_)
        return;
    const QString desc = grid->item(row, 1)->text();
    // The list shows the code as text; boxKey() brings it to the stored key form, so that the
    // comparison with the employee's value is between equals.
    const QString code = boxKey(grid->item(row, 0)->text(), grid == dbgppt    ? KeyKind::PayPoint
                                                           : grid == dbgcost ? KeyKind::CostCentre
                                                                             : KeyKind::Grade);
    Employee& m = *emp_;
    if (grid == dbgppt) {
        if (code != m.ppt)
            markChanged();
        m.ppt = code;
        put(e(QStringLiteral("edtppt")), code);
        put(e(QStringLiteral("edtpdesc")), desc);
    } else if (grid == dbgcost) {
        if (code != m.cost)
            markChanged();
        m.cost = code;
        put(e(QStringLiteral("edtcost")), code);
        put(e(QStringLiteral("edtcdesc")), desc);
    } else {
        // Compared before the value is replaced, because the pay has to be worked out again only
        // for a different grade.
        const bool changedGrade = code != m.grade;
        m.grade = code;
        put(e(QStringLiteral("edtgrade")), code);
        if (changedGrade) {
            markChanged();
            // The rules need the employee's new grade in the context before the grade is read.
            linesToRules();
            try {
                wagelines::readGrade();
            } catch (const DbError& err) {
                dialogs().message(err.message());
            }
            const Context& c = ctx();
            if (m.minwage == kY || c.p7sector == QLatin1String("Min") || c.p7sector == QLatin1String("Fur")) {
                // Minimum-wage staff, and everyone in the sectors Min and Fur, get the basic of
                // the new grade; the others keep their salary.
                applyMinimumAndSplit(true, false);
                showBasic();
                recompute();
            }
            // Pro-rata leave and the leave rate follow the grade's pay.
            if (leave_->proRata(money_->lveallow, emp_->lrate))
                recompute();
        }
        // The lines valued by the grade (in-house and bonus rates) and the union, NEC and funeral
        // amounts follow the grade picked.
        recompute();
    }
    grid->hide();
    // A cost centre picked: the grade comes next.
    if (grid == dbgcost)
        e(QStringLiteral("edtgrade"))->setFocus();
    else
        btnupdate2->setFocus();
}

// Stores the side of the employee list as the company's setting and rearranges the screen. The
// context is changed for everyone, the database only for operators who may write, in a transaction
// of its own.
void Tqvwage::gridrightChange()
{
    Context& c = ctx();
    gridRight_ = cmbgridright->currentText() == kYes || linecount_ == 20;
    gridside();
    const QString flag = gridRight_ ? kY : kN;
    c.p7flag73 = flag;
    // An enquiry-only operator changes the layout while the program runs, and stores nothing.
    if (c.accesslevel == QLatin1String("E"))
        return;
    try {
        RunTransaction run;
        db().exec(QStringLiteral("update qvparam set p7flag73 = ? where p7comp = ?"), {flag, c.c2comp});
        run.commit();
    } catch (const DbError& err) {
        dialogs().message(err.message());
    }
}

// The options button is offered only with the list on the right and p7flag75 at Y; the employee
// list goes when the screen serves one employee.
void Tqvwage::gridside()
{
    btnoptions->setVisible(gridRight_ && ctx().p7flag75 == kY);
    dbgidmaster->setVisible(!oneEmployee_);
    showoptionbuttons();
}

// The options buttons and the required-net boxes take turns: the buttons need optionsClosed_ to be
// false, the boxes need it to be true, so both are decided here together.
void Tqvwage::showoptionbuttons()
{
    const Context& c = ctx();
    const bool open = !optionsClosed_ && gridRight_;
    for (QPushButton* b : {btnloan, btnfinancial, btnpersonal})
        b->setVisible(open);
    btnmedical->setVisible(open && emp_->paymedaid != kN && c.c2automedaid != QLatin1String("Z"));
    btnmedexp->setVisible(open && c.p7flag101 == kY);
    if (employeeShown_)
        showNetRequired();
}

// Toggles between the two. The button text names what the next click will bring, which is the
// required net pay where the company uses it.
void Tqvwage::btnoptionsClick()
{
    const Context& c = ctx();
    if (!optionsClosed_) {
        btnoptions->setText(QStringLiteral("Show Options"));
        optionsClosed_ = true;
    } else {
        btnoptions->setText(c.p7flag75 == kY ? QStringLiteral("Show Net Pay Reqd") : QStringLiteral("Hide Options"));
        optionsClosed_ = false;
    }
    showoptionbuttons();
}

// Changes the operator's choice alone; showleavefields() may still keep the panel open when leave
// was taken.
void Tqvwage::btnshowleaveClick()
{
    showLeave_ = !showLeave_;
    if (employeeShown_)
        showleavefields();
}

// Offers the calculation of the basic from a required net only when there is a target above 0. In
// currency mode E any of the three targets will do; in the other modes the employee must not be on
// minimum wage and p7flag75 must be Y.
void Tqvwage::showcalcsalary()
{
    const Context& c = ctx();
    const Employee& m = *emp_;
    btncalcsalary->hide();
    if (!employeeShown_)
        return;
    const bool modeE = c.p7flag122 == QLatin1String("E");
    const bool offer = (modeE && (m.zwlnetreqd > 0 || m.netreqd > 0 || m.usdnetreqd > 0))
                       || (m.minwage == kN && c.p7flag75 == kY
                           && ((c.q1flag77 == kN && m.zwlnetreqd > 0) || (!modeE && m.netreqd > 0)));
    btncalcsalary->setVisible(offer);
}

// ---- save -----------------------------------------------------------------------------------------

bool Tqvwage::btnupdate2Click()
{
    // The save key can be pressed while a pick list is still open, so the three lists are put away
    // first.
    dbgppt->hide();
    dbggrade->hide();
    dbgcost->hide();
    const Context& c = ctx();
    if (c.accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquireOnly);
        e(QStringLiteral("edtempno"))->setFocus();
        return false;
    }
    if (!employeeShown_ || shownNumber_.trimmed().isEmpty()) {
        dialogs().message(kWageEnterNumber);
        e(QStringLiteral("edtempno"))->setFocus();
        return false;
    }
    // A negative leave balance is saved only after a question, unless p7flag71 allows it.
    if (money_->lvedue < 0 && c.p7flag71 != kY && !dialogs().confirm(kWageLeaveDueQuestion))
        return false;
    if (!saveEmployee())
        return false;
    // With q1flag40 at Y a save also moves on: to the next employee, or out of the screen when it
    // serves one. The change mark is down by then, so no save question follows.
    if (c.q1flag40 == kY) {
        if (oneEmployee_)
            btnexitClick();
        else
            btnnextClick();
    }
    return true;
}

// Saves the employee in one piece and reports whether that worked. The checks come first;
// writeEmployee() then runs under runEmployeeSave(), whose returned text is empty on success.
// Afterwards the employee is read back and shown, so the screen holds what was stored.
bool Tqvwage::saveEmployee()
{
    Context& c = ctx();
    if (c.accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquireOnly);
        return false;
    }
    // The deduction codes are read from their boxes: a box that holds no code stops the save.
    for (int n = 1; n <= 10; ++n) {
        const QString text = e(QStringLiteral("edtded%1").arg(n))->text();
        if (!wage::deductionCodeFromText(text)) {
            dialogs().message(QStringLiteral("Invalid Deduction Code ") + text);
            e(QStringLiteral("edtded%1").arg(n))->setFocus();
            return false;
        }
    }
    if (c.p7flag89 != kN && majorRunLocked())
        return false;
    // Agriculture: the US$ rate follows the US$ salary over the days; with no days it is kept.
    if (c.p7sector == QLatin1String("Agr") && emp_->minwage == kN && emp_->days == 0 && emp_->nstsal != 0)
        dialogs().message(wage::kDaysZero);
    // These two marks live in memory and writeEmployee() may change them. Undoing the database
    // work does not bring them back, so they are copied before the save and restored after a
    // failure.
    const QString flag88 = c.p7flag88, updateread = c.updateread;
    const QString failure = runEmployeeSave([this] { writeEmployee(); });
    if (!failure.isEmpty()) {
        c.p7flag88 = flag88;
        c.updateread = updateread;
        // A save that was stopped gets no further message from here; other failures are shown with
        // the employee's number.
        if (failure != kEmployeeSaveStopped)
            dialogs().message(QStringLiteral("Cannot save the monetary details of Employee ") + shownNumber_.trimmed()
                              + QStringLiteral(": ") + failure);
        c.m1number = shownNumber_;
        // The employee table was closed during the save, so it is opened and placed on the
        // employee again. The boxes keep what was typed, and the change mark stays up.
        locateCurrent();
        return false;
    }
    c.changed = kN;
    c.m1number = shownNumber_;
    if (locateCurrent())
        showEmployee();
    return true;
}

// Writes the employee's rows in several tables: master, pay master, money, dates, allowance and
// deduction lines. It reports trouble by throwing DbError, which ends the whole save, so it must
// be called through runEmployeeSave() and must not catch errors for good.
void Tqvwage::writeEmployee()
{
    Context& c = ctx();
    Employee& m = *emp_;
    Money& money = *money_;
    const QString comp = c.c2comp;
    const QString number = shownNumber_;
    c.m1number = number;
    dm().qvmastertbl.close();   // its rows are read again after the save

    // Pay point moved: the employee's pay-master row goes with him.
    if (m.ppt != loadedPpt_)
        db().exec(QStringLiteral("update qvpmaster set p5ppt = ? where p5comp = ? and p5number = ? and p5ppt = ?"),
                  {m.ppt, comp, number, loadedPpt_});

    const bool absent = cmbabsent->currentText() == kYes;
    // An absent employee is also not current: m1current and p5current are always written as the
    // opposite of this flag.
    m.absent = absent ? kY : kN;
    if (c.p7sector == QLatin1String("Agr") && m.minwage == kN) {
        // With no days there is no rate to work out, and the stored one is kept.
        if (const auto rate = wage::centsRate(m.nstsal, m.days))
            m.nstrate = *rate;
    }
    // Under split salaries the US$ salary of staff above the minimum wage is also recorded as
    // their base.
    if (c.q1flag57 == kY && m.minwage == kN)
        m.baseinzim = m.nstsal;
    m.baserate = wage::storedBaseRate(m.baserate);
    const bool twoNets = c.q1flag77 == kN && c.p7flag122 == QLatin1String("E");
    QString sql = QStringLiteral(
        "update qvmaster set m1salary = ?, m1rate = ?, m1baserate = ?, m1baseinzim = ?, m1nstsal = ?, m1nstrate = ?, "
        "m1nstpcent = ?, m1stime = ?, m1days = ?, m1cost = ?, m1grade = ?, m1ppt = ?, m1absent = ?, m1current = ?, "
        "m1stamt = ?, m1nettime = ?, m1netsal = ?, m1lrate = ?, m1paymedaid = ?, m1penfl = ?, m1unionfl = ?, "
        "m1normaldays = ?, m1name = ?, m1basicreqd = ?, m1zwlbasicreqd = ?, m1usdbasicreqd = ?");
    // The values stand in the order of the question marks above, 26 of each. The optional columns
    // below add to the statement and to this list in the same step, and the two key values come
    // last.
    QVariantList binds{double(m.salary),  double(m.rate),     double(m.baserate), double(m.baseinzim),
                       double(m.nstsal),  double(m.nstrate),  double(m.nstpcent), double(m.stime),
                       double(m.days),    boxKey(m.cost, KeyKind::CostCentre), boxKey(m.grade, KeyKind::Grade),
                       boxKey(m.ppt, KeyKind::PayPoint),
                       m.absent,          absent ? kN : kY,   double(m.stamt),    double(m.nettime),
                       double(m.netsal),  double(m.lrate),    m.paymedaid,        m.penfl,
                       m.unionfl,         double(m.normaldays), m.name.left(35),  double(m.basicreqd),
                       double(m.zwlbasicreqd), double(m.usdbasicreqd)};
    if (c.q1flag42 == kY) {
        sql += QStringLiteral(", m1inhouse = ?");
        binds << (m.inhouse.isEmpty() ? QStringLiteral("A") : m.inhouse);
    }
    if (c.p7flag114 == kY) {
        sql += QStringLiteral(", m1pdnow = ?");
        binds << double(m.pdnow);
    }
    if (c.p7flag119 != kN) {
        sql += QStringLiteral(", m1daysoff = ?");
        binds << m.daysoff;
    }
    if (c.p7flag75 == kY) {
        if (twoNets) {
            sql += QStringLiteral(", m1usdnetreqd = ?, m1zwlnetreqd = ?");
            binds << double(m.usdnetreqd) << double(m.zwlnetreqd);
        } else {
            sql += QStringLiteral(", m1netreqd = ?");
            binds << double(m.netreqd);
        }
    }
    sql += QStringLiteral(" where m1comp = ? and m1number = ?");
    binds << comp << number;
    db().exec(sql, binds);

    // The pay-master row carries the same absent and current marks, so both tables agree on who is
    // paid.
    db().exec(QStringLiteral("update qvpmaster set p5absent = ?, p5current = ? where p5comp = ? and p5number = ?"),
              {m.absent, absent ? kN : kY, comp, number});

    // The money row.
    const bool ordinary = isNo(c.c2f6) && isNo(c.c3finalfds);
    // Names and values are two lists kept in step, so one pair of lists serves for updating an
    // existing row and for inserting a new one. A column added to one needs its value at the same
    // place in the other.
    QStringList cols{QStringLiteral("m2pensione"), QStringLiteral("m2pensionc"), QStringLiteral("m2penue"), QStringLiteral("m2penuc"),
                     QStringLiteral("m2gratuity"), QStringLiteral("m2taxable"),  QStringLiteral("m2nece"),  QStringLiteral("m2necc"),
                     QStringLiteral("m2nssae"),    QStringLiteral("m2nssac"),    QStringLiteral("m2union"), QStringLiteral("m2usdunion"),
                     QStringLiteral("m2savings"),  QStringLiteral("m2lveperiods"), QStringLiteral("m2cashlieu"), QStringLiteral("m2fune"),
                     QStringLiteral("m2func"),     QStringLiteral("m2roundall"), QStringLiteral("m2roundbf"), QStringLiteral("m2negbf")};
    QVariantList values{double(money.pensione), double(money.pensionc), double(money.penue),  double(money.penuc),
                        double(money.gratuity), double(money.taxable),  double(money.nece),   double(money.necc),
                        double(money.nssae),    double(money.nssac),    double(money.union_), double(money.usdunion),
                        double(money.savings),  money.lveperiods,       double(money.cashlieu), double(money.fune),
                        double(money.func),     double(money.roundall),
                        // the carried amounts restated in ZiG for the screen are stored as they were
                        double(carriedShownInZig_ && money.roundbf == shownRoundbf_ ? storedRoundbf_ : money.roundbf),
                        double(carriedShownInZig_ && money.negbf == shownNegbf_ ? storedNegbf_ : money.negbf)};
    // In special and final runs the medical aid, US$ NEC and leave allowance are left out of the
    // statement, and the stored figures stay as they are.
    if (ordinary) {
        cols << QStringLiteral("m2medaide") << QStringLiteral("m2medaidc") << QStringLiteral("m2medaiddep")
             << QStringLiteral("m2medaidtot") << QStringLiteral("m2nstmedaide") << QStringLiteral("m2nstmedaidc")
             << QStringLiteral("m2umedaiddep") << QStringLiteral("m2usdnece") << QStringLiteral("m2usdnecc")
             << QStringLiteral("m2lveallow");
        values << double(money.medaide) << double(money.medaidc) << double(money.medaiddep)
               << double(money.medaide + money.medaidc + money.medaiddep) << double(money.nstmedaide)
               << double(money.nstmedaidc) << double(money.umedaiddep) << double(money.usdnece) << double(money.usdnecc)
               << double(money.lveallow);
    }
    const int moneyRows = db().scalar(QStringLiteral("select count(*) from qvmoney where m2comp = ? and m2number = ?"),
                                      {comp, number}).toInt();
    if (moneyRows > 0) {
        QStringList sets;
        for (const QString& col : cols)
            sets << col + QStringLiteral(" = ?");
        // The key values follow the column values, for the where clause of the update or as the
        // last two columns of the insert.
        values << comp << number;
        db().exec(QStringLiteral("update qvmoney set ") + sets.join(QStringLiteral(", "))
                      + QStringLiteral(" where m2comp = ? and m2number = ?"),
                  values);
    } else {
        cols << QStringLiteral("m2comp") << QStringLiteral("m2number");
        values << comp << number;
        QStringList marks;
        for (qsizetype i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        db().exec(QStringLiteral("insert into qvmoney (") + cols.join(QLatin1Char(',')) + QStringLiteral(") values (")
                      + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                  values);
    }
    // Called after the money row surely exists, so its own columns have a row to go to.
    leave_->writeMoney();

    // Dates: only a date the operator has (or had stored) is written.
    const QString birth = pickerText(dtpbirth), start = pickerText(dtpstart);
    // Unchanged dates are not written at all. When one changes both are, together with the age and
    // the years worked that follow from them.
    if (birth != birthShown_ || start != startShown_) {
        int age = 0, worked = 0;
        d20age(birth, age);
        d20age(start, worked);
        const int dateRows = db().scalar(QStringLiteral("select count(*) from qvdates where d3comp = ? and d3number = ?"),
                                         {comp, number}).toInt();
        if (dateRows > 0)
            db().exec(QStringLiteral("update qvdates set d3birth = ?, d3start = ?, d3age = ?, d3worked = ? "
                                     "where d3comp = ? and d3number = ?"),
                      {birth, start, age, worked, comp, number});
        else
            db().exec(QStringLiteral("insert into qvdates (d3comp, d3number, d3birth, d3start, d3age, d3worked) "
                                     "values (?, ?, ?, ?, ?, ?)"),
                      {comp, number, birth, start, age, worked});
    }

    // The allowance lines replace the employee's rows; rows the screen does not show are kept.
    QList<QVariantList> kept;
    {
        QSqlQuery q = db().exec(QStringLiteral("select e2seq, e2allow, e2qty, e2amt, e2rtgsamt, e2ntsamt from qvearn "
                                               "where e2comp = ? and e2number = ? order by e2seq"),
                                {comp, number});
        QList<int> shown;
        for (int n = 1; n <= linecount_; ++n)
            shown << n;
        while (q.next()) {
            const int seq = q.value(0).toInt();
            const int code = q.value(1).toInt();
            const bool ownLine = code == 101 || code == 102 || (autocill_ && code == 8);
            if (seq > linecount_ && !ownLine)
                kept << QVariantList{seq, code, q.value(2), q.value(3), q.value(4), q.value(5)};
        }
    }
    db().exec(QStringLiteral("delete from qvearn where e2comp = ? and e2number = ?"), {comp, number});
    for (int n = 1; n <= linecount_; ++n) {
        const WageLine& line = lines_[size_t(n)];
        const AllowCode a = allowcodes_.value(line.code);
        const QChar type = a.type.isEmpty() ? QChar() : a.type.at(0);
        // The quantity is adjusted to the line's type first, and the test for whether the line is
        // worth storing uses that adjusted quantity.
        const long double qty = wage::postedQuantity(type, line.qty);
        if (!wage::linePosted(line.code, line.amount, line.usdamount, qty))
            continue;
        // For a code that is not local alone the two currency columns are filled as well; for
        // local codes they are stored as 0.
        const bool usdCode = !a.currency.isEmpty() && a.currency != kN;
        try {
            db().exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt, e2rtgsamt, e2ntsamt, "
                                     "e2cost, e2ppt, e2curr) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Y')"),
                      {comp, number, n, line.code, double(qty), double(line.amount),
                       usdCode ? QVariant(double(line.amount)) : QVariant(0.0),
                       usdCode ? QVariant(double(line.usdamount)) : QVariant(0.0), m.cost, m.ppt});
        } catch (const DbError& err) {
            // The line is named; the save is undone whole.
            throw DbError(QStringLiteral("qvearn Invalid Posting for code ") + QString::number(line.code) + QStringLiteral(" line ")
                          + QString::number(n) + QStringLiteral(": ") + err.message());
        }
    }
    // The kept rows go back under their old numbers and with their old amounts, but with the cost
    // centre and pay point of now, so all lines of the employee agree.
    for (const QVariantList& row : kept)
        db().exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt, e2rtgsamt, e2ntsamt, "
                                 "e2cost, e2ppt, e2curr) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Y')"),
                  {comp, number, row[0], row[1], row[2], row[3], row[4], row[5], m.cost, m.ppt});

    // The deduction lines, read from their boxes.
    db().exec(QStringLiteral("delete from qvless where l1comp = ? and l1number = ?"), {comp, number});
    for (int n = 1; n <= 10; ++n) {
        // Taken from the box and not from dedns_, so what the operator sees is what is stored.
        // saveEmployee() has already checked that each box can be read.
        const int code = wage::deductionCodeFromText(e(QStringLiteral("edtded%1").arg(n))->text()).value_or(0);
        if (code <= 0 || wagelines::isStoresLine(code))
            continue;   // the stores line is the value of the stores, not a deduction of its own
        // Rounded to cents before the test, so an amount that rounds to 0.00 leaves no row.
        const long double amount = b10cents(dedns_[size_t(n)].amount);
        if (amount == 0)
            continue;
        try {
            db().exec(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt, l1cost, l1ppt, l1curr) "
                                     "values (?, ?, ?, ?, ?, ?, ?, 'Y')"),
                      {comp, number, n, code, double(amount), m.cost, m.ppt});
        } catch (const DbError& err) {
            throw DbError(QStringLiteral("qvless Invalid Posting for code ") + QString::number(code) + QStringLiteral(" line ")
                          + QString::number(n) + QStringLiteral(" amount ") + floatToStrGeneral(dedns_[size_t(n)].amount)
                          + QStringLiteral(": ") + err.message());
        }
    }

    // A change means the period's pay has to be generated again.
    if (c.changed == kY) {
        // The first mark says that generated pay no longer matches; both are written through
        // a71wrupdateflag() inside the same save, so they are undone together with it.
        c.p7flag87 = kN;
        c.p7flag88 = kN;
        a71wrupdateflag();
    }
}

// ---- the line side worked by the pay rules ---------------------------------------------------

void Tqvwage::linesToRules()
{
    // The rules need the basic and the lines together. This sends both from the screen's values,
    // so it is called again whenever either has changed since the last rule.
    basicToContext();
    const Employee& m = *emp_;
    wagelines::toRules({m.inhouse, pickerText(dtpstart), m.stamt, m.netsal, m.nettime, m.normaldays, m.lrate}, lines_,
                       linecount_);
}

// Works out the leave rate again from the days and lines as they now stand, leaving out line
// avoid. A service line that the rule has changed is drawn at once. The allowance code in the
// context is kept, because the rule may use that field itself.
void Tqvwage::refreshdaysandrates(int avoid)
{
    Employee& m = *emp_;
    const int code = ctx().allowcode;
    try {
        linesToRules();
        const wagelines::DaysAndRates r = wagelines::daysAndRates(lines_, linecount_, avoid);
        m.lrate = r.lrate;
        if (r.serviceLine > 0 && !loading_)
            showAllowanceLine(r.serviceLine);
    } catch (const DbError& err) {
        dialogs().message(err.message());
    }
    ctx().allowcode = code;
    showBasic();
    put(e(QStringLiteral("edtlrate")), fmt(m.lrate, m.lrate > 999999 ? kWhole : QStringLiteral("##,###,###,##0.####")));
}

// Completes the loaded lines with what the rules supply: days from split costs, the cola line and
// the stores deduction. It must follow loadLines(), whose lines it changes in place.
void Tqvwage::loadRuleLines()
{
    Employee& m = *emp_;
    try {
        linesToRules();
        wagelines::readGrade();
        if (const wagelines::SplitCosts split = wagelines::splitCosts(lines_, linecount_); split.done)
            m.days = split.days;
        // Sent a second time because the split costs may just have changed the days.
        linesToRules();
        wagelines::rebuildColaLine(lines_, linecount_);
        wagelines::placeStores(dedns_, m.number);
    } catch (const DbError& err) {
        dialogs().message(err.message());
    }
    // The US$ salary as loaded counts as that of the full period until a new one is typed.
    fullUsd_ = m.nstsal;
}

long double Tqvwage::fullPeriodUsd() const
{
    // A minimum-wage employee's is the US$ part of his minimum; anyone else's the US$ salary he
    // was shown with or was last given on the screen.
    const Context& c = ctx();
    return emp_->minwage == kY && c.usdmin > 0 ? (long double)c.usdmin : fullUsd_;
}

// Sets which basic-pay boxes can be typed in, for this employee and this company. It starts from
// wage or salary, then closes boxes: for minimum-wage staff all but the local rate of a wage
// company, and under split salaries or the US$ guide all but that rate and the US$ base.
void Tqvwage::basicBoxesByMode()
{
    const Context& c = ctx();
    Employee& m = *emp_;
    // Agricultural staff paid in US$ at the market rate: the salary boxes hold the US$ salary and
    // rate, and the local salary and rate are 0.
    if (!c.greyratepay && m.minwage == kN && c.q1flag60 == kY && agricultural(c.p7sector) && c.q1flag57 == kN) {
        showAmount(e(QStringLiteral("edtsalary")), m.nstsal);
        put(e(QStringLiteral("edtrate")), fmt(b09fourdec(m.nstrate), kRateMask));
        m.salary = 0;
        m.rate = 0;
    }
    const bool waged = c.c2sw == QLatin1String("W");
    bool salary = !waged, rate = waged, usdsal = !waged, nstrate = waged, base = true;
    if (m.minwage == kY)
        usdsal = base = salary = nstrate = false;
    if (c.q1flag57 == kY || c.q1flag60 == kY)
        usdsal = salary = nstrate = false;
    e(QStringLiteral("edtsalary"))->setReadOnly(!salary);
    e(QStringLiteral("edtrate"))->setReadOnly(!rate);
    e(QStringLiteral("edtusdsal"))->setReadOnly(!usdsal);
    e(QStringLiteral("edtnstrate"))->setReadOnly(!nstrate);
    e(QStringLiteral("edtbaserate"))->setReadOnly(!base);
}

// Works out what a given short time is worth, from the present rates and the company's time units.
// It changes nothing, so the exits can try a value before accepting it.
wage::ShortTimeResult Tqvwage::shortTime(long double shorttime) const
{
    const Context& c = ctx();
    const Employee& m = *emp_;
    wage::ShortTimeInput st;
    st.rate = m.rate;
    st.usdrate = m.nstrate;
    st.shorttime = shorttime;
    st.stimehd = c.c2stimehd;
    st.timehd = c.c2timehd;
    st.hpday = c.c2hpday;
    return wage::shortTimeAmounts(st);
}

// Tests a short time against the days of the period and reports it when it is longer. Exactly as
// long is allowed: 22 days of short time in 22 days leave 0 and pass, 23 leave -1 and do not.
bool Tqvwage::shortTimeTooLong(long double shorttime)
{
    const long double nettime = emp_->days - shortTime(shorttime).innormal;
    if (nettime >= 0)
        return false;
    dialogs().message(QStringLiteral("nettime ") + fmt(nettime, QStringLiteral("##,##0.00")));
    dialogs().message(kWageShortTimeTooLong);
    return true;
}

// Shows or hides boxes with their captions, for names that differ only in the prefix edt or lbl.
// Both must exist, since neither lookup is tested.
void Tqvwage::showEdtLbl(std::initializer_list<const char*> names, bool shown)
{
    for (const char* n : names) {
        e(QStringLiteral("edt") + QString::fromLatin1(n))->setVisible(shown);
        l(QStringLiteral("lbl") + QString::fromLatin1(n))->setVisible(shown);
    }
}

// Shows the US$ value of the short time and the US$ salary left after it, where US$ is part of the
// pay and there is short time.
void Tqvwage::shortTimeUsdBoxes()
{
    const Context& c = ctx();
    const Employee& m = *emp_;
    const bool usdShort = ((c.bothmode && c.q1flag25 == kY) || c.q1flag57 == kY || c.pcentmode) && m.stime != 0;
    showEdtLbl({"nststamt", "netnst"}, usdShort);
    if (usdShort) {
        const wage::ShortTimeResult s = shortTime(m.stime);
        showAmount(e(QStringLiteral("edtnststamt")), s.usdshortamt);
        showAmount(e(QStringLiteral("edtnetnst")), m.nstsal - s.usdshortamt);
    }
    if (c.q1flag60 == kY)
        showAmount(e(QStringLiteral("edtnetsal")), m.nstsal - m.usdshortamt);   // the US$ net basic
}

// Gives the code boxes the highlight colour when the line is paid in US$, and the normal colour
// otherwise, so a line that changes its code loses an old highlight. Leave lines of type C follow
// the company's q1flag34 and not their own currency.
void Tqvwage::lineColours()
{
    const Context& c = ctx();
    const QColor usd = c.highlightcolour, plain = c.backcolour;
    for (int n = 1; n <= linecount_; ++n) {
        const WageLine& line = lines_[size_t(n)];
        const AllowCode a = allowcodes_.value(line.code);
        const bool leave = a.type == QLatin1String("C");
        bool aqua = false;
        if (line.code != 0 && (c.bothmode || c.pcentmode)) {
            if (c.pcentmode && a.currency == QLatin1String("J"))
                aqua = true;
            else if (c.bothmode && a.currency == kY && !leave)
                aqua = true;
            else if (leave && c.q1flag34 == kY && (c.bothmode || c.q1flag57 == kY))
                aqua = true;
        }
        for (const char* p : {"edtcd", "edtad"})
            paintBox(e(QString::fromLatin1(p) + QString::number(n)), aqua ? usd : plain);
    }
    for (int n = 1; n <= 10; ++n) {
        const DednCode d = dedncodes_.value(dedns_[size_t(n)].code);
        const bool aqua = dedns_[size_t(n)].code != 0
                          && ((d.currency == kY && c.p7flag122 != QLatin1String("A"))
                              || (c.pcentmode && d.currency == QLatin1String("J")));
        for (const char* p : {"edtded", "edtdd", "edtdamt"})
            paintBox(e(QString::fromLatin1(p) + QString::number(n)), aqua ? usd : plain);
    }
}

// After new days, a short time that no longer fits is dropped for companies that pro-rate, and the
// category allowance, which depends on the days, is placed again.
void Tqvwage::afterDaysChange()
{
    const Context& c = ctx();
    Employee& m = *emp_;
    if ((c.p7flag81 == kY || c.p7flag77 == kY) && m.stime != 0) {
        // The short time is held against the new days.
        if (shortTimeTooLong(m.stime)) {
            m.stime = 0;
            put(e(QStringLiteral("edtstime")), QString());
        }
    }
    if (c.p7flag119 != kN)
        placeCategoryAllowance();
}

void Tqvwage::focusFirstFreeLine()
{
    int n = 1;
    while (n <= linecount_ && (lines_[size_t(n)].code != 0 || lines_[size_t(n)].amount != 0))
        ++n;
    if (n > linecount_)
        n = 1;
    currentLine_ = n;
    e(QStringLiteral("edtcd%1").arg(n))->setFocus();
}

// For display, restates the rounding and the negative pay carried forward in ZiG where the rule
// says so. Both forms are kept: writeEmployee() stores the original again for a figure still equal
// to the one shown here, so viewing and saving does not convert an amount, and stores the typed
// figure when it was changed.
void Tqvwage::carriedInZig()
{
    Money& money = *money_;
    carriedShownInZig_ = false;
    const auto shown = wagelines::carriedInZig({money.roundbf, money.negbf});
    if (!shown)
        return;
    storedRoundbf_ = money.roundbf;
    storedNegbf_ = money.negbf;
    money.roundbf = shownRoundbf_ = shown->roundbf;
    money.negbf = shownNegbf_ = shown->negbf;
    carriedShownInZig_ = true;
}

namespace {
// Hands the events of one kind that a widget receives to a routine.
class EventHook : public QObject {
public:
    // The hook belongs to the parent passed in and is deleted with it. With consume set the
    // watched widget does not get the event any more.
    EventHook(QObject* parent, QEvent::Type type, std::function<void()> onEvent, bool consume)
        : QObject(parent), type_(type), onEvent_(std::move(onEvent)), consume_(consume)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override
    {
        if (ev->type() == type_) {
            // The routine runs before the widget handles the event itself.
            onEvent_();
            if (consume_)
                return true;
        }
        return QObject::eventFilter(watched, ev);
    }

private:
    QEvent::Type type_;
    std::function<void()> onEvent_;
    bool consume_;
};
} // namespace

// The leave rate in US$, asked for through code 8, cash in lieu. recompute() uses it to see
// whether leave has a value when the local rate is 0; a database error counts as no rate.
long double Tqvwage::usdLeaveRate()
{
    try {
        linesToRules();
        return wagelines::lineRates(8).usdlrate;
    } catch (const DbError& err) {
        dialogs().message(err.message());
        return 0;
    }
}

// True when an allowance line of the layout has a code whose currency is neither empty nor N. It
// goes by the code alone, so a line whose amount is still 0 counts too.
bool Tqvwage::hasUsdLines() const
{
    for (int n = 1; n <= linecount_; ++n) {
        const WageLine& line = lines_[size_t(n)];
        const QString flag = allowcodes_.value(line.code).currency;
        if (line.code != 0 && !flag.isEmpty() && flag != kN)
            return true;
    }
    return false;
}

// Adds the version label and the surname box to rows that buildScreen() has made, finding them by
// position. The surname box gets the event filter and an entry in edits_, but no shared exit
// handlers; it is read-only and has nothing to check.
void Tqvwage::addNameAndVersion()
{
    auto* top = qobject_cast<QVBoxLayout*>(page_->layout());
    auto* head = top ? qobject_cast<QHBoxLayout*>(top->itemAt(0)->layout()) : nullptr;
    auto* who = top ? qobject_cast<QHBoxLayout*>(top->itemAt(1)->layout()) : nullptr;
    QLabel* version = makeLabel(this, "lblversion", QString());
    labels_.insert(version->objectName(), version);
    QLineEdit* surname = makeEdit(this, "dbsurname", true);
    surname->installEventFilter(this);
    edits_.insert(surname->objectName(), surname);
    if (head)
        head->addWidget(version);
    if (who)
        who->insertWidget(who->indexOf(e(QStringLiteral("dbgname"))), surname);
}

void Tqvwage::inhouseDoubleClicks()
{
    // "In-House", then "Agriculture", then "Horticulture", then "In-House" again.
    cmbinhouse->installEventFilter(new EventHook(cmbinhouse, QEvent::MouseButtonDblClick, [this] {
        // The double-click is consumed, so the combo box does not react to it in its own way after
        // the step.
        ComboBoxField f(cmbinhouse);
        stepInList(f, {QStringLiteral("In-House"), QStringLiteral("Agriculture"), QStringLiteral("Horticulture")});
    }, true));
    // The code grids go when the keyboard leaves them.
    for (QTableWidget* grid : {dbgallow, dbgdedn})
        grid->installEventFilter(new EventHook(grid, QEvent::FocusOut, [grid] { grid->hide(); }, false));
}

// ---- the pay run for the employee ---------------------------------------------------------------

void Tqvwage::btnpayeClick() { runPay(false); }
void Tqvwage::btncalcsalaryClick() { runPay(true); }

// Runs the pay of the one employee shown, either from the basic to the net or first from the
// required net to the basic. Unsaved changes are settled first, because the run works from the
// stored employee. Afterwards he is read again and shown with the new figures.
void Tqvwage::runPay(bool basicFromNet)
{
    Context& c = ctx();
    if (!employeeShown_)
        return;
    if (!savecheck())
        return;
    if (c.accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquireOnly);
        return;
    }
    if (emp_->absent != kN) {
        dialogs().message(QStringLiteral("This Employee ") + shownNumber_ + QLatin1Char(' ') + emp_->name + QStringLiteral(" is Absent"));
        btnupdate2->setFocus();
        return;
    }
    if (basicFromNet && !salaryUnlocked_) {
        // The basic found is written as the salary: the salary lock applies.
        askSuperPass([this] { runPay(true); }, [] {});
        return;
    }
    const QString number = shownNumber_;
    btnpaye->hide();
    btncalcsalary->hide();
    l(QStringLiteral("lblwait"))->setText(basicFromNet ? QStringLiteral("Calculating Basic Salary") : QStringLiteral("Calculating Net Pay"));
    l(QStringLiteral("lblwait"))->show();
    // Lets the waiting text appear before the run occupies the program.
    QApplication::processEvents();
    const QString screencall = c.calledfrom;
    // The run is told by calledfrom what kind it is; the screen's own value is put back after it.
    c.calledfrom = basicFromNet ? QStringLiteral("F") : QStringLiteral("C");
    PayGenOutcome outcome = runOneEmployeePay(number, basicFromNet ? OneEmployeeRun::BasicFromNet : OneEmployeeRun::NetPay);
    // Finding the basic is followed by an ordinary net-pay run, so the figures shown belong to the
    // new basic. If the first run did not finish, the second is not started.
    if (basicFromNet && outcome == PayGenOutcome::Finished) {
        c.calledfrom = QStringLiteral("C");
        outcome = runOneEmployeePay(number, OneEmployeeRun::NetPay);
    }
    c.calledfrom = screencall;
    // Only a finished run's figures are shown as this screen's calculation.
    calculated_ = outcome == PayGenOutcome::Finished;
    l(QStringLiteral("lblwait"))->hide();
    btnpaye->show();
    // The employee as stored now.
    loadCodes();
    c.m1number = number;
    if (locateCurrent()) {
        // Opens the summary, whatever it was before, since that is where the result appears. At
        // this point it still fills from the old values; showEmployee() then shows the stored
        // ones.
        summaryShown_ = false;
        btnsummaryClick();
        showEmployee();
    }
}

// ---- moving and closing -----------------------------------------------------------------------

bool Tqvwage::savecheck()
{
    Context& c = ctx();
    // True means that the caller may leave the employee: nothing was changed, the operator does
    // not want to save, or the save worked. False keeps him on screen.
    if (c.changed != kY)
        return true;
    if (!dialogs().confirm(kWageSaveQuestion))
        return true;
    // Saving on the way out offers no question about negative leave due, as the Save button does:
    // it has to be put right first, unless p7flag71 allows it.
    if (money_->lvedue < 0 && c.p7flag71 != kY) {
        dialogs().message(kWageLeaveDueAmend);
        c.foundflag = kN;
        return false;
    }
    return saveEmployee();
}

// Goes to the next or the prior employee. The table is placed on the present one first, because
// the step is taken from there, and calledfrom and navdirection tell a11nextmaster() what to do.
// Past either end no employee is found and the screen closes.
void Tqvwage::move(bool next)
{
    Context& c = ctx();
    if (!savecheck())
        return;
    c.calledfrom = QStringLiteral("N");
    c.m1number = shownNumber_;
    if (!locateCurrent())
        return;
    c.navdirection = next ? kY : kN;
    a11nextmaster();
    showLeave_ = c.p7flag108 == kY;
    if (c.foundflag != kY) {
        closeScreen();
        return;
    }
    selectEmployee();
}

void Tqvwage::btnnextClick() { move(true); }
void Tqvwage::btnpriorClick() { move(false); }

// A click on the employee already shown does nothing, so unsaved typing is not asked about for a
// click that leads nowhere.
void Tqvwage::dbgidmasterCellClick(int row)
{
    if (row < 0 || row >= dbgidmaster->rowCount())
        return;
    const QString number = dbgidmaster->item(row, 0)->data(Qt::UserRole).toString();
    if (number == shownNumber_ && employeeShown_)
        return;
    if (!savecheck())
        return;
    ctx().m1number = number;
    if (locateCurrent())
        selectEmployee();
}

// Moves to a typed employee number. The present employee is settled first; if he must stay, or the
// number is not found, the box goes back to his number. An empty box keeps the cursor, as the
// screen needs a number.
void Tqvwage::edtempnoExit()
{
    if (oneEmployee_ || loading_)
        return;
    Context& c = ctx();
    QLineEdit* box = e(QStringLiteral("edtempno"));
    const QString typed = box->text();
    if (typed.trimmed().isEmpty()) {
        box->setFocus();
        return;
    }
    if (typed.trimmed() == shownNumber_.trimmed() && employeeShown_)
        return;
    if (!savecheck()) {
        put(box, shownNumber_);
        return;
    }
    // n13rdempno() gets the number shown as the text of entry and reports through foundflag
    // whether the typed one exists.
    c.entrytext = shownNumber_;
    LineEditField field(box);
    n13rdempno(&field);
    if (c.foundflag == kY && locateCurrent())
        selectEmployee();
    else if (employeeShown_)
        put(box, shownNumber_);
}

// Opens another screen for the employee shown and comes back to him. asSub sets calledfrom to T,
// which tells the other screen to serve this one employee, and askFirst settles unsaved changes
// before, putting calledfrom back if that fails. On return he is read again, because the other
// screen may have changed what is stored.
void Tqvwage::openSub(const std::function<void()>& opener, bool askFirst, bool asSub)
{
    Context& c = ctx();
    if (!employeeShown_)
        return;
    const QString before = c.calledfrom;
    if (asSub)
        c.calledfrom = QStringLiteral("T");
    if (askFirst && !savecheck()) {
        c.calledfrom = before;
        return;
    }
    c.m1number = shownNumber_;
    opener();
    // Back from the other screen: the employee as it is stored now.
    j44recall();
    c.calledfrom = oneEmployee_ ? QStringLiteral("T") : QStringLiteral("N");
    // The other screen may have moved the shared employee number, so it is set again before he is
    // located.
    c.m1number = shownNumber_;
    if (locateCurrent())
        showEmployee();
}

void Tqvwage::btnleaveClick() { openSub(j20readleave, false, true); }
void Tqvwage::btnloanClick() { openSub(j45simpleloan, true, true); }
void Tqvwage::btnmedexpClick() { openSub(j35readmexexp, true, true); }
void Tqvwage::btnmedicalClick() { openSub(j30readmedical, true, true); }
void Tqvwage::btntransClick() { openSub(j53showtrans, true, false); }
void Tqvwage::btnshowClick() { openSub(j33readphoto, true, true); }
void Tqvwage::btnfinancialClick() { openSub(j01readfinancial, true, true); }
void Tqvwage::btnpersonalClick() { openSub(j50personal, true, false); }

// The one way out for the exit button, Esc and the window's close box. closing_ is raised once the
// changes are settled, so closing does not ask twice. Returns false when the employee has to stay.
bool Tqvwage::closeScreen()
{
    if (!closing_ && !savecheck())
        return false;
    closing_ = true;
    // When the screen serves a single employee the table is left as it is, for the screen that
    // opened it; otherwise filter, table and sort order are reset.
    if (!oneEmployee_) {
        dm().qvmastertbl.setFiltered(false);
        dm().qvmastertbl.close();
        n198resetsort();
    }
    QDialog::done(QDialog::Rejected);
    return true;
}

void Tqvwage::btnexitClick() { closeScreen(); }
void Tqvwage::reject() { closeScreen(); }

// done() may already have been called when the event arrives, in which case it is simply accepted.
// Otherwise the usual questions are asked, and a refusal keeps the window open.
void Tqvwage::closeEvent(QCloseEvent* ev)
{
    if (closing_ || closeScreen())
        ev->accept();
    else
        ev->ignore();
}

// Read access for WageLeave, which works on this screen but cannot see the employee's values, as
// their type is defined in this source alone.
long double Tqvwage::emp_normaldays() const { return emp_->normaldays; }
long double Tqvwage::emp_lrate() const { return emp_->lrate; }
QString Tqvwage::emp_unionfl() const { return emp_->unionfl; }
QString Tqvwage::emp_paynec() const { return emp_->paynec; }

void installWageScreen()
{
    // Makes the screen available under its class name; each request builds a new dialog owned by
    // the given parent.
    screens().registerScreen(QStringLiteral("Tqvwage"), [](QWidget* parent) -> QDialog* { return new Tqvwage(parent); });
}

} // namespace qv
