// The employee's year-to-date totals enquiry.
#include "screens/reports/qvytdscr.h"
#include "screens/common/namedwidgets.h"
#include "screens/input/employeelist.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "input/ytdtranprint.h"
#include "payroll/payrun.h"
#include "payroll/ytdtotals.h"
#include "platform/dialogs.h"
#include "common/formatting.h"
#include "reports/engine/reportheads.h"
#include "reports/ytd/tranrows.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/reports/ytdenquiryparts.h"
#include "screens/common/screenregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

const char* const kTranCols[] = {"T1PERIOD", "T1PAYDATE", "T1SALARY", "T1ALLOWS", "T1GROSS", "T1DEDNS", "T1ODEDNS", "T1PAYE", "T1NET"};

} // namespace

Tqvytd::Tqvytd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvytd"));
    setWindowTitle(QStringLiteral("Employee Year To Date Totals"));
    buildScreen();
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] { QDialog::reject(); });
    keys->on(ScreenKey::Preview, [this] { btnpreviewClick(); });
    keys->on(ScreenKey::Next, [this] { btnnextClick(); });
    keys->on(ScreenKey::Prior, [this] { btnpriorClick(); });
}

void Tqvytd::buildScreen()
{
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    g->addWidget(edtcompany, 0, 0);
    g->addWidget(edtcompanyname, 0, 1, 1, 3);
    const struct {
        const char* caption;
        QLineEdit** edit;
        const char* name;
        bool readOnly;
    } edits[] = {{"Tax Year", &edttaxyear, "edttaxyear", true},      {"Pay Updates", &edtupdates, "edtupdates", true},
                 {"Pay Period", &edtperiod, "edtperiod", true},      {"Pay Days Left", &edtpdaysleft, "edtpdaysleft", true},
                 {"Pay Date", &edtpaydate, "edtpaydate", true},      {"Financial Year", &edtscryear, "edtscryear", false},
                 {"Employee Number", &edtempno, "edtempno", false}, {"First Name", &edtfirst, "edtfirst", true}};
    int i = 0;
    for (const auto& e : edits) {
        *e.edit = makeEdit(this, e.name, e.readOnly);
        g->addWidget(new QLabel(QString::fromLatin1(e.caption), this), 1 + i / 4, (i % 4) * 2);
        g->addWidget(*e.edit, 1 + i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    edtempno->setMaxLength(5);
    cmbsort = makeCombo(this, "cmbsort", {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")});
    dblpname = makeCombo(this, "dblpname", {});
    dblpname->setMaxVisibleItems(40);
    g->addWidget(new QLabel(QStringLiteral("Sort Option"), this), 3, 0);
    g->addWidget(cmbsort, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Name"), this), 3, 2);
    g->addWidget(dblpname, 3, 3);
    top->addLayout(g);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    dbgpmaster = makeGrid(this, "dbgpmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"),
                                               QStringLiteral("Surname")});
    left->addWidget(dbgpmaster);
    left->addWidget(makeListNavigator(this, QStringLiteral("DBNav1"), [this](const QString& which) {
        const QString to = navigatorStep(which, employees_, shown_);
        if (!to.isEmpty() && to != shown_)
            showEmployee(to);
    }));
    middle->addLayout(left, 1);
    auto* sg = new QGridLayout;
    boxes.build(this, sg, 0, false);
    middle->addLayout(sg, 2);
    top->addLayout(middle);

    dbgtran = makeGrid(this, "dbgtran", {QStringLiteral("Period"), QStringLiteral("Pay Date"), QStringLiteral("Salary"), QStringLiteral("Allowances"),
                                         QStringLiteral("Gross"), QStringLiteral("Std Dedns"), QStringLiteral("Other Dedns"), QStringLiteral("PAYE"),
                                         QStringLiteral("Net")});
    top->addWidget(dbgtran);

    auto* bar = new QHBoxLayout;
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view Transactions (F5)"));
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    for (QPushButton* b : {btnpreview, btnnext, btnprior, btnexit})
        b->hide();
    imgpreview = makeImage(this, "imgpreview", "Preview Report (F5)");
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    bar->addStretch();
    bar->addWidget(imgpreview);
    bar->addWidget(imgexit);
    for (QPushButton* b : {btnpreview, btnnext, btnprior, btnexit})
        bar->addWidget(b);
    top->addLayout(bar);

    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(btnpreview, &QPushButton::clicked, this, [this] { btnpreviewClick(); });
    connect(imgpreview, &QToolButton::clicked, this, [this] { btnpreviewClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { QDialog::reject(); });
    connect(cmbsort, &QComboBox::currentTextChanged, this, [this] {
        if (!loading_)
            fillEmployees();
    });
    connect(dbgpmaster, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (r >= 0 && r < employees_.size())
            showEmployee(employees_[r]);
    });
    connect(dblpname, &QComboBox::activated, this, [this](int at) {
        if (!loading_ && at >= 0)
            showEmployee(dblpname->itemData(at).toString());
    });
    edtscryear->installEventFilter(this);
    edtempno->installEventFilter(this);
    connect(edtempno, &QLineEdit::editingFinished, this, [this] {
        if (loading_)
            return;
        const QString typed = edtempno->text().trimmed();
        if (typed.isEmpty()) {
            edtempno->setText(entryText_);
            return;
        }
        const QString number = typed.right(5).rightJustified(5, QLatin1Char(' '));
        if (number == shown_)
            return;
        if (!showEmployee(number))
            edtempno->setText(entryText_);
    });
}

bool Tqvytd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtscryear && event->type() == QEvent::MouseButtonPress) {
        edtscryearClick();
        return true;
    }
    if (watched == edtempno && event->type() == QEvent::MouseButtonPress)
        edtempno->clear();
    return QDialog::eventFilter(watched, event);
}

void Tqvytd::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvytd::FormActivate()
{
    Context& c = ctx();
    a003startup();
    c.callmode = QStringLiteral("P");
    c.showabsent = QStringLiteral("Y");
    c.staffscope = QStringLiteral("P");
    c.viewyear = c.c2taxyear;
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtupdates->setText(QString::number(c.yearupdates));
    edtperiod->setText(QString::number(c.c2period));
    edtpdaysleft->setText(QString::number(c.c2pdaysleft));
    edtpaydate->setText(QString(c.c2paydate).replace(QLatin1Char('-'), QLatin1Char('/')));
    edtscryear->setText(QString::number(c.viewyear));
    boxes.countryRule();
    fillEmployees();
    if (c.c2showfirst != QLatin1String("N") && !employees_.isEmpty())
        showEmployee(employees_.contains(c.m1number) ? c.m1number : employees_.first());
}

void Tqvytd::fillEmployees()
{
    QSqlQuery q = ytdEmployeesQuery(cmbsort->currentText());
    loading_ = true;
    fillEmployeeList(q, dbgpmaster, dblpname, employees_);
    loading_ = false;
}

bool Tqvytd::showEmployee(const QString& number)
{
    Context& c = ctx();
    try {
        c.m1number = number;
        e51locatemaster();
        if (c.foundflag != QLatin1String("Y")) {
            dialogs().message(QStringLiteral("Invalid Employee Number"));
            return false;
        }
        a80readmaster();
        shown_ = number;
        entryText_ = number;
        loading_ = true;
        edtempno->setText(number);
        const int at = dblpname->findData(number);
        if (at >= 0)
            dblpname->setCurrentIndex(at);
        const int row = int(employees_.indexOf(number));
        if (row >= 0)
            dbgpmaster->selectRow(row);
        loading_ = false;
        LineEditField first(edtfirst);
        n23first(first);
        boxes.fill(readEmployeeYtd(number, c.viewyear));
        fillTran();
    } catch (const DbError& err) {
        loading_ = false;
        dialogs().error(QStringLiteral("Cannot read Employee Number ") + number + QLatin1Char('\n') + err.message());
        return false;
    }
    return true;
}

void Tqvytd::fillTran()
{
    QStringList cols;
    for (const char* col : kTranCols)
        cols << QString::fromLatin1(col);
    std::unique_ptr<rep::MemoryRows> rows = tranRows({shown_, ctx().viewyear, 0}, cols);
    fillYtdHistoryGrid(dbgtran, *rows, cols);
}

void Tqvytd::edtscryearClick()
{
    if (chooseYtdYear(edtscryear))
        changeYear(ctx().viewyear);
}

void Tqvytd::changeYear(int year)
{
    ctx().viewyear = year;
    edtscryear->setText(QString::number(year));
    if (!shown_.isEmpty())
        showEmployee(shown_);
}

void Tqvytd::step(int direction)
{
    const qsizetype next = steppedYtdEmployee(employees_, shown_, direction);
    if (next < 0)
        QDialog::reject();
    else
        showEmployee(employees_[next]);
}

void Tqvytd::btnnextClick() { step(1); }
void Tqvytd::btnpriorClick() { step(-1); }

bool Tqvytd::btnpreviewClick()
{
    Context& c = ctx();
    if (shown_.isEmpty())
        return false;
    const QString number = shown_;
    bool ok = false;
    try {
        c.printmode = QStringLiteral("P");
        c.callmode = QStringLiteral("P");
        c.holdoutput = QStringLiteral("N");
        repvars().headingmode = QStringLiteral("Z");
        c.m1number = number;
        a80readmaster();
        // The layout follows the employee shown: the archive layout when his year is only in the
        // older history.
        const TranSelection sel{number, c.viewyear, 0};
        archivePrinted_ = oldFormatYear(sel);
        TranPrintHead head{number, c.m1first.trimmed(), c.m1name.trimmed(), c.m1ppt.trimmed(), c.viewyear, QString()};
        e74rndallow();
        TranEnquiryForm form;
        form.open(sel, head, payrun().roundtotal99, payrun().roundtotal95);
        form.selectPrinted(archivePrinted_ ? form.QuickRep2 : form.QuickRep1, QString());
        ok = n114pdatehds();
    } catch (const DbError& err) {
        dialogs().error(QStringLiteral("Cannot print the Transactions of Employee Number ") + number + QLatin1Char('\n') + err.message());
    }
    repvars().currep.reset();
    showEmployee(number);
    return ok;
}

} // namespace qv

#include "screens/reports/qvytdadscr.h"
#include "screens/reports/qvytdcodesscr.h"
#include "screens/reports/qvytdcompscr.h"
#include "screens/reports/qvytdearnscr.h"

namespace qv {

void installYtdEnquiryScreens()
{
    ScreenRegistry& r = screens();
    r.registerScreen(QStringLiteral("Tqvytd"), [](QWidget* parent) -> QDialog* { return new Tqvytd(parent); });
    r.registerScreen(QStringLiteral("Tqvytdcomp"), [](QWidget* parent) -> QDialog* { return new Tqvytdcomp(parent); });
    r.registerScreen(QStringLiteral("Tqvytdcodes"), [](QWidget* parent) -> QDialog* { return new Tqvytdcodes(parent); });
    r.registerScreen(QStringLiteral("Tqvytdearn"), [](QWidget* parent) -> QDialog* { return new Tqvytdearn(parent); });
    r.registerScreen(QStringLiteral("Tqvytdad"), [](QWidget* parent) -> QDialog* { return new Tqvytdad(parent); });
    r.registerScreen(QStringLiteral("Tqvytdda"), [](QWidget* parent) -> QDialog* { return new Tqvytdda(parent); });
}

} // namespace qv
