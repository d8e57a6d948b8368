/*
 * Builds and drives the dialog that shows one employee's stored PAYE working for one pay period
 * and previews it or writes it to a PDF. A change of period runs through changeperiod and
 * readperiod, a choice of employee through pickemployee, the number box or the stepping methods;
 * both routes end in showemployee, which calls showworking to read the record into w_ and fill the
 * boxes. Boxes and labels live in two maps keyed by name, and their visibility is data too: the
 * printed working leaves out what the screen hides. The rule routines work on the shared Context
 * and PayEmployee, so the constructor takes a snapshot before anything is read and finish gives it
 * back once. Period data has to be read before the employee, and the employee's master record
 * before the working.
 */
#include "screens/payroll/qvpayeallnewcalcscr.h"

#include "codes/paypoints.h"
#include "common/amounts.h"
#include "common/calendar.h"
#include "common/paystate.h"
#include "common/captions.h"
#include "common/codereads.h"
#include "common/codesinuse.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "platform/folders.h"
#include "employees/codedescriptions.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "employees/employeefilters.h"
#include "payroll/rules/basicpay.h"
#include "payroll/calc/taxcredits.h"
#include "platform/dialogs.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "reports/ytd/ytdallowenq.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenfit.h"
#include "screens/common/screenhelpers.h"
#include "screens/common/screenregistry.h"
#include "screens/payroll/payeworkingreport.h"
#include "screens/payroll/payscreenhelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using payscr::kMoneyMask;
using payscr::kWholeMask;
// Two decimals with thousands separators. It is the default of fillGrid and also the mask of the
// totals beside the history grid and of the rounding line on the printed working.
const QString kGridMask = QStringLiteral("###,##0.00");

using payscr::is;

// Employee numbers are bound into SQL and compared in this form, right-justified to five
// characters: "12" becomes three spaces and 12. A longer number is left as it is. An empty text
// becomes five spaces, so a test for an empty number has to come before the padding.
QString padNumber(const QString& n) { return n.trimmed().rightJustified(5, QLatin1Char(' ')); }

using screenhelpers::setBase;

// The screen's lists: whole rows, Shift and Ctrl picking several.
const GridForm kManyRows{.oneRow = false};

// Fills a grid from a bound statement; numbers through the mask.
void fillGrid(QTableWidget* g, const QString& sql, const QVariantList& binds, const QString& mask = kGridMask)
{
    // Drops the rows but keeps the columns set up by makeGrid, whose number decides below how many
    // values are read from a record.
    g->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    int row = 0;
    while (q.next()) {
        g->insertRow(row);
        // Value k of the select list goes into column k, so the order of a statement's fields must
        // follow the headings given to makeGrid in the constructor. A field added to one has to be
        // added to the other at the same place.
        for (int k = 0; k < g->columnCount(); ++k) {
            const QVariant v = q.value(k);
            QString text;
            // A null gives an empty cell, not 0.00. The mask is applied to floating-point values
            // alone; whole numbers and texts are shown as they come, so a period stays "5" while
            // an amount of 1234.5 reads "1,234.50".
            if (v.isNull())
                text.clear();
            else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                text = formatFloat(v.toDouble(), mask);
            else
                text = v.toString().trimmed();
            // The table takes ownership of the item and frees it when the rows are cleared at the
            // next fill.
            g->setItem(row, k, new QTableWidgetItem(text));
        }
        ++row;
    }
}

} // namespace

// The values the screen changes for its display, given back when it closes.
struct PayeCalcScreen::Snapshot {
    // A shared value is handed back only if it stands here and is copied in both takesnapshot and
    // restoresnapshot. Whoever makes the screen write a further context field has to extend all
    // three places.
    QString c2paydate, c2f6, c3finalfds, c3zfinalfds, c3sem, periodmode, taxcurrency, m1number;
    int c2pdaysleft = 0, semester = 1, viewperiod = 0, viewyear = 0, actyear = 0;
    double c3crossrate = 0;
    // The tax bands are copied as whole arrays, so the sizes here must be those of the Context; an
    // array of another size would not compile in the assignment.
    std::array<double, 12> bandupper{}, bandwidth{}, bandtax{}, bandlower{};
    std::array<double, 11> bandcumtax{};
    std::array<double, 9> bandrate{};
    double agecredit = 0, blindcredit = 0, disabledcredit = 0, ageytdcredit = 0, blindytdcredit = 0, disabledytdcredit = 0;
    QString annualise;
    // The employee record of the rules is kept as one copy, so the restore replaces it as a whole
    // and needs no list of its fields.
    PayEmployee emp;
};

// Builds the widgets in code and connects their signals. The Plain kind also gets its income and
// breakdown blocks and ends by running FormCreate, so it is already filled before it is first
// shown. For another kind the constructor stops before FormCreate: periods, staff list and first
// employee are then not yet loaded.
PayeCalcScreen::PayeCalcScreen(Kind kind, QWidget* parent) : QDialog(parent), kind_(kind)
{
    setObjectName(QStringLiteral("qvpayeallnewcalc"));
    setWindowTitle(QStringLiteral("PAYE Calculation Screen"));
    // Has to come before anything that writes to the shared context. Taken later, for instance
    // after FormCreate, it would hold this screen's own values and finish would hand those to the
    // next screen.
    takesnapshot();

    // The fields stand on a page that scrolls when the display is too small for them; the buttons
    // stay in view below it. The page comes first, so the fields keep their tab order on it.
    auto* page = makeNamed<QWidget>(this, "pnlpage");
    auto* top = new QVBoxLayout(page);
    auto* head = new QHBoxLayout;
    // The heading's boxes, kept by name; shown only unless said.
    auto keptEdit = [this](const QString& n, bool ro = true) {
        // Entering the box in edits_ is what makes it reachable by name for E, edit, setShown,
        // shown and clearworking. The last of these empties it for each employee unless its name
        // is on the keep list there.
        QLineEdit* e = makeEdit(this, n, ro);
        edits_.insert(n, e);
        return e;
    };
    edtcompany = keptEdit(QStringLiteral("edtcompany"));
    edtcompanyname = keptEdit(QStringLiteral("edtcompanyname"));
    edtscryear = keptEdit(QStringLiteral("edtscryear"));
    head->addWidget(edtcompany);
    head->addWidget(edtcompanyname, 2);
    head->addWidget(L(QStringLiteral("lblscryear"), QStringLiteral("Tax Year")));
    head->addWidget(edtscryear);
    head->addWidget(L(QStringLiteral("lblpayperiod"), QStringLiteral("Pay Period")));
    // Editable, so a period can be typed as well as picked. For that reason cmbpayperiodChange
    // checks the text instead of trusting the list.
    cmbpayperiod = makeCombo(this, "cmbpayperiod", {}, {.editable = true});
    // An editable combo passes its key presses to the inner line edit, so the filter goes there;
    // on the combo itself it would miss what is typed.
    cmbpayperiod->lineEdit()->installEventFilter(this);
    head->addWidget(cmbpayperiod);
    edtpayperiod = keptEdit(QStringLiteral("edtpayperiod"));
    // Takes the place of the period list in single mode, where FormActivate shows it with the
    // handed-over period and hides the list.
    edtpayperiod->hide();
    head->addWidget(edtpayperiod);
    btnlastp = placed(head, makeButton(this, "btnlastp", QStringLiteral("&Last Normal")));
    btnnextp = placed(head, makeButton(this, "btnnextp", QStringLiteral("Next &Normal")));
    head->addWidget(L(QStringLiteral("lblempno"), QStringLiteral("Employee")));
    edtempno = keptEdit(QStringLiteral("edtempno"), false);
    edtempno->installEventFilter(this);
    head->addWidget(edtempno);
    edtppt = keptEdit(QStringLiteral("edtppt"));
    head->addWidget(edtppt);
    edtname = keptEdit(QStringLiteral("edtname"));
    edtname->hide();
    dblpname = makeCombo(this, "dblpname", {});
    head->addWidget(dblpname, 2);
    cmbsort = makeCombo(this, "cmbsort", {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")});
    head->addWidget(L(QStringLiteral("lblsort"), QStringLiteral("Sort Option")));
    head->addWidget(cmbsort);
    top->addLayout(head);

    auto* middle = new QHBoxLayout;
    auto* leftside = new QVBoxLayout;
    dbgmaster = makeGrid(this, QStringLiteral("dbgmaster"), {QStringLiteral("Ppt"), QStringLiteral("No"), QStringLiteral("First"),
                                                          QStringLiteral("Surname")}, kManyRows);
    leftside->addWidget(dbgmaster);
    auto* nav = new QHBoxLayout;
    const char* navcaps[] = {"|<", "<", ">", ">|"};
    for (int k = 0; k < 4; ++k) {
        dbnav[size_t(k)] =
            placed(nav, makeButton(this, QStringLiteral("DBNav1_") + QString::number(k), QString::fromLatin1(navcaps[k])));
        // k is captured by value. A reference would be to the loop variable, which is gone by the
        // time a button is clicked. The numbers 0 to 3 stand for first, previous, next and last in
        // DBNav1Click.
        connect(dbnav[size_t(k)], &QPushButton::clicked, this, [this, k] { DBNav1Click(k); });
    }
    leftside->addLayout(nav);
    middle->addLayout(leftside, 2);

    pnlworking = makeNamed<QWidget>(this, "pnlworking");
    // The boxes on this panel are placed by coordinates and no layout reports their extent, so the
    // panel needs a minimum size of its own. Without it the page's layout could squeeze it and cut
    // boxes off, where now the page scrolls.
    pnlworking->setMinimumSize(960, 660);
    middle->addWidget(pnlworking, 6);

    auto* rightside = new QVBoxLayout;
    dbgtran = makeGrid(this, QStringLiteral("dbgtran"), {QStringLiteral("No"), QStringLiteral("Pay Date"), QStringLiteral("Gross"),
                                                      QStringLiteral("PAYE")}, kManyRows);
    dbgnsttran = makeGrid(this, QStringLiteral("dbgnsttran"),
                      {QStringLiteral("No"), QStringLiteral("Pay Date"), QStringLiteral("US$ Gr"), QStringLiteral("US$PAYE"),
                       QStringLiteral("Z$ Gross"), QStringLiteral("Z$ PAYE"), QStringLiteral("Z/U"), QStringLiteral("ConvGross"),
                       QStringLiteral("ConvPAYE"), QStringLiteral("$")}, kManyRows);
    rightside->addWidget(dbgtran);
    rightside->addWidget(dbgnsttran);
    auto* totals = new QGridLayout;
    // E and L create these as children of pnlworking. Qt moves them to the page when this layout
    // is joined to the page's layout, so they end up beside the grids and the geometry E gave them
    // no longer counts.
    totals->addWidget(L(QStringLiteral("lblgridusd"), QStringLiteral("US$")), 0, 1);
    totals->addWidget(L(QStringLiteral("lblgridzwl"), QStringLiteral("ZWG in US$")), 0, 2);
    totals->addWidget(L(QStringLiteral("lblgridgross"), QStringLiteral("Grid Gross")), 1, 0);
    totals->addWidget(E(QStringLiteral("edtgridusdgross")), 1, 1);
    totals->addWidget(E(QStringLiteral("edtgridgross")), 1, 2);
    totals->addWidget(L(QStringLiteral("lblgridpaye"), QStringLiteral("Grid PAYE")), 2, 0);
    totals->addWidget(E(QStringLiteral("edtgridusdpaye")), 2, 1);
    totals->addWidget(E(QStringLiteral("edtgridpaye")), 2, 2);
    totals->addWidget(L(QStringLiteral("lbltruezwl"), QStringLiteral("ZWG in Both")), 3, 0);
    totals->addWidget(E(QStringLiteral("edttruezwlgross")), 3, 1);
    totals->addWidget(E(QStringLiteral("edttruezwlpaye")), 3, 2);
    totals->addWidget(L(QStringLiteral("lblgridzwl2"), QStringLiteral("Just ZWG")), 4, 0);
    totals->addWidget(E(QStringLiteral("edtgridzwlgross")), 4, 1);
    totals->addWidget(E(QStringLiteral("edtgridzwlpaye")), 4, 2);
    totals->addWidget(L(QStringLiteral("lblrounding"), QStringLiteral("Rounding")), 5, 0);
    totals->addWidget(E(QStringLiteral("edturoundall")), 5, 1);
    totals->addWidget(E(QStringLiteral("edtzroundall")), 5, 2);
    rightside->addLayout(totals);
    dbgallow = makeGrid(this, QStringLiteral("dbgallow"), {QStringLiteral("Cd"), QStringLiteral("Description"), QStringLiteral("Qty"),
                                                        QStringLiteral("Amount"), QStringLiteral("Reg"), QStringLiteral("US$"),
                                                        QStringLiteral("US$ Amt")}, kManyRows);
    dbgearn = makeGrid(this, QStringLiteral("dbgearn"), {QStringLiteral("Seq"), QStringLiteral("Cd"), QStringLiteral("Description"),
                                                      QStringLiteral("Amount"), QStringLiteral("Type"), QStringLiteral("US$"),
                                                      QStringLiteral("Reg"), QStringLiteral("Converted")}, kManyRows);
    rightside->addWidget(dbgallow);
    rightside->addWidget(dbgearn);
    if (kind_ == Kind::Plain) {
        // ZIMRA's own figures of the employee (the plain screen only).
        dbgzim = makeGrid(this, QStringLiteral("dbgzim"), {QStringLiteral("Per"), QStringLiteral("Date"), QStringLiteral("Reg Income"),
                                                        QStringLiteral("US$ PAYE"), QStringLiteral("ZWG PAYE"), QStringLiteral("PAYE")}, kManyRows);
        rightside->addWidget(dbgzim);
    }
    dbgmtd = makeGrid(this, QStringLiteral("dbgmtd"), {QStringLiteral("Pension"), QStringLiteral("NSSA"), QStringLiteral("NEC"),
                                                    QStringLiteral("Union"), QStringLiteral("Med Aid"), QStringLiteral("USMed"),
                                                    QStringLiteral("Pension2"), QStringLiteral("PenU"), QStringLiteral("USD NEC"),
                                                    QStringLiteral("US NSSA"), QStringLiteral("USUnion")}, kManyRows);
    dbgless = makeGrid(this, QStringLiteral("dbgless"), {QStringLiteral("Seq"), QStringLiteral("Cd"), QStringLiteral("Description"),
                                                      QStringLiteral("Amount"), QStringLiteral("US$")}, kManyRows);
    dbgmedexp = makeGrid(this, QStringLiteral("dbgmedexp"), {QStringLiteral("Per"), QStringLiteral("Date From"), QStringLiteral("Refer"),
                                                          QStringLiteral("Description"), QStringLiteral("Amount")}, kManyRows);
    dbgntran = makeGrid(this, QStringLiteral("dbgntran"),
                    {QStringLiteral("Per"), QStringLiteral("Pension"), QStringLiteral("NSSA"), QStringLiteral("NEC"),
                     QStringLiteral("Union"), QStringLiteral("Med Aid"), QStringLiteral("USMed"), QStringLiteral("Pension2"),
                     QStringLiteral("PenU"), QStringLiteral("USD NEC"), QStringLiteral("US NSSA"), QStringLiteral("USUnion"),
                     QStringLiteral("Rate")}, kManyRows);
    pnltaxtable = makeNamed<QWidget>(this, "pnltaxtable");
    {
        auto* t = new QGridLayout(pnltaxtable);
        const QStringList heads = {QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Taxable Amt"), QStringLiteral("%"),
                                   QStringLiteral("PAYE for Range"), QStringLiteral("Total PAYE")};
        const QStringList stems = {QStringLiteral("edtfrom"), QStringLiteral("edtto"), QStringLiteral("edtramt"),
                                   QStringLiteral("edtpc"), QStringLiteral("edttamt"), QStringLiteral("edtcumtax")};
        for (int k = 0; k < 6; ++k) t->addWidget(L(QStringLiteral("lbltax") + QString::number(k + 1), heads[k]), 0, k);
        // Eight rows of six boxes, named by stem and band number from edtfrom1 to edtcumtax8.
        // showdednview, showtaxtable and printedrows build the same names and use the result of
        // edit() without a null test, so stems and numbers must stay in step with them.
        for (int b = 1; b <= 8; ++b)
            for (int k = 0; k < 6; ++k) {
                QLineEdit* e = keptEdit(stems[k] + QString::number(b));
                // keptEdit makes the box a child of the dialog; it is moved here so that hiding
                // pnltaxtable hides it too.
                e->setParent(pnltaxtable);
                t->addWidget(e, b, k);
            }
    }
    // These five share one place on the right side. showdednview shows one of them at a time,
    // which keeps the column from growing by five tables.
    for (QWidget* w : {static_cast<QWidget*>(pnltaxtable), static_cast<QWidget*>(dbgmtd), static_cast<QWidget*>(dbgless),
                       static_cast<QWidget*>(dbgmedexp), static_cast<QWidget*>(dbgntran)})
        rightside->addWidget(w);
    middle->addLayout(rightside, 4);
    top->addLayout(middle, 1);

    auto* buttons = new QHBoxLayout;
    btnytdstaff = placed(buttons, makeButton(this, "btnytdstaff", QStringLiteral("Show YTD Employees")));
    btnoptions = placed(buttons, makeButton(this, "btnoptions", QStringLiteral("Show Dedns")));
    btnshowytd = placed(buttons, makeButton(this, "btnshowytd", QStringLiteral("SeeYTD")));
    btnpreview = placed(buttons, makeButton(this, "imgpreview", QStringLiteral("Preview (F5)"),
                                            {.hint = QStringLiteral("Preview Report (F5)")}));
    btnpdf = placed(buttons, makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"),
                                        {.hint = QStringLiteral("Create a PDF File of this Report (F10)")}));
    btnzimra = placed(buttons, makeButton(this, "btnzimra", QStringLiteral("Visit Zimra Website")));
    btnprior = placed(buttons, makeButton(this, "btnprior", QStringLiteral("P&rior")));
    btnnext = placed(buttons, makeButton(this, "btnnext", QStringLiteral("&Next ")));
    // The two buttons are hidden, yet stepping works without them: F3 and F4 call the same
    // handlers from eventFilter.
    btnprior->hide();
    btnnext->hide();
    btnexit = placed(buttons, makeButton(this, "btnexit", QStringLiteral("E&xit (Esc)")));
    auto* screen = new QVBoxLayout(this);
    screen->addWidget(scrollingPage(page), 1);
    screen->addLayout(buttons);

    connect(cmbpayperiod, &QComboBox::textActivated, this, [this] { cmbpayperiodChange(); });
    connect(cmbpayperiod->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // Editing also ends when the focus merely passes through the box, or after a choice from
        // the list has already been handled. Comparing with calcperiod_ keeps the same period from
        // being read again: with period 5 on show and "5" in the box nothing happens.
        if (cmbpayperiod->currentText() != QString::number(calcperiod_)) cmbpayperiodChange();
    });
    connect(btnlastp, &QPushButton::clicked, this, &PayeCalcScreen::btnlastpClick);
    connect(btnnextp, &QPushButton::clicked, this, &PayeCalcScreen::btnnextpClick);
    connect(btnnext, &QPushButton::clicked, this, &PayeCalcScreen::btnnextClick);
    connect(btnprior, &QPushButton::clicked, this, &PayeCalcScreen::btnpriorClick);
    connect(dbgmaster, &QTableWidget::cellClicked, this, [this](int row, int) { dbgmasterCellClick(row); });
    connect(edtempno, &QLineEdit::editingFinished, this, &PayeCalcScreen::edtempnoExit);
    connect(btnytdstaff, &QPushButton::clicked, this, &PayeCalcScreen::btnytdstaffClick);
    connect(btnoptions, &QPushButton::clicked, this, &PayeCalcScreen::btnoptionsClick);
    connect(btnshowytd, &QPushButton::clicked, this, &PayeCalcScreen::btnshowytdClick);
    connect(btnpreview, &QPushButton::clicked, this, &PayeCalcScreen::imgpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &PayeCalcScreen::btnpdfClick);
    connect(btnzimra, &QPushButton::clicked, this, &PayeCalcScreen::btnzimraClick);
    connect(btnexit, &QPushButton::clicked, this, &PayeCalcScreen::btnexitClick);
    connect(dbgnsttran, &QTableWidget::cellClicked, this, [this] { dbgnsttran->raise(); });
    // activated comes from the operator's choice and not from setCurrentIndex, so showemployee can
    // select the name in the list without starting another pick.
    connect(dblpname, &QComboBox::activated, this, [this](int index) { dblpnameClick(index); });
    connect(cmbsort, &QComboBox::currentTextChanged, this, [this] { cmbsortChange(); });
    // The year is chosen by clicking its box: the filter turns the mouse press into
    // edtscryearClick.
    edtscryear->installEventFilter(this);

    // The working panel of the plain screen: the income block, the tax lines, the PAYE
    // breakdown, the caption lines and the blocks beside them.
    if (kind_ == Kind::Plain) {
        // The four places are the US$ amount, the ZWG amount paid, that amount in US$, and the
        // total. A null name leaves the column empty in that row.
        struct Row {
            const char* lbl;
            const char* caption;
            const char* boxes[4];
        };
        // The rows stand 20 apart from y = 20, which puts the third to sixth at 60, 80, 100 and
        // 120. showworking lays those four out again from y = 60 in an order that depends on the
        // working, so a row inserted above them has to move that start as well.
        const Row income[] = {
            {"lblsalary", "Basic Salary", {"edtnstsal", "edtrsal", "edtsalary", "edttotsalary"}},
            {"lblregallow", "Regular Allowances", {"edtnstgr", "edtrallow", "edtregallow", "edttotregallow"}},
            {"lblreggross", "Regular Income", {"edtureggross", nullptr, "edtzreggross", "edtreggross"}},
            {"lblpdaysleft", "Pay Days Left", {nullptr, nullptr, nullptr, "edtpdaysleft"}},
            {"lblirreg", "Net Irreg/Shorttime", {"edtushort", nullptr, "edtzshort", "edtirreg"}},
            {"lblextragross", "Expected Extra", {"edtuextragross", nullptr, "edtzextragross", "edtextragross"}},
            {"lblytdincome", "YTD Income", {"edtytdnincome", nullptr, "edtytdzincome", "edtytdgross"}},
            {"lblexpgross", "Exp Actual Income", {"edtexpnincome", nullptr, "edtexpzincome", "edtexpgross"}},
            {"lblpencred", "Pension / NEC Dedns", {"edtupencred", nullptr, "edtzpencred", "edtotpencred"}},
            {"lbltaxfree", "Tax Free Bonus", {"edtcutaxfree", nullptr, "edtcztaxfree", "edttaxfree"}},
            {"lbltaxable", "Exp Taxable Income", {"edtnexplesscred", nullptr, "edtzexplesscred", "edttaxable"}},
        };
        // Left edges of the four columns. placecolumns later moves the total column from 370 to
        // 140 when the working has one currency and the three others are hidden.
        const int xs[] = {140, 210, 280, 370};
        L(QStringLiteral("lblusdamts"), QStringLiteral("US$ Amts"))->setGeometry(140, 0, 70, 18);
        L(QStringLiteral("lblzwlpaid"), QStringLiteral("ZWG Paid"))->setGeometry(210, 0, 70, 18);
        L(QStringLiteral("lblusdequiv"), QStringLiteral("Z$ in US$"))->setGeometry(280, 0, 70, 18);
        L(QStringLiteral("lbltotusd"), QStringLiteral("Total US$"))->setGeometry(370, 0, 70, 18);
        int y = 20;
        for (const Row& r : income) {
            L(QString::fromLatin1(r.lbl), QString::fromLatin1(r.caption))->setGeometry(0, y, 138, 18);
            for (int k = 0; k < 4; ++k)
                if (r.boxes[k]) E(QString::fromLatin1(r.boxes[k]))->setGeometry(xs[k], y, 70, 18);
            y += 20;
        }
        // Eleven income rows end at 240, so the split caption stands at 246, the six tax lines run
        // from 266 to 386 and the caption lines begin at 392. The deduction block has a fixed top
        // of 520 with its heading at 502, so another row here needs room made below.
        y += 6;
        L(QStringLiteral("lblpayesplit"))->setGeometry(0, y, 440, 18);
        y += 20;
        const Row taxlines[] = {
            {"lblnexpregpaye", "Exp Regular PAYE", {nullptr, nullptr, nullptr, "edtpayebefore"}},
            {"lbltaxcredits", "Tax Credits", {nullptr, nullptr, nullptr, "edttaxcredits"}},
            {"lblmedaidcredit", "Medical Credit (50%)", {nullptr, nullptr, nullptr, "edtmedaidcredit"}},
            {"lblnetpaye", "PAYE - Tax Credits", {nullptr, nullptr, nullptr, "edtnetpaye"}},
            {"lblaids", "AIDS Levy", {nullptr, nullptr, nullptr, "edtaids"}},
            {"lblexpregpaye", "Regular PAYE + Aids", {nullptr, nullptr, nullptr, "edtexpregpaye"}},
        };
        for (const Row& r : taxlines) {
            L(QString::fromLatin1(r.lbl), QString::fromLatin1(r.caption))->setGeometry(0, y, 138, 18);
            E(QString::fromLatin1(r.boxes[3]))->setGeometry(370, y, 70, 18);
            y += 20;
        }
        y += 6;
        // Made here without text, in the order in which they stand below each other. captionlines,
        // periodheader and finalruncaption fill them later by the same names.
        for (const char* n : {"lbluperiods", "lblotherperiods", "lblperiodsworked", "lblcurrency", "lblfinalpay", "lblbonus"}) {
            L(QString::fromLatin1(n))->setGeometry(0, y, 440, 18);
            y += 18;
        }
        L(QStringLiteral("lblbonus"))->setText(QStringLiteral("Separate Bonus Run"));

        // PAYE breakdown
        L(QStringLiteral("lblusd1"), QStringLiteral("US$"))->setGeometry(600, 0, 70, 18);
        L(QStringLiteral("lblrtgs1"), QStringLiteral("ZWG"))->setGeometry(680, 0, 70, 18);
        // Two boxes to a row: US$ on the left, ZWG on the right. A working in one currency uses
        // the right-hand boxes, and showcolumns changes the heading above them to US$ where that
        // is the currency.
        const Row breakdown[] = {
            {"lblregpaye", "Exp Regular PAYE", {"edtnexpregpaye", "edtzimpaye"}},
            {"lblumedcred", "Medical Credit (50%)", {"edtumedcred", "edtzmedcred"}},
            {"lblytdpaye", "PAYE Paid This Year", {"edtytdpaye", "edtzytdpaye"}},
            {"lblpayeleft", "PAYE Left to Pay", {"edtpayeleft", "edtzpayeleft"}},
            {"lblrtgsleft", "", {nullptr, "edtzexpregpaye"}},
            {"lblpdleft", "Pay Days Left", {"edtpdleft", "edtzpdleft"}},
            {"lblendregpaye", "Regular PAYE", {"edtregpaye", "edtzregpaye"}},
            {"lblcmedexp", "50% Curr Med Exp", {"edtucmedexp", "edtzcmedexp"}},
            {"lbliregpaye", "Irregular PAYE", {"edtiregpaye", "edtziregpaye"}},
            {"lblnstaddback", "Minus -ve ZWG PAYE", {"edtnstaddback", "edtzwladdback"}},
            {"lblnpayetopay", "Current PAYE to Pay", {"edtnstpaye", "edtpaye"}},
            {"lbllast", "PAYE Last Pay Day", {"edtulast", "edtzlast"}},
            {"lblrtgsirreg", "Irregular Income", {"edtnstirreg", "edtrtgsirreg"}},
            {"lblnstgross", "Gross Income", {"edtnstgross", "edtgross"}},
            {"lblnstnet", "Net Pay", {"edtnstnet", "edtnet"}},
        };
        y = 20;
        for (const Row& r : breakdown) {
            // From this row on the block shows income instead of tax, so the currency headings are
            // repeated and the following rows move down by one line of 20.
            if (QLatin1String(r.lbl) == QLatin1String("lblrtgsirreg")) {
                L(QStringLiteral("lblusd2"), QStringLiteral("US$"))->setGeometry(600, y, 70, 18);
                L(QStringLiteral("lblrtgs2"), QStringLiteral("ZWG"))->setGeometry(680, y, 70, 18);
                y += 20;
            }
            L(QString::fromLatin1(r.lbl), QString::fromLatin1(r.caption))->setGeometry(460, y, 138, 18);
            if (r.boxes[0]) E(QString::fromLatin1(r.boxes[0]))->setGeometry(600, y, 75, 18);
            if (r.boxes[1]) E(QString::fromLatin1(r.boxes[1]))->setGeometry(680, y, 75, 18);
            y += 20;
        }
        L(QStringLiteral("lblnontaxable"), QStringLiteral("Non Taxable"))->setGeometry(780, 20, 90, 18);
        E(QStringLiteral("edtnontaxable"))->setGeometry(870, 20, 75, 18);
        L(QStringLiteral("lbltaxind"), QStringLiteral("Tax"))->setGeometry(780, 0, 40, 18);
        E(QStringLiteral("edttaxind"))->setGeometry(820, 0, 125, 18);
    }
    // Shared blocks: deductions, bonus, severance, subscriptions, master values.
    {
        // Fixed top of the lower blocks: the deduction rows on the left and the master values
        // beside them. It doesn't follow from the rows above, whose last captions must end before
        // it.
        const int y0 = 520;
        L(QStringLiteral("lbldeductable"), QStringLiteral("Tax Deductible"))->setGeometry(0, y0 - 18, 100, 18);
        const char* rows[] = {"lblcurrent", "lblextra", "lblytd", "lblforecast"};
        const char* rowcaps[] = {"Current", "Extra", "YTD", "Forecast"};
        for (int k = 0; k < 4; ++k)
            L(QString::fromLatin1(rows[k]), QString::fromLatin1(rowcaps[k]))->setGeometry(0, y0 + 40 + 20 * k, 70, 18);
        // cap1 and cap2 are the two heading lines; the boxes are in the row order Current, Extra,
        // YTD, Forecast. Medical expenses have no Extra box, hence the null.
        struct Col {
            const char* cap1;
            const char* cap2;
            const char* boxes[4];
        } cols[] = {{"NEC/Union", "Before Tax", {"edtnec", "edtextranec", "edtytdnec", "edtexpnec"}},
                    {"Pension", "+ NSSA", {"edtpension", "edtextrapension", "edtytdpension", "edtexppension"}},
                    {"Medical Aid", "", {"edtmedaid", "edtextramedaid", "edtytdmedaid", "edtexpmedaid"}},
                    {"Medical", "Expenses", {"edtcmedexp", nullptr, "edtymedexp", "edtmedexp"}}};
        int x = 80;
        int c = 1;
        for (const Col& col : cols) {
            // The heading labels are numbered lbldcol1a, lbldcol1b and so on by column.
            // showdeductions puts the same names together from its own column number to hide a
            // column's heading with its boxes.
            L(QStringLiteral("lbldcol") + QString::number(c) + QStringLiteral("a"), QString::fromLatin1(col.cap1))->setGeometry(x, y0, 75, 18);
            L(QStringLiteral("lbldcol") + QString::number(c) + QStringLiteral("b"), QString::fromLatin1(col.cap2))->setGeometry(x, y0 + 18, 75, 18);
            for (int k = 0; k < 4; ++k)
                if (col.boxes[k]) E(QString::fromLatin1(col.boxes[k]))->setGeometry(x, y0 + 40 + 20 * k, 75, 18);
            x += 80;
            ++c;
        }
        int by = 60;
        // Lays out one block: a caption line, then small boxes 58 apart with a label over each,
        // and moves by down for the next. A block uses 18 + 40 = 58, so the one that starts at 60
        // is followed by one at 118. The label names come from the box names, edtfbonus giving
        // lblfbonus, and the show methods hide them under those names.
        auto blockrow = [&](const char* lbl, const char* caption, std::initializer_list<std::pair<const char*, const char*>> boxes) {
            L(QString::fromLatin1(lbl), QString::fromLatin1(caption))->setGeometry(780, by, 160, 18);
            by += 18;
            int bx = 780;
            for (auto [cap, box] : boxes) {
                L(QStringLiteral("lbl") + QString::fromLatin1(box).mid(3), QString::fromLatin1(cap))->setGeometry(bx, by, 55, 16);
                E(QString::fromLatin1(box))->setGeometry(bx, by + 16, 55, 18);
                bx += 58;
            }
            by += 40;
        };
        blockrow("lblsem1bonus", "Sem 1 Bonus", {{"Sem 1 Bonus", "edtfbonus"}, {"Tax Free", "edtusedbonus"}, {"Taxed", "edtunused"}});
        blockrow("lblytdxbonus", "YTD Xmas Bonus", {{"Amt Paid", "edtytdbonus"}, {"Tax Free", "edtytaxfreeb"}, {"Taxable ", "edtytbonus"}});
        blockrow("lblxbonus", "Xmas Bonus", {{"Curr Amt", "edtbonus"}, {"Tax Free", "edtctaxfreeb"}, {"Taxable ", "edtctbonus"}});
        blockrow("lblpcentx", "% Xmas Bonus:", {{"This Run", "edtusdpcent"}, {"Other", "edtzwlpcent"}});
        L(QStringLiteral("lblotherxbonus"), QStringLiteral("Other Tax Free Bonus"))->setGeometry(780, by, 120, 18);
        E(QStringLiteral("edtotherxbonus"))->setGeometry(900, by, 60, 18);
        by += 24;
        blockrow("lblsever", "Severance", {{"Severance", "edtytdsever"}, {"Tax Free", "edtytaxfrees"}, {"Taxable", "edtytsever"}});
        blockrow("lblsubs", "Subscriptions", {{"Current Subs", "edtcsubs"}, {"YTD Subs", "edtysubs"}, {"Exp Subs", "edtsubs"}});
        const char* master[][2] = {{"lblcsalary", "edtcsalary"}, {"lblcnstsal", "edtcnstsal"}, {"lblage", "edtage"},
                                   {"lblworked", "edtworked"}, {"lblservice", "edtservice"}, {"lbllveperiods", "edtlveperiods"},
                                   {"lblstime", "edtstime"}, {"lblpaydate", "edtpaydate"}, {"lblcrossrate", "edtcrossrate"},
                                   {"lblperiod", "edtperiod"}, {"lblupdates", "edtupdates"}, {"lblversion", "edtversion"}};
        const char* mcaps[] = {"Current Salary", "US$ Salary", "Age", "Worked", "Service", "Leave Periods", "S/Time",
                               "Pay Date", "US$ Rate", "Period", "Updates", ""};
        int my = y0;
        for (int k = 0; k < 12; ++k) {
            L(QString::fromLatin1(master[k][0]), QString::fromLatin1(mcaps[k]))->setGeometry(420, my, 100, 16);
            E(QString::fromLatin1(master[k][1]))->setGeometry(520, my, 90, 16);
            my += 17;
            // After the sixth pair the height starts again, so the remaining six are first laid
            // over the first six and then moved to the right by the loop below.
            if (k == 5) {
                my = y0;
            }
        }
        // Second column of the master values: pair 6 goes to the first line at y0, pair 11 to the
        // sixth at y0 + 85. move changes the position alone, so the sizes set above stay.
        for (int k = 6; k < 12; ++k) {
            label(QString::fromLatin1(master[k][0]))->move(620, y0 + 17 * (k - 6));
            edit(QString::fromLatin1(master[k][1]))->move(720, y0 + 17 * (k - 6));
        }
        edit(QStringLiteral("edtversion"))->hide();
        L(QStringLiteral("lblversion"))->setGeometry(620, y0 + 17 * 11, 200, 16);
        L(QStringLiteral("lblwait"))->setGeometry(620, y0 + 17 * 12, 200, 16);
    }

    // Keys that a child widget leaves unhandled climb to the dialog, where this filter sees them.
    // Without it F3, F4, F5 and F10 would work just in the few boxes that have the filter
    // themselves.
    installEventFilter(this);
    if (kind_ == Kind::Plain) FormCreate();
}

// Covers a screen that is destroyed without having been closed. After closeEvent or done the guard
// in finish makes this call do nothing.
PayeCalcScreen::~PayeCalcScreen() { finish(); }

// ---------------------------------------------------------------------------------------------
// Widgets

QLineEdit* PayeCalcScreen::E(const QString& name)
{
    // Returns the box of that name and makes it on first use: read-only, right-aligned and at the
    // corner of the working panel until the caller places it. A misspelt name therefore raises no
    // error but creates another box, whereas edit() returns null. pnlworking must exist before the
    // first call.
    if (QLineEdit* e = edits_.value(name)) return e;
    QLineEdit* e = makeEdit(pnlworking, name, {.readOnly = true, .alignment = Qt::AlignRight});
    e->setGeometry(0, 0, 70, 18);
    edits_.insert(name, e);
    return e;
}

// The same for labels, with one addition: a caption given for an existing label replaces its text,
// while an empty caption leaves the text alone. To blank a label, call setText on the result.
// Labels asked for before pnlworking exists become children of the dialog.
QLabel* PayeCalcScreen::L(const QString& name, const QString& caption)
{
    if (QLabel* l = labels_.value(name)) {
        if (!caption.isEmpty()) l->setText(caption);
        return l;
    }
    QLabel* l = makeLabel(pnlworking ? pnlworking : this, name, caption);
    labels_.insert(name, l);
    return l;
}

// Looks up without creating and returns null for an unknown name. Use it where the constructor is
// known to have made the box, and E where the box may not exist yet.
QLineEdit* PayeCalcScreen::edit(const QString& name) const { return edits_.value(name); }
QLabel* PayeCalcScreen::label(const QString& name) const { return labels_.value(name); }

void PayeCalcScreen::setNum(const QString& name, double value, const QString& mask)
{
    // An empty mask means amtmask_, the amount mask of the screen's kind, which FormCreate sets
    // for the plain screen before the first employee is shown.
    E(name)->setText(formatFloat(value, mask.isEmpty() ? amtmask_ : mask));
}

void PayeCalcScreen::setShown(const QStringList& names, bool on)
{
    // Names of boxes and labels may be mixed in one list; boxes are looked up first. A name found
    // in neither map is passed over without notice, so a misspelling shows up as a widget that
    // stays as it was.
    for (const QString& n : names) {
        if (QLineEdit* e = edits_.value(n))
            e->setVisible(on);
        else if (QLabel* l = labels_.value(n))
            l->setVisible(on);
    }
}

bool PayeCalcScreen::shown(const QString& name) const
{
    // Asks for the widget's own hidden state and not for isVisible, which is also false while a
    // parent or the whole dialog isn't on display. The printed working relies on this to know what
    // the rules have switched on.
    if (QLineEdit* e = edits_.value(name)) return !e->isHidden();
    if (QLabel* l = labels_.value(name)) return !l->isHidden();
    return false;
}

// An empty flag counts as N; other values are passed through as they are. Callers reading from the
// database trim first, since a blank would not be taken as empty here.
QString PayeCalcScreen::yesno(const QString& v) const { return v.isEmpty() ? N : v; }

// ---------------------------------------------------------------------------------------------
// Snapshot of the shared values

void PayeCalcScreen::takesnapshot()
{
    // The copies are by value, so what the screen and the rule routines write into the context
    // afterwards doesn't reach them.
    const Context& c = ctx();
    snapshot_ = std::make_unique<Snapshot>();
    Snapshot& s = *snapshot_;
    s.c2paydate = c.c2paydate;
    s.c2f6 = c.c2f6;
    s.c3finalfds = c.c3finalfds;
    s.c3zfinalfds = c.c3zfinalfds;
    s.c3sem = c.c3sem;
    s.periodmode = c.periodmode;
    s.taxcurrency = c.taxcurrency;
    s.m1number = c.m1number;
    s.c2pdaysleft = c.c2pdaysleft;
    s.semester = c.semester;
    s.viewperiod = c.viewperiod;
    s.viewyear = c.viewyear;
    s.actyear = c.actyear;
    s.c3crossrate = c.c3crossrate;
    s.bandupper = c.bandupper;
    s.bandwidth = c.bandwidth;
    s.bandtax = c.bandtax;
    s.bandlower = c.bandlower;
    s.bandcumtax = c.bandcumtax;
    s.bandrate = c.bandrate;
    s.agecredit = c.agecredit;
    s.blindcredit = c.blindcredit;
    s.disabledcredit = c.disabledcredit;
    s.ageytdcredit = c.ageytdcredit;
    s.blindytdcredit = c.blindytdcredit;
    s.disabledytdcredit = c.disabledytdcredit;
    s.annualise = payrun().annualise;
    s.emp = payemp();
}

void PayeCalcScreen::restoresnapshot()
{
    // The snapshot is dropped at the end, so a second call returns here. Otherwise a late
    // destructor could overwrite values that another screen has set since this one closed.
    if (!snapshot_) return;
    Context& c = ctx();
    const Snapshot& s = *snapshot_;
    c.c2paydate = s.c2paydate;
    c.c2f6 = s.c2f6;
    c.c3finalfds = s.c3finalfds;
    c.c3zfinalfds = s.c3zfinalfds;
    c.c3sem = s.c3sem;
    c.periodmode = s.periodmode;
    c.taxcurrency = s.taxcurrency;
    c.m1number = s.m1number;
    c.c2pdaysleft = s.c2pdaysleft;
    c.semester = s.semester;
    c.viewperiod = s.viewperiod;
    c.viewyear = s.viewyear;
    c.actyear = s.actyear;
    c.c3crossrate = s.c3crossrate;
    c.bandupper = s.bandupper;
    c.bandwidth = s.bandwidth;
    c.bandtax = s.bandtax;
    c.bandlower = s.bandlower;
    c.bandcumtax = s.bandcumtax;
    c.bandrate = s.bandrate;
    c.agecredit = s.agecredit;
    c.blindcredit = s.blindcredit;
    c.disabledcredit = s.disabledcredit;
    c.ageytdcredit = s.ageytdcredit;
    c.blindytdcredit = s.blindytdcredit;
    c.disabledytdcredit = s.disabledytdcredit;
    payrun().annualise = s.annualise;
    payemp() = s.emp;
    snapshot_.reset();
}

// ---------------------------------------------------------------------------------------------
// Creation, activation, closing

void PayeCalcScreen::FormCreate()
{
    // Opening sequence of the plain screen: company and period data, then the period list, then
    // the staff list, then the first employee. Each part uses what the one before has left:
    // fillperiods settles calcperiod_, filterstaff needs it to choose the staff, and showemployee
    // needs the filled list.
    Context& c = ctx();
    setWindowState(windowState() | Qt::WindowMaximized);
    for (QLineEdit* e : std::as_const(edits_)) setBase(e, c.backcolour);
    staffscope_ = QStringLiteral("C");
    // btnoptionsClick moves on from the view it finds. N is the last of its five letters, so one
    // step from here wraps round to Y, the tax table.
    dednview_ = N;
    btnoptionsClick();   // opens on the tax table

    a003startup();
    f50readallow();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    a137thisyrlastyr();
    edtscryear->setText(QString::number(c.viewyear));
    E(QStringLiteral("edtupdates"))->setText(QString::number(c.yearupdates));

    m101anybonuses();
    // Under the company flags N and A pay is in one currency, and the separate US$ salary is left
    // out.
    const bool onecurrency = is(c.p7flag122, "N") || is(c.p7flag122, "A");
    setShown({QStringLiteral("lblcnstsal"), QStringLiteral("edtcnstsal")}, !onecurrency);
    // Set before the first employee is shown, because setNum uses this mask when it is given none.
    if (kind_ == Kind::Plain) amtmask_ = payescreen::kBaseAmountMask;
    b30caption();
    // The navigation, preview and PDF buttons make sense only in a year that has stored workings.
    // eventFilter asks the preview button for its visibility, so hiding it also turns off F5 on a
    // visible screen.
    const bool anyworking =
        dm().ibquorin.scalar(QStringLiteral("select count(*) from qvpaye where p2comp = ? and p2actyear = ?"), {c.c2comp, c.viewyear})
            .toInt()
        > 0;
    for (QPushButton* b : dbnav) b->setVisible(anyworking);
    btnpreview->setVisible(anyworking);
    btnpdf->setVisible(anyworking);
    // Decides the highest period on offer, the period shown and whether it is history. The lines
    // below depend on those members, so it can't be moved after them.
    fillperiods();
    L(QStringLiteral("lblbonus"))->setVisible(!is(yesno(c.c2f6), "N"));
    finalruncaption();
    e09startppt();
    // History or current tables, and the pay run's version of the period.
    const bool history = is(historyview_, "Y");
    btnytdstaff->setVisible(history);
    dbgallow->setVisible(history);
    // One of the two allowance grids is on show: dbgallow lists what was kept for the chosen
    // period, dbgearn the employee's present earnings, which carry no period.
    dbgearn->setVisible(!history);
    const QString version = dm().ibquorin
                                .scalar(QStringLiteral("select c7rel from qvcotots where c7comp = ? and c7ppt = '999' and "
                                                       "c7taxyear = ? and c7period = ?"),
                                        {c.c2comp, c.viewyear, calcperiod_})
                                .toString()
                                .trimmed();
    L(QStringLiteral("lblversion"))->setText(QStringLiteral("Version ") + version);
    E(QStringLiteral("edtpaydate"))->setText(c.c2paydate);

    b58companyfolder();
    makefilename();
    filterstaff();
    // The first employee of the list is shown without the working check.
    if (dbgmaster->rowCount() > 0) {
        const QString first = padNumber(dbgmaster->item(0, 1)->text());
        // Kept for noworking, which tries this employee when the one shown last can't be recalled
        // either.
        firstshown_ = first;
        showemployee(first);
    }
}

void PayeCalcScreen::showEvent(QShowEvent* e)
{
    // Qt calls this at each showing of the dialog. In single mode FormActivate then reads the
    // handed-over employee, which is why handover has to be called before the screen is shown.
    QDialog::showEvent(e);
    FormActivate();
}

void PayeCalcScreen::FormActivate()
{
    // Without a handover the screen stays as FormCreate left it. With one, the year, period and
    // employee are replaced here and the controls that could change them are hidden or made
    // read-only.
    if (!single_) return;
    Context& c = ctx();
    // Single mode: the handed-over employee, year and period, nothing to choose.
    c.viewyear = handoveryear_;
    // Both years are set: viewyear selects the records read by this screen, and actyear must not
    // keep the year of the screen before.
    c.actyear = handoveryear_;
    edtscryear->setText(QString::number(c.viewyear));
    for (QWidget* w : {static_cast<QWidget*>(btnlastp), static_cast<QWidget*>(btnnextp), static_cast<QWidget*>(cmbpayperiod),
                       static_cast<QWidget*>(btnzimra), static_cast<QWidget*>(cmbsort), static_cast<QWidget*>(dbgmaster),
                       static_cast<QWidget*>(btnoptions), static_cast<QWidget*>(btnshowytd)})
        w->hide();
    for (QPushButton* b : dbnav) b->hide();
    edtpayperiod->show();
    edtpayperiod->setText(QString::number(handoverperiod_));
    edtscryear->setReadOnly(true);
    edtempno->setReadOnly(true);
    a139checkdate();
    // Goes before periodheader, which reads the record of calcperiod_, and so before showemployee,
    // which uses the pay date, currency and rate found there.
    calcperiod_ = handoverperiod_;
    periodheader();
    if (loadmaster(handoveremp_)) showemployee(handoveremp_);
}

void PayeCalcScreen::finish()
{
    // Closing can arrive here three ways, through closeEvent, done and the destructor, often more
    // than one after another. The flag lets the first do the work, so the rollback and the restore
    // happen once.
    if (closing_) return;
    closing_ = true;
    // Leaving hides the screen and then frees its boxes: a box that loses the focus on the way
    // (the number box or the period list, whose leaving reads an employee) must find no handler
    // of a screen that has given its tables back, or whose members are already gone.
    for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
    // The dialog filters its own events, and that filter must go for the same reason as the
    // connections: no key or click may start a read once the screen is being taken down.
    removeEventFilter(this);
    // The table object is shared with other screens, and a filter left on it would hide rows from
    // the next one.
    dm().qvpayetbl.setFiltered(false);
    // Under enquiry access nothing the screen read is kept: repairs of the records read go.
    if (!is(ctx().accesslevel, "Y") && dm().ibquorin.isOpen()) dm().ibquorin.rollback();
    // Comes after the handlers are disconnected, so that no focus change can write into the
    // context once the old values are back.
    restoresnapshot();
}

void PayeCalcScreen::closeEvent(QCloseEvent* e)
{
    finish();
    QDialog::closeEvent(e);
}

// accept and reject end here without a close event, so both this and closeEvent have to call
// finish. When closeEvent has already done so, the second call returns at once.
void PayeCalcScreen::done(int r)
{
    finish();
    QDialog::done(r);
}

void PayeCalcScreen::btnexitClick() { close(); }

// Handles the function keys for the dialog and for the boxes that have the filter installed.
// Returning true stops the event there; what isn't handled goes on to QDialog, so ordinary typing
// reaches the box.
bool PayeCalcScreen::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_F3:
            btnnextClick();
            return true;
        case Qt::Key_F4:
            btnpriorClick();
            return true;
        case Qt::Key_F5:
            // F5 obeys the preview button: where a year has no workings the button is hidden and
            // the key does nothing. While the dialog itself isn't on display its children all
            // count as not visible, so the second test lets the key through then.
            if (btnpreview->isVisible() || !isVisible()) imgpreviewClick();
            return true;
        case Qt::Key_F10:
            btnpdfClick();
            return true;
        case Qt::Key_Escape:
            btnexitClick();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter moves on to the next control; leaving the period list or the number box takes
            // what was typed there.
            focusNextChild();
            return true;
        default:
            break;
        }
        // Screens single keys typed into the period box. What gets through can still be out of
        // range, so the whole text is checked again by cmbpayperiodChange when the box is left.
        if (watched == cmbpayperiod->lineEdit() && refuseNumberKey(k, NumericSet::Signed)) return true;
    } else if (e->type() == QEvent::MouseButtonPress && watched == edtempno) {
        // The press isn't swallowed, so the box also gets the focus and the cursor. A click on the
        // year box below returns true instead, because there the dialog it opens takes over.
        edtempnoClick();
    } else if (e->type() == QEvent::MouseButtonPress && watched == edtscryear) {
        edtscryearClick();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------
// Periods

bool PayeCalcScreen::bonusorfinal(int p) const
{
    const Context& c = ctx();
    // A period outside the array counts as an ordinary one, so the loops that skip special periods
    // stop there. The check uses the size of periodfinalfds, and periodbonusrun is read with the
    // same index, so it must be at least as long.
    if (p < 0 || p >= int(c.periodfinalfds.size())) return false;
    // Special means a bonus letter other than empty or N, or a final run marked Y. The buttons for
    // the last and next normal period and the search for the last PAYE skip such periods.
    return (!c.periodbonusrun[size_t(p)].isEmpty() && !is(c.periodbonusrun[size_t(p)], "N")) || is(c.periodfinalfds[size_t(p)], "Y");
}

void PayeCalcScreen::fillperiods()
{
    Context& c = ctx();
    a312storenstusage();
    // In the current tax year, if the two company flags allow it, the screen opens on the period
    // being worked on; otherwise on the last updated one, as history. With period 6 open and 5
    // updates the first case offers 1 to 6 and starts at 6, the second offers 1 to 5 and starts at
    // 5.
    if (!is(c.p7flag87, "N") && !is(c.p7flag88, "Y") && c.viewyear == c.c2taxyear) {
        screenperiod_ = c.c2period;
        historyview_ = is(c.c3finalfds, "Y") ? Y : N;
    } else {
        screenperiod_ = c.yearupdates;
        historyview_ = Y;
    }
    // A year without updates would give 0 and leave the period list empty.
    if (screenperiod_ < 1) screenperiod_ = 1;
    // Set once from the currency of the opening period, Z for mode N and U for the rest, and then
    // left alone here. convertperiods replaces it when the conversion returns a letter. The clamp
    // keeps the index between 0 and 200.
    if (tranletter_.isEmpty())
        tranletter_ = is(c.periodcurrency[size_t(std::clamp(screenperiod_, 0, 200))], "N") ? QStringLiteral("Z") : QStringLiteral("U");
    a139checkdate();
    E(QStringLiteral("edtupdates"))->setText(QString::number(c.yearupdates));
    E(QStringLiteral("edtperiod"))->setText(QString::number(screenperiod_));
    {
        // The combo is silent while its list is rebuilt, so a half-filled list can't be taken for
        // a choice by the operator.
        const QSignalBlocker block(cmbpayperiod);
        cmbpayperiod->clear();
        for (int p = 1; p <= screenperiod_; ++p) cmbpayperiod->addItem(QString::number(p));
        cmbpayperiod->setCurrentText(QString::number(screenperiod_));
    }
    calcperiod_ = screenperiod_;
    // No earlier period exists yet, so the way back that noworking takes after a failed change of
    // period leads to the same one.
    prevcalcperiod_ = calcperiod_;
    periodheader();
}

void PayeCalcScreen::periodheader()
{
    Context& c = ctx();
    // The rule routines read the period from the context, so it has to be brought into line with
    // calcperiod_ before they are called. Code that sets calcperiod_ should call this method
    // afterwards.
    c.viewperiod = calcperiod_;
    c.screenperiod = calcperiod_;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c3payday, c3currency, c3crossrate, c3finalfds, c3zfinalfds, c3sem from "
                                                    "qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                                     {c.c2comp, c.viewyear, calcperiod_});
    QString payday, currency;
    if (q.next()) {
        payday = q.value(0).toString().trimmed();
        currency = q.value(1).toString().trimmed();
        c.c3crossrate = q.value(2).toDouble();
        c.c3finalfds = yesno(q.value(3).toString().trimmed());
        c.c3zfinalfds = q.value(4).toString().trimmed();
        c.c3sem = q.value(5).toString().trimmed();
    } else {
        // Without a period record the rate is 0, the run is not final and the semester is empty.
        // Clearing them keeps the values of the period shown before from being applied to this
        // one.
        c.c3crossrate = 0;
        c.c3finalfds = N;
        c.c3zfinalfds.clear();
        c.c3sem.clear();
    }
    // The pay date comes from the period record, then from the company's period array. If both are
    // empty, c2paydate keeps what it held.
    if (payday.isEmpty() && calcperiod_ >= 0 && calcperiod_ < int(c.periodpayday.size())) payday = c.periodpayday[size_t(calcperiod_)];
    if (!payday.isEmpty()) c.c2paydate = payday;
    if (currency.isEmpty() && calcperiod_ >= 0 && calcperiod_ < int(c.periodcurrency.size()))
        currency = c.periodcurrency[size_t(calcperiod_)];
    // The currency mode is chosen in three steps: the period record, the period array, and at last
    // the company flag p7flag122. For a period with nothing recorded the company's setting
    // therefore decides.
    c.periodmode = currency.isEmpty() ? c.p7flag122 : currency;
    E(QStringLiteral("edtpaydate"))->setText(c.c2paydate);
    const QString ratemask = kind_ == Kind::Plain ? QStringLiteral("##,###,###,##0.00##") : QStringLiteral("##,###,##0.00##");
    E(QStringLiteral("edtcrossrate"))->setText(formatFloat(c.c3crossrate, ratemask));
    // Must follow the reading of the final-run flags and the pay date, as screensemester uses
    // both.
    c.semester = screensemester();
    // Modes A and N are one currency and use the short transaction grid; the other modes get the
    // one with separate US$ and Z$ columns.
    const bool onecurrency = is(c.periodmode, "A") || is(c.periodmode, "N");
    dbgtran->setVisible(onecurrency);
    dbgnsttran->setVisible(!onecurrency);
    a53currencyused();
    L(QStringLiteral("lblcurrency"))->setText(c.currcaption);
}

int PayeCalcScreen::screensemester() const
{
    // The semester of the period: the period record's own in a final run by semester.
    const Context& c = ctx();
    // Starts from the period array, with 0 for a period outside it. The next line replaces it in a
    // final run marked R that carries a semester of its own.
    int sem = calcperiod_ >= 0 && calcperiod_ < int(c.periodsemester.size()) ? c.periodsemester[size_t(calcperiod_)] : 0;
    if (is(c.c3finalfds, "Y") && is(c.c3zfinalfds, "R") && c.c3sem.toInt() > 0) sem = c.c3sem.toInt();
    // Nothing is recorded for this period, so the semester is worked out from the year and the pay
    // date.
    if (sem < 1) sem = historyRowSemester(c.viewyear, c.c2paydate);
    return sem;
}

void PayeCalcScreen::finalruncaption()
{
    // The employee's final pay day flag is one of the inputs, not just the period's flags, so
    // showworking calls this again after reading that flag from the record.
    const Context& c = ctx();
    const QString text = payescreen::finalRunCaption({c.c3finalfds, c.c3zfinalfds, c.c3sem, c.periodmode, c.q1flag1, mfinalpayday_});
    L(QStringLiteral("lblfinalpay"))->setText(text);
    L(QStringLiteral("lblfinalpay"))->setVisible(!text.isEmpty());
}

void PayeCalcScreen::cmbpayperiodChange()
{
    // Only a whole number from 1 to the screen's period is a period.
    const std::optional<int> p = payescreen::typedPeriod(cmbpayperiod->currentText(), screenperiod_);
    if (!p) {
        dialogs().message(QStringLiteral("Please choose a Pay Period from 1 to ") + QString::number(screenperiod_));
        const QSignalBlocker block(cmbpayperiod);
        // The period on show is written back. When the box is left, its text then equals
        // calcperiod_ and the question isn't raised again. With a highest period of 6, a typed 7
        // ends here and the screen stays where it was.
        cmbpayperiod->setCurrentText(QString::number(calcperiod_));
        return;
    }
    changeperiod(*p);
}

void PayeCalcScreen::changeperiod(int period)
{
    // Kept before it is overwritten: if the employee has no working in the new period, noworking
    // returns to this one. There is no range check here, so callers must pass a period that
    // exists.
    prevcalcperiod_ = calcperiod_;
    calcperiod_ = period;
    {
        const QSignalBlocker block(cmbpayperiod);
        cmbpayperiod->setCurrentText(QString::number(period));
    }
    periodchangedonce_ = true;
    lastaction_ = QStringLiteral("period");
    readperiod();
    const QString number = lastshown_;
    // No employee has been shown yet, so the period data is all there is to change.
    if (number.isEmpty()) return;
    // After a change of period only the working is looked for.
    loadmaster(number);
    // The employee stays the same and the period has changed, which is what false tells
    // workingmissing: the way back is then to the previous period and not to another employee.
    if (findworking(number)) {
        if (workingfound(false)) showemployee(number);
    } else {
        workingmissing(number, false);
    }
}

void PayeCalcScreen::readperiod()
{
    Context& c = ctx();
    filterstaff();
    // A period is closed once it has been updated, and a year other than the current one is closed
    // altogether. With 5 updates in the current year, periods 1 to 5 are history and 6 is open.
    const bool closed = calcperiod_ <= c.yearupdates || c.viewyear != c.c2taxyear;
    QString version;
    if (closed) {
        historyview_ = Y;
        // The plain screen takes the version from the employee's own transaction, so it may differ
        // between employees of one period. The other kinds take it from the control totals of the
        // period.
        if (kind_ == Kind::Plain) {
            version = dm().ibquorin
                          .scalar(QStringLiteral("select t1version from qvtran where t1comp = ? and t1number = ? and t1year = ? "
                                                 "and t1period = ?"),
                                  {c.c2comp, lastshown_, c.viewyear, calcperiod_})
                          .toString()
                          .trimmed();
        } else {
            version = dm().ibquorin
                          .scalar(QStringLiteral("select c7rel from qvcotots where c7comp = ? and c7ppt = '999' and c7taxyear = ? "
                                                 "and c7period = ?"),
                                  {c.c2comp, c.viewyear, calcperiod_})
                          .toString()
                          .trimmed();
        }
        btnytdstaff->show();
        dbgallow->show();
        dbgearn->hide();
        // In a closed period the bonus letter comes from the period's array and replaces the
        // company's current one. The clamp guards the index against a period outside 0 to 200.
        c.c2f6 = yesno(c.periodbonusrun[size_t(std::clamp(calcperiod_, 0, 200))]);
    } else {
        historyview_ = N;
        btnytdstaff->hide();
        // The list of year-to-date staff belongs to history, so for the open period the scope goes
        // back to C and the caption is reset to match the hidden button.
        staffscope_ = QStringLiteral("C");
        btnytdstaff->setText(QStringLiteral("Show YTD Employees"));
        version = dm().ibquorin
                      .scalar(QStringLiteral("select c7rel from qvcotots where c7comp = ? and c7ppt = '999' and c7taxyear = ? and "
                                             "c7period = ?"),
                              {c.c2comp, c.viewyear, c.c2period})
                      .toString()
                      .trimmed();
        // An open period means the one being worked on, so the number asked for is replaced by
        // c2period and the box corrected to agree.
        calcperiod_ = c.c2period;
        const QSignalBlocker block(cmbpayperiod);
        cmbpayperiod->setCurrentText(QString::number(calcperiod_));
        dbgallow->hide();
        dbgearn->show();
        // The company record is read again, and the bonus letter held before is put back if that
        // leaves it empty. Otherwise a bonus run chosen by the caller would turn into a normal
        // one.
        const QString f6 = c.c2f6;
        a04rdcompany();
        if (c.c2f6.isEmpty()) c.c2f6 = f6;
    }
    L(QStringLiteral("lblversion"))->setText(QStringLiteral("Version ") + version);
    // Has to stand after the branches, since the second may change calcperiod_, and before the
    // file name and the final-run caption, which are built from the flags and semester read here.
    periodheader();
    makefilename();
    finalruncaption();
    L(QStringLiteral("lblbonus"))->setVisible(!is(yesno(c.c2f6), "N"));
}

void PayeCalcScreen::btnlastpClick()
{
    m101anybonuses();
    if (calcperiod_ < 3) return;
    int p = calcperiod_;
    // Steps back at least once and then over bonus and final runs. From period 8, with 7 a bonus
    // run and 6 a normal one, it stops at 6. Period 1 ends the search whatever it is, so p stays a
    // valid index.
    do {
        --p;
    } while (p > 1 && bonusorfinal(p));
    ctx().c2f6 = yesno(ctx().periodbonusrun[size_t(p)]);
    changeperiod(p);
}

void PayeCalcScreen::btnnextpClick()
{
    const Context& c = ctx();
    m101anybonuses();
    const int last = c.yearupdates;
    // Past the last updated period there is just the open one, so from there the button has
    // nowhere to go.
    if (calcperiod_ > last) return;
    int p = calcperiod_;
    // Steps forward over bonus and final runs among the updated periods. The first period after
    // the last update is accepted without that test: with 7 updates, a step from 7 ends at 8, the
    // open period.
    do {
        ++p;
    } while (p <= last && bonusorfinal(p));
    // In a history view the list ends at the last updated period. It is lengthened with the step,
    // so that the box can show the new number and a typed one is accepted up to it.
    if (p > screenperiod_) {
        const QSignalBlocker block(cmbpayperiod);
        for (int k = screenperiod_ + 1; k <= p; ++k) cmbpayperiod->addItem(QString::number(k));
        screenperiod_ = p;
    }
    ctx().c2f6 = yesno(ctx().periodbonusrun[size_t(p)]);
    changeperiod(p);
}

// ---------------------------------------------------------------------------------------------
// Staff

void PayeCalcScreen::filterstaff()
{
    Context& c = ctx();
    // True for the open period of the current year outside a final run. Then the list holds
    // current employees alone, whereas history and final runs also need people who have left
    // since.
    const bool current = calcperiod_ > c.yearupdates && c.viewyear == c.c2taxyear && !is(c.c3finalfds, "Y");
    // The scope Y chosen with the button survives for history. Otherwise the scope is reset, to C
    // for the open period and to A for a closed one.
    if (staffscope_ != QLatin1String("Y") || current) staffscope_ = current ? QStringLiteral("C") : QStringLiteral("A");
    c.filtertext.clear();
    c.staffscope = current ? QStringLiteral("C") : QStringLiteral("Y");
    // e36masterdate has to run with fromperiod at 0, and the caller's value is put back afterwards
    // because the context is shared.
    const int from = c.fromperiod;
    c.fromperiod = 0;
    e36masterdate();
    c.fromperiod = from;
    // Appended, so that whatever condition e36masterdate leaves in filtertext stays in force. The
    // text was emptied above, otherwise the conditions of an earlier filter would pile up.
    if (current) c.filtertext += QStringLiteral(" and (m1current = 'Y')");
    c.filtertext = withCompany(c.filtertext, QStringLiteral("m1"));
    Table& m = dm().qvmastertbl;
    m.ensureOpen();
    m.setFilter(c.filtertext);
    m.setFiltered(true);
    fillmastergrid();
}

void PayeCalcScreen::fillmastergrid()
{
    // Walks the filtered master table into the grid. sortgrid then orders the rows and rebuilds
    // the name list from them, so the two are in step after each fill.
    Table& m = dm().qvmastertbl;
    const QSignalBlocker block(dbgmaster);
    dbgmaster->setRowCount(0);
    QStringList numbers;
    m.first();
    while (!m.eof()) {
        const int row = dbgmaster->rowCount();
        dbgmaster->insertRow(row);
        // The columns are fixed by position elsewhere: 1 is read as the number, 2 as the first
        // name and 3 as the surname by sortgrid, masterRow and the navigation. A new field belongs
        // at the end.
        const char* fields[] = {"m1ppt", "m1number", "m1first", "m1name"};
        for (int k = 0; k < 4; ++k) dbgmaster->setItem(row, k, new QTableWidgetItem(m.field(QLatin1String(fields[k])).asString()));
        m.next();
    }
    sortgrid();
}

void PayeCalcScreen::sortgrid()
{
    {
        const QSignalBlocker block(dbgmaster);
        const QString order = cmbsort->currentText();
        const int column = order == QLatin1String("Surname") ? 3 : order == QLatin1String("First Name") ? 2 : 1;
        // The cells are compared as texts. Numbers right-justified to one length still fall in
        // order of value, "    9" before "   10", because a blank sorts before a digit.
        dbgmaster->sortItems(column);
    }
    // The names are put in after the sort and in grid order, so entry r of the list and row r of
    // the grid are the same employee. Code here and in showemployee uses one row number for both.
    // The number travels with the entry as its data.
    const QSignalBlocker block(dblpname);
    dblpname->clear();
    for (int r = 0; r < dbgmaster->rowCount(); ++r)
        dblpname->addItem(dbgmaster->item(r, 3)->text() + QStringLiteral(", ") + dbgmaster->item(r, 2)->text(),
                          dbgmaster->item(r, 1)->text());
    // Sorting or refilling moves rows, so the employee on show is looked up again and selected at
    // the new place. If the filter has dropped that employee, the selection is left as it is.
    if (!lastshown_.isEmpty()) {
        const int row = masterRow(lastshown_);
        if (row >= 0) {
            const QSignalBlocker gb(dbgmaster);
            dbgmaster->selectRow(row);
            dblpname->setCurrentIndex(row);
        }
    }
}

void PayeCalcScreen::cmbsortChange() { sortgrid(); }

void PayeCalcScreen::dblpnameClick(int index)
{
    if (index < 0 || index >= dblpname->count()) return;
    // Goes through the same checks as a click in the grid, with the number taken from the entry's
    // data and not from the name, since two employees may share one.
    pickemployee(padNumber(dblpname->itemData(index).toString()));
}

void PayeCalcScreen::edtscryearClick()
{
    if (single_) return;
    Context& c = ctx();
    // The range dialog is a function that may not have been set. Calling an empty one would throw,
    // so the operator gets a message instead.
    if (!rangeDialogs().showperiodrange) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    // A false answer leaves the year and everything on the screen untouched.
    if (!rangeDialogs().showperiodrange()) return;
    c.actyear = c.viewyear;
    e165whichyear();
    a236updatesscryear();
    edtscryear->setText(QString::number(c.viewyear));
    const bool anyworking =
        dm().ibquorin.scalar(QStringLiteral("select count(*) from qvpaye where p2comp = ? and p2actyear = ?"), {c.c2comp, c.viewyear})
            .toInt()
        > 0;
    if (anyworking) {
        for (QPushButton* b : dbnav) b->show();
        btnpreview->show();
        btnpdf->show();
        // The period list belongs to the year, so it is rebuilt before the staff are filtered:
        // filterstaff compares calcperiod_ with the updates of the year now viewed.
        fillperiods();
        lastaction_ = QStringLiteral("year");
        filterstaff();
        if (dbgmaster->rowCount() > 0) {
            const QString first = padNumber(dbgmaster->item(0, 1)->text());
            remembered_ = lastshown_;
            const Check r = checkemployee(first);
            if (r == Check::Valid) {
                if (workingfound(true)) showemployee(first);
            } else if (r == Check::NoWorking) {
                workingmissing(first, true);
            } else {
                // pickemployee asks whether to look for the next valid employee. lastaction_ is
                // "year" at this point, so a yes steps on through the list and doesn't go back to
                // the employee of the former year.
                pickemployee(first);
            }
        }
    } else {
        // With no workings in the chosen year the old figures are removed first, so that they
        // can't be read as belonging to it. A no then closes the screen.
        clearworking();
        if (dialogs().confirm(QStringLiteral("There are no PAYE Calculation Records for ") + QString::number(c.viewyear)
                              + QStringLiteral(" Would you like to choose another year?")))
            edtscryear->setFocus();
        else
            close();
    }
    setBase(edtscryear, c.backcolour);
}

int PayeCalcScreen::masterRow(const QString& number) const
{
    // Compared without padding on either side, so it doesn't matter how the grid holds the number.
    // The result is -1 for an employee outside the list, which loadmaster may still find.
    const QString n = number.trimmed();
    for (int r = 0; r < dbgmaster->rowCount(); ++r)
        if (dbgmaster->item(r, 1)->text().trimmed() == n) return r;
    return -1;
}

void PayeCalcScreen::btnytdstaffClick()
{
    Context& c = ctx();
    // Switches between two fills of the grid: scope Y goes through e29filterytdmaster, the way
    // back through filterstaff. That method turns the C set here into A when the period is closed.
    if (!is(staffscope_, "Y")) {
        staffscope_ = Y;
        c.staffscope = Y;
        c.filtertext.clear();
        // The working's reads may have given the master table back since the list was filled.
        dm().qvmastertbl.ensureOpen();
        e29filterytdmaster();
        fillmastergrid();
        btnytdstaff->setText(QStringLiteral("Current Staff Only"));
    } else {
        staffscope_ = QStringLiteral("C");
        filterstaff();
        btnytdstaff->setText(QStringLiteral("Show YTD Employees"));
    }
}

// ---------------------------------------------------------------------------------------------
// Employees

bool PayeCalcScreen::loadmaster(const QString& number)
{
    Context& c = ctx();
    // Set before the employee is known to exist. After a false result the context therefore names
    // an employee that wasn't found, and a caller that goes on has to load another one.
    c.m1number = padNumber(number);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1net, m1gross, m1paye, m1current, m1flag3, m1otherjob, m1salary, m1taxind, "
                                                    "m1stime, m1days, m1absent, m1ppt, m1first, m1name, m1fullname from qvmaster "
                                                    "where m1comp = ? and m1number = ?"),
                                     {c.c2comp, c.m1number});
    if (!q.next()) return false;
    e51locatemaster();   // the employee's master fields for the rules (found even outside the list)
    // Written once more, so that the context holds the padded number whatever e51locatemaster
    // leaves there. showemployee compares against this form to decide whether a read is needed.
    c.m1number = padNumber(number);
    mastpaye_ = q.value(2).toDouble();
    mcurrent_ = q.value(3).toString().trimmed();
    // An empty flag is taken as N, so the final-run caption gets a definite answer for an employee
    // without one.
    mfinalpayday_ = yesno(q.value(4).toString().trimmed());
    c.m1otherjob = q.value(5).toString().trimmed();
    c.m1salary = q.value(6).toDouble();
    c.m1taxind = q.value(7).toString().trimmed();
    mstime_ = q.value(8).toDouble();
    mdays_ = q.value(9).toDouble();
    mabsent_ = q.value(10).toString().trimmed();
    c.m1ppt = q.value(11).toString();
    edtname->setText(q.value(12).toString().trimmed() + QLatin1Char(' ') + q.value(13).toString().trimmed());
    mtaxind_ = c.m1taxind;
    // taxindname is read right after this call, which works from the m1taxind set above; the order
    // of the three lines matters.
    d100taxind();
    E(QStringLiteral("edttaxind"))->setText(c.taxindname);
    if (!is(c.periodmode, "C")) d180payesalary();
    return true;
}

PayeCalcScreen::Check PayeCalcScreen::checkemployee(const QString& number)
{
    // Tells apart three cases. Refused means an unknown number, no transaction in a period other
    // than the current one, or an employee no longer current in the current one. NoWorking means
    // the employee fits but no working is stored. A final run skips the tests in between.
    // loadmaster runs first, so even a refused check moves the context to the tested employee.
    Context& c = ctx();
    if (!loadmaster(number)) return Check::Refused;
    const bool currentperiod = c.viewyear == c.c2taxyear && calcperiod_ == c.c2period;
    const bool finalrun = is(c.c3finalfds, "Y");
    if (!currentperiod && !finalrun) {
        const int rows = dm().ibquorin
                             .scalar(QStringLiteral("select count(*) from qvtran where t1comp = ? and t1number = ? and t1year = ? "
                                                    "and t1period = ?"),
                                     {c.c2comp, padNumber(number), c.viewyear, calcperiod_})
                             .toInt();
        if (rows == 0) return Check::Refused;
    } else if (is(mcurrent_, "N") && !finalrun) {
        return Check::Refused;
    }
    return findworking(number) ? Check::Valid : Check::NoWorking;
}

bool PayeCalcScreen::findworking(const QString& number)
{
    const Context& c = ctx();
    // Reads the record as a test and keeps a few letters from it. The record itself isn't stored:
    // showworking reads it again into w_, so callers still have to show the employee.
    const PayeWorking w = readPayeWorking(c.c2comp, padNumber(number), c.viewyear, calcperiod_);
    if (!w.found()) return false;
    zimraway_ = w.s("p2zimraway").isEmpty() ? N : w.s("p2zimraway");
    fds_ = w.s("p2fds");
    // Depends on the period mode, so periodheader must have run for this period before. It runs
    // again below to bring the period's values back into the context.
    recordcurr_ = payescreen::recordCurrency(c.periodmode, w);
    periodheader();
    return true;
}

// Callers show the employee only when this returns true. Here it has no objection and makes no use
// of the argument, which says whether the employee, as opposed to the period, was changed.
bool PayeCalcScreen::workingfound(bool) { return true; }

void PayeCalcScreen::noworking(const QString& number, bool employeechanged)
{
    // Reports the missing working and finds a way back. After a change of employee the period
    // stays and an earlier employee is recalled; after a change of period the employee stays and
    // the previous period returns.
    const Context& c = ctx();
    QString text = QStringLiteral("No FDS PAYE calculation for Employee ") + number.trimmed() + QStringLiteral(" in Pay Period ")
                   + QString::number(calcperiod_) + QStringLiteral(" of ") + QString::number(c.viewyear);
    text += employeechanged ? QStringLiteral(" - Reading the last Number") : QStringLiteral(" - ReReading the last Period");
    dialogs().message(text);
    clearworking();
    if (employeechanged) {
        // The employee shown last is tried first and the first of the session second. The second
        // is read only if the first has no working in this period; if both fail, the screen stays
        // empty and says so.
        if (recall(lastshown_) || recall(firstshown_)) return;
        dialogs().message(QStringLiteral("The PAYE working of Employee ") + lastshown_.trimmed() + QStringLiteral(" for Pay Period ")
                          + QString::number(calcperiod_) + QStringLiteral(" of ") + QString::number(c.viewyear)
                          + QStringLiteral(" cannot be read again: please choose another employee or period"));
        return;
    }
    // Set before readperiod, which reads everything about the period again from this number. The
    // box is corrected with it, or leaving it would start the change once more.
    calcperiod_ = prevcalcperiod_;
    {
        const QSignalBlocker block(cmbpayperiod);
        cmbpayperiod->setCurrentText(QString::number(calcperiod_));
    }
    readperiod();
    if (!lastshown_.isEmpty() && loadmaster(lastshown_)) showemployee(lastshown_);
    edtempno->setFocus();
}

bool PayeCalcScreen::recall(const QString& number)
{
    // Gives no message of its own, so noworking can try two employees in turn and report once. It
    // asks for the stored working too, because showing an employee without one would leave the
    // screen blank.
    if (number.isEmpty() || !loadmaster(number)) return false;
    if (!readPayeWorking(ctx().c2comp, padNumber(number), ctx().viewyear, calcperiod_).found()) return false;
    showemployee(number);
    return true;
}

void PayeCalcScreen::pickemployee(const QString& number)
{
    const Context& c = ctx();
    remembered_ = lastshown_;
    // Held aside because lastaction_ is overwritten before it is needed: what the operator did
    // before this pick decides below how a refused employee is replaced.
    const QString before = lastaction_;
    const Check r = checkemployee(number);
    if (r == Check::Valid) {
        lastaction_ = QStringLiteral("grid");
        if (workingfound(true)) showemployee(number);
        return;
    }
    if (r == Check::NoWorking) {
        lastaction_ = QStringLiteral("grid");
        workingmissing(number, true);
        return;
    }
    const QString text = QStringLiteral("No FDS PAYE calculation for Employee ") + number.trimmed() + QStringLiteral(" in Pay Period ")
                         + QString::number(calcperiod_) + QStringLiteral(" of ") + QString::number(c.viewyear)
                         + QStringLiteral(" Find Next Valid Employee?");
    const bool yes = dialogs().confirm(text);
    lastaction_ = QStringLiteral("grid");
    // Nothing is searched for after a no, and not in a final run either, where the transaction
    // test that leads to a refusal doesn't apply.
    if (!yes || !is(c.c3finalfds, "N")) return;
    // After a change of period or year the list is walked in the direction last used until a valid
    // employee turns up. After any other action the employee on show before comes back, provided
    // the check still passes.
    if (before == QLatin1String("period") || before == QLatin1String("year")) {
        stepemployee(is(navdirection_, "Y"));
    } else if (!remembered_.isEmpty() && checkemployee(remembered_) == Check::Valid) {
        showemployee(remembered_);
    }
}

void PayeCalcScreen::dbgmasterCellClick(int row)
{
    if (row < 0 || row >= dbgmaster->rowCount()) return;
    pickemployee(padNumber(dbgmaster->item(row, 1)->text()));
}

void PayeCalcScreen::stepemployee(bool forward)
{
    navdirection_ = forward ? Y : N;
    // Waiting events are dealt with before lastshown_ is read, so a number box or period list that
    // is being left has finished its own reading by then.
    QApplication::processEvents();
    // An employee outside the list gives -1. Stepping forward then begins at the first row, while
    // stepping back ends at once.
    int row = masterRow(lastshown_);
    while (true) {
        row += forward ? 1 : -1;
        if (row < 0 || row >= dbgmaster->rowCount()) return;
        const QString number = padNumber(dbgmaster->item(row, 1)->text());
        // Employees who are refused or have no working are passed over without a message. If the
        // end of the list is reached first, nothing new is shown.
        if (checkemployee(number) == Check::Valid) {
            if (workingfound(true)) showemployee(number);
            return;
        }
    }
}

void PayeCalcScreen::btnnextClick() { stepemployee(true); }
void PayeCalcScreen::btnpriorClick() { stepemployee(false); }

void PayeCalcScreen::DBNav1Click(int button)
{
    if (dbgmaster->rowCount() == 0) return;
    // For an employee outside the list the row is -1; the limits below turn "previous" and "next"
    // into the first row, so the index is valid in each case. The empty list has been ruled out
    // above.
    int row = masterRow(lastshown_);
    switch (button) {
    case 0: row = 0; break;
    case 1: row = std::max(0, row - 1); break;
    case 2: row = std::min(dbgmaster->rowCount() - 1, row + 1); break;
    default: row = dbgmaster->rowCount() - 1; break;
    }
    lastaction_ = QStringLiteral("nav");
    const QString number = padNumber(dbgmaster->item(row, 1)->text());
    // Takes the very row asked for, without looking for a working, whereas F3 and F4 skip
    // employees who have none. showworking leaves the figures empty in that case.
    if (loadmaster(number)) showemployee(number);
}

void PayeCalcScreen::edtempnoClick()
{
    if (single_) return;
    edtempno->clear();
    employeechanging_ = true;
    const QSignalBlocker block(cmbpayperiod);
    // A period that was typed but not taken is dropped, so the box agrees again with the period
    // that the new number will be read in.
    cmbpayperiod->setCurrentText(QString::number(calcperiod_));
    // Also empties w_, so that printing between the click and the new number finds no working and
    // can't bring out the figures of the former employee.
    clearworking();
}

void PayeCalcScreen::edtempnoExit()
{
    if (single_) return;
    Context& c = ctx();
    if (periodchangedonce_) {
        cmbpayperiod->setFocus();
        return;
    }
    const QString typed = edtempno->text().trimmed();
    // Nothing new was typed. Without this test each passage of the focus through the box would
    // read the employee again; an emptied box gets its number back.
    if (typed.isEmpty() || padNumber(typed) == lastshown_) {
        if (typed.isEmpty() && !lastshown_.isEmpty()) edtempno->setText(lastshown_.trimmed());
        return;
    }
    remembered_ = lastshown_;
    const QString number = padNumber(typed);
    // The way back after a refused number. The master record has to be loaded again as well,
    // because the attempt has already moved the context to the number typed.
    auto refuse = [&] {
        if (!remembered_.isEmpty() && loadmaster(remembered_)) showemployee(remembered_);
    };
    if (!loadmaster(number)) {
        dialogs().message(kInvalidEmployeeNumber);
        refuse();
        return;
    }
    const bool currentperiod = c.viewyear == c.c2taxyear && calcperiod_ == c.c2period;
    // For the open period an employee marked absent isn't shown; the former employee returns
    // without a message. The two tests that follow do the same for staff no longer current and for
    // those without a transaction in another period.
    if (is(historyview_, "N") && is(mabsent_, "Y")) return refuse();
    if (currentperiod && is(mcurrent_, "N")) return refuse();
    if (!currentperiod) {
        const int rows = dm().ibquorin
                             .scalar(QStringLiteral("select count(*) from qvtran where t1comp = ? and t1number = ? and t1year = ? "
                                                    "and t1period = ?"),
                                     {c.c2comp, number, c.viewyear, calcperiod_})
                             .toInt();
        if (rows == 0) return refuse();
    }
    // With tax indicator C or D the PAYE was entered over the calculation, so there is no working
    // to explain. Yes goes back to the last employee and no closes the screen.
    if (is(mtaxind_, "C") || is(mtaxind_, "D")) {
        if (dialogs().confirm(QStringLiteral("The PAYE was overwritten for this Employee - Recall Last Employee")))
            refuse();
        else
            close();
        return;
    }
    employeechanging_ = false;
    // Reached without asking for a stored working, in contrast to checkemployee. If there is none,
    // the boxes stay empty and just the grids and master values appear.
    showemployee(number);
}

void PayeCalcScreen::clearworking()
{
    // These belong to the company, the period or the selection and aren't written again by
    // showworking, so they must survive. A new box that isn't refilled for each employee has to be
    // added here, or it goes blank at the next one.
    static const QStringList keep = {QStringLiteral("edtcompany"), QStringLiteral("edtcompanyname"), QStringLiteral("edtscryear"),
                                     QStringLiteral("edtempno"), QStringLiteral("edtpayperiod"), QStringLiteral("edtpaydate"),
                                     QStringLiteral("edtcrossrate"), QStringLiteral("edtperiod"), QStringLiteral("edtupdates"),
                                     QStringLiteral("dblpname"), QStringLiteral("edtppt")};
    for (auto it = edits_.begin(); it != edits_.end(); ++it)
        if (!keep.contains(it.key())) it.value()->clear();
    // An empty record makes w_.found() false, which is what stops printworking from printing a
    // screen that has been cleared.
    w_ = PayeWorking();
}

void PayeCalcScreen::showemployee(const QString& number)
{
    Context& c = ctx();
    const QString n = padNumber(number);
    // The master record is read only when the context stands on another employee. If the read
    // fails, the method ends before anything is cleared and the screen keeps its contents.
    if (c.m1number != n && !loadmaster(n)) return;
    clearworking();
    // loadmaster had already filled this box, but clearworking has just emptied it together with
    // the rest.
    E(QStringLiteral("edttaxind"))->setText(c.taxindname);
    // Must be set before the calls below: convertperiods, fillgrids, showworking and showtaxtable
    // take the employee from this member and not from an argument.
    lastshown_ = n;
    if (firstshown_.isEmpty()) firstshown_ = n;
    edtempno->setText(n.trimmed());
    edtppt->setText(c.m1ppt.trimmed());
    const int row = masterRow(n);
    if (row >= 0) {
        // The selection follows the employee and isn't a pick, so both widgets are silent while it
        // is moved.
        const QSignalBlocker block(dbgmaster);
        dbgmaster->selectRow(row);
        const QSignalBlocker lb(dblpname);
        dblpname->setCurrentIndex(row);
    }

    // Net and gross pay and leave periods of the period.
    double leaveperiods = 0;
    // For a past period the pay comes from the transaction kept for it. For the current one it
    // comes from the master record, with the leave periods from qvmoney.
    if (c.viewyear < c.c2taxyear || calcperiod_ < c.c2period) {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1net, t1gross, t1lveperiods from qvtran where t1comp = ? and "
                                                        "t1number = ? and t1year = ? and t1period = ?"),
                                         {c.c2comp, n, c.viewyear, calcperiod_});
        // Reset first, so that a period without a transaction shows zero and not the pay of the
        // employee before.
        periodnet_ = periodgross_ = 0;
        if (q.next()) {
            periodnet_ = q.value(0).toDouble();
            periodgross_ = q.value(1).toDouble();
            leaveperiods = q.value(2).toDouble();
        }
    } else {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1net, m1gross from qvmaster where m1comp = ? and m1number = ?"),
                                         {c.c2comp, n});
        if (q.next()) {
            periodnet_ = q.value(0).toDouble();
            periodgross_ = q.value(1).toDouble();
        }
        leaveperiods = dm().ibquorin
                           .scalar(QStringLiteral("select m2lveperiods from qvmoney where m2comp = ? and m2number = ?"), {c.c2comp, n})
                           .toDouble();
    }
    // In single mode the period is fixed, so the handed-over one is set again whatever calcperiod_
    // has become in the meantime.
    if (single_) calcperiod_ = handoverperiod_;
    // Goes before fillgrids, so that the converted amounts in the transaction grid are read after
    // the conversion has dealt with them.
    convertperiods();
    fillgrids();
    setNum(QStringLiteral("edtlveperiods"), leaveperiods, kWholeMask);
    setShown({QStringLiteral("edtlveperiods"), QStringLiteral("lbllveperiods")}, leaveperiods > 0);

    // An empty indicator, A and B have a calculated PAYE, and so a working. The others get the
    // branch below, without an income block or a breakdown.
    if (mtaxind_.isEmpty() || is(mtaxind_, "A") || is(mtaxind_, "B")) {
        showworking();
    } else {
        // Tax indicator variant: the master record's PAYE and the tax table only.
        E(QStringLiteral("edttaxind"))->show();
        setNum(QStringLiteral("edtpaye"), mastpaye_);
        showtaxtable();
    }
    // Written after showworking because clearworking emptied the boxes. Net and gross are taken
    // from the pay records above, not from the working.
    setNum(QStringLiteral("edtnet"), periodnet_);
    setNum(QStringLiteral("edtgross"), periodgross_);
    setNum(QStringLiteral("edtnstgross"), w_.d("p2nstgr"));

    // Age at the end of the year and completed years of service.
    QSqlQuery d = dm().ibquorin.exec(QStringLiteral("select d3birth, d3start from qvdates where d3comp = ? and d3number = ?"),
                                     {c.c2comp, n});
    QString birth, start;
    if (d.next()) {
        birth = d.value(0).toString().trimmed();
        start = d.value(1).toString().trimmed();
    }
    // c21yearendage takes the birth date from the context and leaves its result in vars(). The
    // date is lent for the call and the former one put back, so that other users of the context
    // don't see this employee's.
    const QString keepbirth = c.d3birth;
    c.d3birth = birth;
    c21yearendage();
    c.d3birth = keepbirth;
    const int age = vars().yearendage;
    // Without a birth date the box stays blank, as an age worked out from an empty date would mean
    // nothing.
    E(QStringLiteral("edtage"))->setText(birth.isEmpty() ? QString() : QString::number(age));
    // From 56 on the age stands out in red; the colour is set both ways, since the same box serves
    // the next employee.
    setBase(E(QStringLiteral("edtage")), age > 55 ? QColor(Qt::red) : c.backcolour);
    int service = 0;
    // service is passed by reference and filled by the call; the same number of years goes into
    // both boxes below.
    d20age(start, service);
    E(QStringLiteral("edtworked"))->setText(QString::number(service));
    E(QStringLiteral("edtservice"))->setText(QString::number(service));

    // Company flag C takes the salary straight from the master record, the others the one held for
    // the PAYE rules.
    setNum(QStringLiteral("edtcsalary"), is(c.p7flag122, "C") ? c.m1salary : double(payemp().payesalary));
    setNum(QStringLiteral("edtcnstsal"), w_.d("p2nstsal"));
    if (kind_ == Kind::Plain) {
        const bool st = mstime_ != 0;
        setShown({QStringLiteral("lblstime"), QStringLiteral("edtstime")}, st);
        if (st) E(QStringLiteral("edtstime"))->setText(formatFloat(c.m1stamt, amtmask_) + QLatin1Char(' ') + c.c2stimehd);
    }
    afteremployee();
}

void PayeCalcScreen::fillgrids()
{
    const Context& c = ctx();
    // The grids cover three spans. Transactions, medical expenses and the ZIMRA figures are for
    // the whole year viewed, dbgallow is for the period, and earnings, month-to-date and standard
    // deductions are the employee's present ones, whatever period is on show.
    const QString n = lastshown_;
    fillGrid(dbgtran, QStringLiteral("select t1period, t1paydate, t1gross, t1paye from qvtran where t1comp = ? and t1number = ? and "
                                     "t1year = ? order by t1period"),
             {c.c2comp, n, c.viewyear});
    fillGrid(dbgnsttran, QStringLiteral("select t1period, t1paydate, t1nstgross, t1nstpaye, t1rtgross, t1rtpaye, t1zimorusd, "
                                        "t1convertedgross, t1convertedpaye, t1usenostra from qvtran where t1comp = ? and "
                                        "t1number = ? and t1year = ? order by t1period"),
             {c.c2comp, n, c.viewyear});
    // The left join keeps an allowance whose code is no longer in qvallow; its description is then
    // empty. An inner join would drop the line and the amounts would no longer add up.
    fillGrid(dbgallow, QStringLiteral("select y.y1allow, a.a1desc, y.y1qty, y.y1amt, y.y1rtgsamt, y.y1nstamt, y.y1justrtgs from "
                                      "qvytdallow y left join qvallow a on a.a1comp = y.y1comp and a.a1allow = y.y1allow where "
                                      "y.y1comp = ? and y.y1number = ? and y.y1year = ? and y.y1period = ? order by y.y1seq"),
             {c.c2comp, n, c.viewyear, calcperiod_});
    fillGrid(dbgearn, QStringLiteral("select e.e2seq, e.e2allow, a.a1desc, e.e2amt, a.a1type, a.a1nstflag, e.e2rtgsamt, "
                                     "e.e2convertedamt from qvearn e left join qvallow a on a.a1comp = e.e2comp and a.a1allow = "
                                     "e.e2allow where e.e2comp = ? and e.e2number = ? order by e.e2seq"),
             {c.c2comp, n});
    fillGrid(dbgmtd, QStringLiteral("select m3pensione, m3nssae, m3nece, m3union, m3medaide, m3nstmedaide, m3pension2e, m3penue, "
                                    "m3usdnece, m3usdnssae, m3usdunion from qvmtd where m3comp = ? and m3number = ?"),
             {c.c2comp, n});
    fillGrid(dbgless, QStringLiteral("select l.l1seq, l.l1dedn, d.d1desc, l.l1amt, l.l1ntsamt from qvless l left join qvdedn d on "
                                     "d.d1comp = l.l1comp and d.d1dedn = l.l1dedn where l.l1comp = ? and l.l1number = ? order by "
                                     "l.l1seq"),
             {c.c2comp, n});
    fillGrid(dbgmedexp, QStringLiteral("select m5period, m5datefrom, m5refer, m5medaid, m5amt from qvmedexp where m5comp = ? and "
                                       "m5number = ? and m5year = ? order by m5period"),
             {c.c2comp, n, c.viewyear});
    // The grid is made for the plain screen alone, so the pointer is tested before use.
    if (dbgzim)
        fillGrid(dbgzim, QStringLiteral("select z1period, z1date, z1zamt, z1usdamt, z1rtgs, z1zrate from qvzimpay where z1comp = ? and "
                                        "z1number = ? and z1taxyear = ? order by z1period, z1refer"),
                 {c.c2comp, n, c.viewyear});
    fillGrid(dbgntran, QStringLiteral("select t1period, t1pensione, t1nssae, t1nece, t1union, t1medaide, t1nstmedaide, t1pension2e, "
                                      "t1penue, t1usdnece, t1usdnssae, t1usdunion, t1crossrate from qvtran where t1comp = ? and "
                                      "t1number = ? and t1year = ? order by t1period"),
             {c.c2comp, n, c.viewyear});
}

// ---------------------------------------------------------------------------------------------
// Conversions written back and the totals beside the history grid

void PayeCalcScreen::convertperiods()
{
    const Context& c = ctx();
    int sem = screensemester();
    // Wider than screensemester, which takes the record's semester just for final runs marked R:
    // for the conversion any final run with a semester above 0 uses it.
    if (is(c.c3finalfds, "Y") && c.c3sem.toInt() > 0) sem = c.c3sem.toInt();
    // The qualifier is needed: without it the name would find this member function and not the
    // free function that does the conversion.
    const PayeConversionResult r = qv::convertperiods(lastshown_, calcperiod_, sem, true);
    totals_ = r.totals;
    // An empty letter means the conversion had nothing to say, and the one set by fillperiods
    // stays. captionlines uses it afterwards to name the kind of the other periods.
    if (!totals_.lastletter.isEmpty()) tranletter_ = totals_.lastletter;
    showgridtotals();
}

void PayeCalcScreen::showgridtotals()
{
    const Context& c = ctx();
    const PayeConversionTotals& t = totals_;
    // The whole block is hidden first and then switched on by group, so that nothing is left over
    // from the employee before. The US$ column appears alone or with the ZWG one, the ZWG column
    // only when both are called for.
    setShown({QStringLiteral("lblgridgross"), QStringLiteral("lblgridpaye"), QStringLiteral("lblgridusd"), QStringLiteral("lblgridzwl"),
              QStringLiteral("lbltruezwl"), QStringLiteral("edtgridusdgross"), QStringLiteral("edtgridgross"),
              QStringLiteral("edtgridusdpaye"), QStringLiteral("edtgridpaye"), QStringLiteral("edttruezwlgross"),
              QStringLiteral("edttruezwlpaye")},
             false);
    setShown({QStringLiteral("lblgridgross"), QStringLiteral("lblgridpaye")}, t.gridshown);
    setShown({QStringLiteral("lblgridusd"), QStringLiteral("edtgridusdgross"), QStringLiteral("edtgridusdpaye")}, t.usdshown || t.bothshown);
    setShown({QStringLiteral("lblgridzwl"), QStringLiteral("lbltruezwl"), QStringLiteral("edtgridgross"), QStringLiteral("edtgridpaye"),
              QStringLiteral("edttruezwlgross"), QStringLiteral("edttruezwlpaye")},
             t.bothshown);
    setNum(QStringLiteral("edtgridusdgross"), t.gridusdgross, kGridMask);
    setNum(QStringLiteral("edtgridgross"), t.gridgross, kGridMask);
    setNum(QStringLiteral("edtgridusdpaye"), t.gridusdpaye, kGridMask);
    setNum(QStringLiteral("edtgridpaye"), t.gridpaye, kGridMask);
    setNum(QStringLiteral("edttruezwlgross"), t.truezwlgross, kGridMask);
    setNum(QStringLiteral("edttruezwlpaye"), t.truezwlpaye, kGridMask);
    setNum(QStringLiteral("edtgridzwlgross"), t.justzwlgross, kGridMask);
    setNum(QStringLiteral("edtgridzwlpaye"), t.justzwlpaye, kGridMask);
    setNum(QStringLiteral("edturoundall"), t.uroundall, kGridMask);
    setNum(QStringLiteral("edtzroundall"), t.zroundall, kGridMask);
    // The caption stands if either currency has a rounding amount, while each box depends on its
    // own.
    const bool rounding = t.uroundall != 0 || t.zroundall != 0;
    L(QStringLiteral("lblrounding"))->setVisible(rounding);
    E(QStringLiteral("edturoundall"))->setVisible(t.uroundall != 0);
    E(QStringLiteral("edtzroundall"))->setVisible(t.zroundall != 0);
    const bool justzwl = t.justzwlgross != 0 || t.justzwlpaye != 0;
    setShown({QStringLiteral("lblgridzwl2"), QStringLiteral("edtgridzwlgross"), QStringLiteral("edtgridzwlpaye")}, justzwl);
    Q_UNUSED(c);
}

// ---------------------------------------------------------------------------------------------
// Deductions view, outputs

void PayeCalcScreen::btnoptionsClick()
{
    // The views come round in this order, Y, S, D, M, N and then Y again. With Y at place 0 the
    // next is (0 + 1) % 5 = 1, the S view; from N at place 4 the result is 0.
    static const QString order = QStringLiteral("YSDMN");
    const int k = order.indexOf(dednview_);
    dednview_ = order.mid((k + 1) % order.size(), 1);
    // The caption names the view that the next click will bring, not the one on show: while the
    // tax table (Y) is visible the button offers the standard deductions.
    static const QHash<QString, QString> captions = {{QStringLiteral("Y"), QStringLiteral("Show Std Dedns")},
                                                     {QStringLiteral("S"), QStringLiteral("Show Curr Dedns")},
                                                     {QStringLiteral("D"), QStringLiteral("Show Med Expenses")},
                                                     {QStringLiteral("M"), QStringLiteral("Show YTD Dedns")},
                                                     {QStringLiteral("N"), QStringLiteral("Show Tax Tables")}};
    btnoptions->setText(captions.value(dednview_));
    showdednview();
}

void PayeCalcScreen::showdednview()
{
    const Context& c = ctx();
    // The letters exclude one another, so one of the five widgets is on show. Below, the rows of
    // the tax table are chosen, which matters for Y alone.
    pnltaxtable->setVisible(is(dednview_, "Y"));
    dbgmtd->setVisible(is(dednview_, "S"));
    dbgless->setVisible(is(dednview_, "D"));
    dbgmedexp->setVisible(is(dednview_, "M"));
    dbgntran->setVisible(is(dednview_, "N"));
    if (!is(dednview_, "Y")) return;
    const int year = c.viewyear;
    // Rows follow the number of bands in the year viewed: five at least, a sixth except in 2006
    // and 2010, a seventh from 2012 to 2019 and an eighth from 2014 to 2019. So 2013 shows seven,
    // 2015 eight and 2021 six.
    const bool band6 = year != 2006 && year != 2010;
    const bool band7 = year >= 2012 && year < 2020;
    const bool band8 = year >= 2014 && year < 2020;
    for (int b = 1; b <= 8; ++b) {
        const bool on = b <= 5 || (b == 6 && band6) || (b == 7 && band7) || (b == 8 && band8);
        for (const char* stem : {"edtfrom", "edtto", "edtramt", "edtpc", "edttamt", "edtcumtax"})
            edit(QString::fromLatin1(stem) + QString::number(b))->setVisible(on);
    }
}

void PayeCalcScreen::makefilename()
{
    Context& c = ctx();
    // vars().filedate is read a few lines further down, so this call has to stay ahead of it.
    h44filedate();
    payescreen::FileNameInput in;
    in.comp = c.c2comp;
    in.number = lastshown_.trimmed();
    in.filedate = vars().filedate;
    in.c3finalfds = c.c3finalfds;
    in.c3zfinalfds = c.c3zfinalfds;
    in.q1flag91 = c.q1flag91;
    in.q1flag93 = c.q1flag93;
    in.p7flag109 = c.p7flag109;
    in.taxyear = c.viewyear;
    in.period = calcperiod_;
    in.semester = c.semester;
    const payescreen::OutputName o = payescreen::outputName(in);
    c.outfileext = o.ext;
    c.outfiletitle = o.title;
    // The name is left in the shared variables for the report routines, complete with its folder
    // in outfilepath, and kept in a member as well.
    vars().outfilename = o.filename;
    vars().outfilepath = joinPath(folderUnderRoot(c.csvfolder), o.filename);
    outfilename_ = o.filename;
}

void PayeCalcScreen::imgpreviewClick()
{
    // printmode is what tells printworking which way to go: P previews and F writes a file. It
    // must be set before the call.
    ctx().printmode = QStringLiteral("P");
    printworking();
}

void PayeCalcScreen::btnpdfClick()
{
    ctx().printmode = QStringLiteral("F");
    // The employee's number is part of the name, and the employee may have changed since
    // readperiod last made it.
    makefilename();
    printworking();
}

void PayeCalcScreen::btnzimraClick()
{
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to visit the Zimra Website?"))) return;
    ctx().weblink = QStringLiteral("https://www.zimra.co.zw/profile/2009-final-deduction-system-year-end-procedures");
    n75rdweb();
}

void PayeCalcScreen::btnshowytdClick()
{
    Context& c = ctx();
    L(QStringLiteral("lblwait"))->setText(QStringLiteral("Reading YTD"));
    c.m1number = lastshown_;
    // Number and year are held in locals, because the enquiry works through the shared context and
    // may leave other values there. The year is written back from here afterwards.
    const QString ytdempno = lastshown_;
    const int ytdyear = c.viewyear;
    // For a past period the year to date stops at the one before it: with current period 6, period
    // 4 gives 3, while period 6 itself gives 6. Period 1 would give 0 and is used as it is.
    int ytdperiod = calcperiod_ < c.c2period ? calcperiod_ - 1 : calcperiod_;
    if (ytdperiod < 1) ytdperiod = calcperiod_;
    const QString heldPrintmode = c.printmode;
    c.printmode = QStringLiteral("P");
    // The currency letter of the period worked on chooses the range: US$ only from period 1.
    const QString moneyletter = calcperiod_ >= 0 && size_t(calcperiod_) < c.periodcurrency.size() ? c.periodcurrency[size_t(calcperiod_)]
                                                                                                   : QString();
    if (dialogs().confirm(QStringLiteral("Do you want to Preview these YTD Allowances?")))
        ytdenq::previewPayeYtdAllowances(ytdempno, ytdyear, ytdperiod, moneyletter);
    c.printmode = heldPrintmode;
    L(QStringLiteral("lblwait"))->clear();
    // Back to this screen's year, period and employee.
    c.viewyear = ytdyear;
    c.viewperiod = calcperiod_;
    // viewyear must be back before this, as the period record is read by year and period. The
    // employee is loaded last, when the period's values are right again.
    periodheader();
    // N is the last view, so the step that follows brings back the tax table, whichever view was
    // open before.
    dednview_ = QStringLiteral("N");
    btnoptionsClick();
    if (!lastshown_.isEmpty() && loadmaster(lastshown_)) showemployee(lastshown_);
}

void PayeCalcScreen::printworking()
{
    Context& c = ctx();
    lastaction_ = QStringLiteral("print");
    const bool pdf = is(c.printmode, "F");
    const QString question = QStringLiteral("Are you sure you want to ") + (pdf ? QStringLiteral("Create a PDF of") : QStringLiteral("Preview"))
                             + QStringLiteral(" this Report?");
    // Worked out before the report routines touch the context, and put into the heading after they
    // have run.
    const QString daysleft = payescreen::daysLeftCaption({c.c3finalfds, c.c3zfinalfds, c.c3sem, c.periodmode, c.twosem, c.c2pdaysleft});
    // Nothing is printed without a working, even after a yes. The shown employee is read again at
    // the end in either case.
    if (dialogs().confirm(question) && w_.found()) {
        // The form is held in a member, so it outlives this method; the one from an earlier print
        // is freed here. Its rows come from the boxes on the screen, so they are built before
        // anything else changes those.
        form_ = std::make_unique<PayeWorkingForm>();
        printedrows(*form_);
        form_->selectPrinted(form_->QuickRep5, QString(), QStringLiteral("5"));
        repvars().headingmode = QStringLiteral("X");
        // holdoutput is Y just for the heading routine and then goes back to what it was, since
        // other reports read the same flag.
        const QString hold = c.holdoutput;
        c.holdoutput = Y;
        if (c.callmode.isEmpty()) c.callmode = QStringLiteral("C");
        n114pdatehds();
        c.holdoutput = hold;
        if (is(c.callmode, "C")) {
            rep::ElementRef year(form_->QuickRep5, QStringLiteral("qrlyear5"));
            year.setCaption(QStringLiteral("Tax Year ") + QString::number(c.c2taxyear));
        }
        // The heading routine has filled the labels; the screen's own texts go in last.
        if (rep::Element* e = form_->QuickRep5->findElement(QStringLiteral("qrldaysleft"))) e->caption = daysleft;
        if (pdf) {
            // The name is read from repvars() after this call, which is what settles it.
            n124pdffile();
            pdffile_ = repvars().pdffile;
            QString error;
            // The new file is written beside the old one and replaces it only once it is complete.
            const QString part = pdffile_ + QStringLiteral(".part");
            QDir().mkpath(QFileInfo(pdffile_).absolutePath());
            // A partial file left by an earlier attempt that failed would otherwise stand in the
            // way.
            QFile::remove(part);
            bool ok = rep::writePdf(rep::render(*form_->QuickRep5, true), part, &error);
            // QFile::rename doesn't replace an existing file, so the old one has to go first. If
            // it can't be removed, for instance because a viewer holds it open, ok turns false and
            // the old PDF stays.
            if (ok && QFileInfo::exists(pdffile_) && !QFile::remove(pdffile_)) ok = false;
            if (ok && !QFile::rename(part, pdffile_)) ok = false;
            if (!ok) {
                QFile::remove(part);
                dialogs().message(QStringLiteral("Error ") + QStringLiteral("Cannot Create PDF File ") + pdffile_
                                  + QStringLiteral(" Please Press Enter to continue without it"));
            }
        } else {
            n100preview();
        }
    }
    // The heading and report routines have worked on the shared context, so the employee is loaded
    // and shown afresh, whatever the answer was.
    if (!lastshown_.isEmpty() && loadmaster(lastshown_)) showemployee(lastshown_);
}

// ---------------------------------------------------------------------------------------------
// The working display (plain screen)

void PayeCalcScreen::prepareTaxWorking()
{
    Context& c = ctx();
    c.viewperiod = calcperiod_;
    // payecurr_ comes from steer_, so this method must run after showworking has derived it from
    // the record. showtaxtable reads the bands from the context after this.
    c.taxcurrency = payecurr_;
    const QString keep = payrun().annualise;
    // The mode is N for a record that has p2moneyused and Z for one without, and just for the call
    // of b53yfactor. Afterwards the run's own setting returns.
    payrun().annualise = w_.has("p2moneyused") ? N : QStringLiteral("Z");
    b53yfactor();
    payrun().annualise = keep;
}

void PayeCalcScreen::showlastpaye()
{
    const Context& c = ctx();
    // Hidden and emptied first, so that the early return below leaves no figures of another
    // employee.
    setShown({QStringLiteral("lbllast"), QStringLiteral("edtulast"), QStringLiteral("edtzlast")}, false);
    E(QStringLiteral("edtulast"))->clear();
    E(QStringLiteral("edtzlast"))->clear();
    bool twoearlier = false;
    if (is(c.q1flag80, "Y") && !single_ && calcperiod_ > 1) {
        // ownfreqfound is read right after this call. It is asked only when q1flag80 is Y, outside
        // single mode and from period 2 on, because the answer may send the search two periods
        // back.
        e183whenpaid();
        twoearlier = is(c.ownfreqfound, "Y");
    }
    // bonusorfinal goes along as a test, so that the search can pass over separate runs when it
    // looks for the last pay day.
    const int p = payescreen::lastPayePeriod(calcperiod_, single_, twoearlier, [this](int k) { return bonusorfinal(k); });
    const PayeWorking last = readPayeWorking(c.c2comp, lastshown_, c.viewyear, p);
    if (!last.found()) return;
    const QString mode = c.periodmode;
    const QString rc = payescreen::recordCurrency(mode, last);
    L(QStringLiteral("lbllast"))->show();
    // The currency is taken from the earlier record, not from the one on show, as it may differ
    // between periods. A U record fills both boxes; any other puts its one PAYE into the
    // right-hand box.
    if (is(rc, "U")) {
        setNum(QStringLiteral("edtulast"), last.d("p2nstpaye"));
        setNum(QStringLiteral("edtzlast"), last.d("p2zpaye"));
        setShown({QStringLiteral("edtulast"), QStringLiteral("edtzlast")}, true);
    } else {
        setNum(QStringLiteral("edtzlast"), last.d("p2paye"));
        E(QStringLiteral("edtzlast"))->show();
    }
    // The tooltip tells which period the figures come from, since it need not be the one directly
    // before.
    L(QStringLiteral("lbllast"))->setToolTip(QString::number(p));
}

void PayeCalcScreen::showbonus()
{
    const Context& c = ctx();
    const double fbonus = w_.d("p2fbonus"), amt6 = w_.d("p2amt6");
    setNum(QStringLiteral("edtfbonus"), fbonus);
    setNum(QStringLiteral("edtusedbonus"), amt6);
    setNum(QStringLiteral("edtunused"), payescreen::bonusTaxed(fbonus, amt6));
    // The month is the second part of the pay date: "25/08/2024" gives 8 and counts, "31/07/2024"
    // gives 7 and doesn't. A date that doesn't split into two parts counts as too early.
    const bool august = [&] {
        const QStringList parts = c.c2paydate.split(QLatin1Char('/'));
        return parts.size() >= 2 && parts[1].toInt() >= 8;
    }();
    // The first semester's bonus is of interest in a year of two semesters, from August on and if
    // there is an amount at all.
    const bool sem1 = (amt6 != 0 || fbonus != 0) && c.twosem && august;
    setShown({QStringLiteral("lblsem1bonus"), QStringLiteral("lblfbonus"), QStringLiteral("edtfbonus"), QStringLiteral("lblusedbonus"),
              QStringLiteral("edtusedbonus"), QStringLiteral("lblunused"), QStringLiteral("edtunused")},
             sem1);
    if (!sem1) E(QStringLiteral("edtunused"))->setText(QStringLiteral("0.00"));

    const bool ytd = w_.d("p2ytdbonus") != 0 || w_.d("p2ytaxfreeb") != 0 || w_.d("p2ytbonus") != 0 || amt6 != 0;
    const QStringList ytdboxes = {QStringLiteral("edtytdbonus"), QStringLiteral("edtytaxfreeb"), QStringLiteral("edtytbonus")};
    if (ytd) {
        setNum(QStringLiteral("edtytdbonus"), w_.d("p2ytdbonus"));
        setNum(QStringLiteral("edtytaxfreeb"), w_.d("p2ytaxfreeb"));
        setNum(QStringLiteral("edtytbonus"), w_.d("p2ytbonus"));
    } else {
        for (const QString& b : ytdboxes) E(b)->clear();
    }
    setShown(ytdboxes + QStringList{QStringLiteral("lblytdxbonus"), QStringLiteral("lblytdbonus"), QStringLiteral("lblytaxfreeb"),
                                    QStringLiteral("lblytbonus")},
             ytd);
    const bool curr = w_.d("p2bonus") != 0 || w_.d("p2ctaxfreeb") != 0 || w_.d("p2ctbonus") != 0;
    const QStringList currboxes = {QStringLiteral("edtbonus"), QStringLiteral("edtctaxfreeb"), QStringLiteral("edtctbonus")};
    if (curr) {
        setNum(QStringLiteral("edtbonus"), w_.d("p2bonus"));
        setNum(QStringLiteral("edtctaxfreeb"), w_.d("p2ctaxfreeb"));
        setNum(QStringLiteral("edtctbonus"), w_.d("p2ctbonus"));
    } else {
        for (const QString& b : currboxes) E(b)->clear();
    }
    setShown(currboxes + QStringList{QStringLiteral("lblxbonus"), QStringLiteral("lblbonus_"), QStringLiteral("lblctaxfreeb"),
                                     QStringLiteral("lblctbonus")},
             curr);
    // The field p2otherxbonus is used in two ways. Under q1flag67 P it is shown as a percentage
    // beside p2pcentxbonus, otherwise as an amount in a box of its own. The two blocks therefore
    // exclude each other.
    const bool pcent = is(c.q1flag67, "P") && (w_.d("p2otherxbonus") > 0 || w_.d("p2pcentxbonus") > 0);
    setShown({QStringLiteral("lblpcentx"), QStringLiteral("lblusdpcent"), QStringLiteral("edtusdpcent"), QStringLiteral("lblzwlpcent"),
              QStringLiteral("edtzwlpcent")},
             pcent);
    setShown({QStringLiteral("lblotherxbonus"), QStringLiteral("edtotherxbonus")}, !pcent && w_.d("p2otherxbonus") != 0);
    if (pcent) {
        setNum(QStringLiteral("edtusdpcent"), w_.d("p2pcentxbonus"));
        setNum(QStringLiteral("edtzwlpcent"), w_.d("p2otherxbonus"));
    } else {
        setNum(QStringLiteral("edtotherxbonus"), w_.d("p2otherxbonus"));
    }
}

void PayeCalcScreen::showsubs()
{
    const double cs = w_.d("p2csubs"), ys = w_.d("p2ysubs");
    const bool on = payescreen::subsShown(cs, ys);
    const QStringList boxes = {QStringLiteral("edtcsubs"), QStringLiteral("edtysubs"), QStringLiteral("edtsubs")};
    if (on) {
        setNum(QStringLiteral("edtcsubs"), cs);
        setNum(QStringLiteral("edtysubs"), ys);
        // The third box is the sum of the two others and isn't stored in the record: 20 now and
        // 100 so far give 120.
        setNum(QStringLiteral("edtsubs"), cs + ys);
    } else {
        for (const QString& b : boxes) E(b)->clear();
    }
    setShown(boxes + QStringList{QStringLiteral("lblsubs"), QStringLiteral("lblcsubs"), QStringLiteral("lblysubs")}, on);
}

void PayeCalcScreen::showseverance()
{
    // The block appears if one of its three amounts isn't zero. The boxes are filled regardless,
    // in whole numbers through their own mask.
    const bool on = w_.d("p2ytdsever") != 0 || w_.d("p2ytaxfrees") != 0 || w_.d("p2ytsever") != 0;
    setNum(QStringLiteral("edtytdsever"), w_.d("p2ytdsever"), QStringLiteral("##,###,###,##0"));
    setNum(QStringLiteral("edtytaxfrees"), w_.d("p2ytaxfrees"), QStringLiteral("##,###,###,##0"));
    setNum(QStringLiteral("edtytsever"), w_.d("p2ytsever"), QStringLiteral("##,###,###,##0"));
    setShown({QStringLiteral("lblsever"), QStringLiteral("lblytdsever"), QStringLiteral("edtytdsever"), QStringLiteral("lblytaxfrees"),
              QStringLiteral("edtytaxfrees"), QStringLiteral("lblytsever"), QStringLiteral("edtytsever")},
             on);
}

void PayeCalcScreen::showtaxtable()
{
    Context& c = ctx();
    // Replaces the semester set by periodheader with the one that follows from the pay date.
    c.semester = payescreen::payDaySemester(c.c2paydate, c.twosem);
    // US$ and two-currency workings show cents in the table where there are any; ZWG workings are
    // shown in whole amounts.
    const QString mask = (is(recordcurr_, "A") || is(recordcurr_, "U")) ? QStringLiteral("#,###,###,##0.##")
                                                                          : QStringLiteral("#,###,###,##0");
    // In the tax indicator variant showworking hasn't run and w_ is empty, so the record is looked
    // for here. If there is none either, the amounts stay blank and the bands are still filled.
    const PayeWorking w = w_.found() ? w_ : readPayeWorking(c.c2comp, lastshown_, c.viewyear, calcperiod_);
    if (w.found()) {
        for (int b = 1; b <= 8; ++b) {
            const bool on = b <= 5 || (b == 6 && c.c2taxyear != 2006) || (b == 7 && c.c2taxyear > 2011) || (b == 8 && c.c2taxyear > 2013);
            if (!on) continue;
            const QString n = QString::number(b);
            edit(QStringLiteral("edtramt") + n)->setText(formatFloat(w.value(QStringLiteral("p2ramt") + n).toDouble(), mask));
            edit(QStringLiteral("edttamt") + n)->setText(formatFloat(w.value(QStringLiteral("p2tamt") + n).toDouble(), mask));
            edit(QStringLiteral("edtcumtax") + n)->setText(formatFloat(w.value(QStringLiteral("p2cumtax") + n).toDouble(), mask));
        }
    }
    // Applies the row rules again, as the year may have changed since the view was chosen. It
    // changes visibility and not texts.
    showdednview();
    for (int b = 1; b <= 8; ++b) {
        const QString n = QString::number(b);
        // Limits and rates come from the context, with the band number as index, so element 0
        // isn't used. They are given for six bands; rows seven and eight are blanked to remove
        // what an earlier year left.
        if (b <= 6) {
            edit(QStringLiteral("edtfrom") + n)->setText(formatFloat(c.bandlower[size_t(b)], mask));
            edit(QStringLiteral("edtto") + n)->setText(formatFloat(c.bandupper[size_t(b)], mask));
            edit(QStringLiteral("edtpc") + n)->setText(formatFloat(c.bandrate[size_t(b)], QStringLiteral("#,###,###,##0.##")));
        } else {
            for (const char* stem : {"edtfrom", "edtto", "edtpc"}) edit(QString::fromLatin1(stem) + n)->clear();
        }
    }
}

void PayeCalcScreen::captionlines()
{
    const Context& c = ctx();
    L(QStringLiteral("lbluperiods"))->setText(payescreen::uperiodsCaption(w_, fds_, c.c2paid, payecurr_, c.c2pdaysleft));
    const int other = w_.i("p2otherperiods");
    // The caption names the kind opposite to tranletter_, because it counts the other periods:
    // with letter U and 3 of them it reads "3 Periods of Just ZWG". The letter has been settled by
    // convertperiods by then.
    L(QStringLiteral("lblotherperiods"))
        ->setText(other < 1 ? QString()
                            : QString::number(other) + QStringLiteral(" Periods of ")
                                  + (is(tranletter_, "U") ? QStringLiteral("Just ZWG") : QStringLiteral("ZWG & US$")));
    const int worked = w_.i("p2periodsworked");
    L(QStringLiteral("lblperiodsworked"))->setText(worked < 1 ? QString() : QString::number(worked) + QStringLiteral(" Periods Worked"));
}

void PayeCalcScreen::showworking()
{
    // Fills the working from the record in a fixed order: derive the currencies, set the figures,
    // choose the columns, then deal with boxes whose visibility depends on more than their column.
    // Figures are written even into boxes that end up hidden; the print looks at the visibility.
    Context& c = ctx();
    const bool plain = kind_ == Kind::Plain;
    setShown({QStringLiteral("lbllast"), QStringLiteral("edtulast"), QStringLiteral("edtzlast"), QStringLiteral("edtnstirreg"),
              QStringLiteral("edtrtgsirreg")},
             false);
    // In period 1 there is no earlier pay day in the year, so nothing is looked for. Single mode
    // leaves that decision to lastPayePeriod.
    if (calcperiod_ > 1 || single_) showlastpaye();
    setShown({QStringLiteral("lblirreg"), QStringLiteral("edtirreg"), QStringLiteral("edtushort"), QStringLiteral("edtzshort")}, false);

    w_ = readPayeWorking(c.c2comp, lastshown_, c.viewyear, calcperiod_);
    // Without a record the boxes stay as clearworking left them, empty.
    if (!w_.found()) return;
    const PayeWorking& w = w_;
    // The currency letters and column rules come from the record together with the period and
    // company flags. What follows, down to the printed rows, works from steer_, recordcurr_ and
    // payecurr_.
    steer_ = payescreen::steerOf(w, c.periodmode, c.c2f6, c.c3finalfds, c.p7flag122, c.p7flag30, c.q1flag57, c.q1flag60);
    recordcurr_ = steer_.recordcurr;
    payecurr_ = steer_.payecurr;
    fds_ = w.s("p2fds");
    // U is a working with separate US$ and ZWG columns and A one that is in US$ alone. What is
    // neither is treated as ZWG in headings and masks.
    const bool U = is(recordcurr_, "U"), A = is(recordcurr_, "A");
    setNum(QStringLiteral("edtnstnet"), w.d("p2nstnet"));

    // Also written to the context, where the days-left caption and the irregular-income rules
    // below read it. The snapshot gives the former value back at closing.
    c.c2pdaysleft = w.i("p2pdaysleft");
    setNum(QStringLiteral("edtpdaysleft"), c.c2pdaysleft, kWholeMask);
    // The breakdown has its own number of pay days where the record carries one; older workings
    // without it use the common number.
    const int pdleft = w.has("p2dpdaysleft") ? w.i("p2dpdaysleft") : c.c2pdaysleft;
    setNum(QStringLiteral("edtpdleft"), pdleft, kWholeMask);
    setNum(QStringLiteral("edtzpdleft"), pdleft, kWholeMask);
    captionlines();
    prepareTaxWorking();
    // The other kinds need what has been set so far but have no income block or breakdown of this
    // form.
    if (!plain) return;

    // Income block.
    const double usdsal = steer_.usdsalary;
    // The ZWG salary as it enters the US$ total. In mode C it is converted from p2rtgssal and in a
    // two-currency record with US$ PAYE from p2salary, at the period's rate; otherwise p2salary is
    // taken as it stands.
    double zinusdsal = w.d("p2salary");
    if (is(c.periodmode, "C"))
        zinusdsal = double(b05frate(w.d("p2rtgssal"), c.c3crossrate));
    else if (U && is(payecurr_, "U"))
        zinusdsal = double(b05frate(w.d("p2salary"), c.c3crossrate));
    setNum(QStringLiteral("edtnstsal"), usdsal);
    setNum(QStringLiteral("edtrsal"), w.d("p2rtgssal"));
    setNum(QStringLiteral("edtsalary"), zinusdsal);
    setNum(QStringLiteral("edttotsalary"), usdsal + zinusdsal);
    setNum(QStringLiteral("edtnstgr"), w.d("p2nstallow"));
    setNum(QStringLiteral("edtrallow"), w.d("p2rtgsallow"));
    // A US$-only record holds the whole regular allowances in p2regallow. So it goes straight into
    // the total and the ZWG box stays empty; otherwise the total adds the US$ part, 50 and 30
    // giving 80.
    if (!A) setNum(QStringLiteral("edtregallow"), w.d("p2regallow"));
    setNum(QStringLiteral("edttotregallow"), A ? w.d("p2regallow") : w.d("p2nstallow") + w.d("p2regallow"));

    showbonus();
    showpaye();

    // Records that carry p2regugross, and years after 2023, have the split between US$ and ZWG
    // stored. For the rest it has to be put together from salary, allowances and short time.
    const bool regswitch = w.has("p2regugross") || c.viewyear > 2023;
    // Short time counts into the regular income when company flag p7flag30 is Y, when the employee
    // isn't on FDS, or when the short time equals the days in the master record.
    const bool shortcond = is(c.p7flag30, "Y") || is(fds_, "N") || (mstime_ == mdays_ && mstime_ != 0);
    double ureg = 0, zreg = 0;
    if (regswitch) {
        ureg = w.d("p2regugross");
        zreg = w.d("p2regzgross");
    } else {
        const bool convallow = is(c.periodmode, "C") || (U && is(payecurr_, "U"));
        const double zallow = convallow ? double(b05frate(w.d("p2rtgsallow"), c.c3crossrate)) : w.d("p2rtgsallow");
        // With a salary of 400, allowances of 50 and short time of -30 the regular income is 420
        // if short time counts and 450 if it doesn't.
        ureg = usdsal + w.d("p2nstallow") + (shortcond ? w.d("p2ushort") : 0);
        zreg = zinusdsal + zallow + (shortcond ? w.d("p2zshort") : 0);
    }
    setNum(QStringLiteral("edtureggross"), ureg);
    setNum(QStringLiteral("edtzreggross"), zreg);
    setNum(QStringLiteral("edtreggross"), w.d("p2reggross"));
    double uextra = 0, zextra = 0;
    if (regswitch) {
        uextra = w.d("p2extraugross");
        zextra = w.d("p2extrazgross");
    } else {
        // The extra is what the expected total holds beyond the year to date. A total of 1000 with
        // 600 so far leaves 400.
        uextra = w.d("p2totusd") - w.d("p2ytdnincome");
        zextra = w.d("p2totrtgs") - w.d("p2ytdzincome");
        if (is(c.p7flag30, "N")) {
            // Under flag N the short time is taken out of the extra again: 400 with -50 becomes
            // 450. If it cancels the salary completely, -50 against a salary of 50, the amount is
            // left alone.
            if (w.d("p2ushort") != -usdsal) uextra -= w.d("p2ushort");
            if (w.d("p2zshort") != -zinusdsal) zextra -= w.d("p2zshort");
        }
    }
    setNum(QStringLiteral("edtuextragross"), uextra);
    setNum(QStringLiteral("edtzextragross"), zextra);
    setNum(QStringLiteral("edtextragross"), w.d("p2extragross"));
    setNum(QStringLiteral("edtytdnincome"), w.d("p2ytdnincome"));
    setNum(QStringLiteral("edtytdzincome"), w.d("p2ytdzincome"));
    setNum(QStringLiteral("edtytdgross"), w.d("p2ytdgross"));
    setNum(QStringLiteral("edtexpnincome"), w.d("p2totusd"));
    setNum(QStringLiteral("edtexpzincome"), w.d("p2totrtgs"));
    setNum(QStringLiteral("edtexpgross"), w.d("p2expgross"));
    setNum(QStringLiteral("edtupencred"), w.d("p2upencred"));
    setNum(QStringLiteral("edtzpencred"), w.d("p2zpencred"));
    // Two-currency records keep the credits by currency and the total is their sum. The others
    // keep them by kind, so NEC and pension are added instead.
    setNum(QStringLiteral("edtotpencred"), U ? w.d("p2zpencred") + w.d("p2upencred") : w.d("p2expnec") + w.d("p2exppension"));
    setNum(QStringLiteral("edtcutaxfree"), w.d("p2utaxfree"));
    setNum(QStringLiteral("edtcztaxfree"), w.d("p2ztaxfree"));
    setNum(QStringLiteral("edttaxfree"), U ? w.d("p2utaxfree") + w.d("p2ztaxfree") : w.d("p2ctaxfreeb") + w.d("p2ytaxfreeb"));
    // Taxable income by currency isn't stored: it is the expected total less pension credits and
    // tax-free bonus, so 1000 less 80 and 20 shows 900.
    setNum(QStringLiteral("edtnexplesscred"), w.d("p2totusd") - w.d("p2upencred") - w.d("p2utaxfree"));
    setNum(QStringLiteral("edtzexplesscred"), w.d("p2totrtgs") - w.d("p2zpencred") - w.d("p2ztaxfree"));
    setNum(QStringLiteral("edttaxable"), w.d("p2taxable"));

    // Tax lines.
    L(QStringLiteral("lblpayesplit"))->setText(payescreen::payeSplitCaption(w.d("p2nstprata"), QString(), c.q1flag66));
    setNum(QStringLiteral("edtpayebefore"), w.d("p2payebefore"));
    setNum(QStringLiteral("edttaxcredits"), w.d("p2taxcredits"));
    setNum(QStringLiteral("edtmedaidcredit"), w.d("p2medaidcredit"));
    setNum(QStringLiteral("edtnetpaye"), w.d("p2netpaye"));
    setNum(QStringLiteral("edtaids"), w.d("p2naids"));
    setNum(QStringLiteral("edtexpregpaye"), w.d("p2expregpaye"));
    setShown({QStringLiteral("lblmedaidcredit"), QStringLiteral("edtmedaidcredit")}, w.d("p2medaidcredit") != 0);

    // Decides which boxes of the figures set so far are visible. The blocks after it refine single
    // boxes, so they have to stay below this call.
    showcolumns();
    showdeductions();
    showsubs();
    showseverance();

    // Irregular income.
    setShown({QStringLiteral("lblrtgsirreg"), QStringLiteral("edtnstirreg"), QStringLiteral("edtrtgsirreg"), QStringLiteral("lbliregpaye"),
              QStringLiteral("edtiregpaye"), QStringLiteral("edtziregpaye")},
             false);
    if (!U) {
        // One-currency workings use the right-hand boxes. An amount in p2zigfromsem1 takes
        // precedence over the irregular allowances and changes the caption as well. A ZWG record
        // whose PAYE is in US$ shows p2rtgsirreg instead.
        const double zig = w.d("p2zigfromsem1");
        double value = zig != 0 ? zig : w.d("p2iregallow");
        if (is(payecurr_, "U") && is(recordcurr_, "Z")) value = w.d("p2rtgsirreg");
        setNum(QStringLiteral("edtrtgsirreg"), value);
        const bool on = w.d("p2iregallow") != 0 || zig != 0;
        setShown({QStringLiteral("lblrtgsirreg"), QStringLiteral("edtrtgsirreg")}, on);
        L(QStringLiteral("lblrtgsirreg"))->setText(zig != 0 ? QStringLiteral("ZIG/ZWG PAYE") : QStringLiteral("Irregular Income"));
        setNum(QStringLiteral("edtziregpaye"), w.d("p2iregpaye"));
        setShown({QStringLiteral("lbliregpaye"), QStringLiteral("edtziregpaye")}, w.d("p2iregpaye") != 0);
    } else {
        setNum(QStringLiteral("edtnstirreg"), w.d("p2nstirreg"));
        setNum(QStringLiteral("edtrtgsirreg"), w.d("p2rtgsirreg"));
        setNum(QStringLiteral("edtiregpaye"), w.d("p2niregpaye"));
        setNum(QStringLiteral("edtziregpaye"), w.d("p2ziregpaye"));
        L(QStringLiteral("lblrtgsirreg"))->setText(QStringLiteral("Irregular Income"));
        const bool any = w.d("p2nstirreg") != 0 || w.d("p2rtgsirreg") != 0;
        // In a two-currency working the irregular rows appear while more than one pay day is left
        // or in a separate bonus run. Then each currency shows just if it has an amount.
        if (is(payecurr_, "U") && any && (c.c2pdaysleft > 1 || !is(yesno(c.c2f6), "N"))) {
            setShown({QStringLiteral("lbliregpaye"), QStringLiteral("lblrtgsirreg")}, true);
            setShown({QStringLiteral("edtnstirreg"), QStringLiteral("edtiregpaye")}, w.d("p2nstirreg") != 0);
            setShown({QStringLiteral("edtrtgsirreg"), QStringLiteral("edtziregpaye")}, w.d("p2rtgsirreg") != 0);
        }
    }
    setNum(QStringLiteral("edtnstpaye"), w.d("p2nstpaye"));
    setNum(QStringLiteral("edtnontaxable"), w.d("p2nontaxable"), QStringLiteral("###,##0.00"));
    setShown({QStringLiteral("lblnontaxable"), QStringLiteral("edtnontaxable")}, w.d("p2nontaxable") != 0);
    // showcolumns hides this box along with the other US$ boxes, so its own condition is applied
    // afterwards: an amount, flag q1flag41 at N and a two-currency record.
    E(QStringLiteral("edtnstgr"))->setVisible(w.d("p2nstallow") != 0 && is(c.q1flag41, "N") && U);

    // Net Irreg/Shorttime and the row order.
    double irregtotal = 0;
    bool irregshown = false;
    // With pay days still to come, outside a final run, the row holds short time alone. Otherwise
    // it adds the irregular income: for 200 irregular and -50 short time it shows -50 with three
    // days left and 150 with one. In that second case it appears only if there is irregular
    // income.
    if (c.c2pdaysleft > 1 && is(c.c3finalfds, "N")) {
        irregtotal = w.d("p2shorttime");
        irregshown = irregtotal != 0;
    } else {
        irregtotal = w.d("p2irreg") + w.d("p2shorttime");
        irregshown = w.d("p2irreg") != 0;
    }
    setNum(QStringLiteral("edtirreg"), irregtotal);
    setShown({QStringLiteral("lblirreg"), QStringLiteral("edtirreg")}, irregshown);
    setNum(QStringLiteral("edtushort"), w.d("p2ushort"));
    setNum(QStringLiteral("edtzshort"), w.d("p2zshort"));
    const bool shorts = c.c2pdaysleft > 1 && U && mstime_ != 0;
    E(QStringLiteral("edtushort"))->setVisible(shorts && w.d("p2ushort") != 0);
    E(QStringLiteral("edtzshort"))->setVisible(shorts && w.d("p2zshort") != 0);
    // When irregular income is taxed ahead of the regular, its row moves above the regular income.
    // printedrows asks the same rule, so that paper and screen keep one order.
    const bool irregfirst = payescreen::irregularFirstRule(steer_, w);
    const QStringList order = irregfirst ? QStringList{QStringLiteral("irreg"), QStringLiteral("reggross"), QStringLiteral("pdaysleft"),
                                                       QStringLiteral("extragross")}
                                         : QStringList{QStringLiteral("reggross"), QStringLiteral("pdaysleft"),
                                                       QStringLiteral("extragross"), QStringLiteral("irreg")};
    // Ties each row name to the widgets that move together. A box added to one of these four rows
    // in the constructor must be listed here, or it stays behind when the order changes.
    static const QHash<QString, QStringList> rowboxes = {
        {QStringLiteral("reggross"), {QStringLiteral("lblreggross"), QStringLiteral("edtureggross"), QStringLiteral("edtzreggross"), QStringLiteral("edtreggross")}},
        {QStringLiteral("pdaysleft"), {QStringLiteral("lblpdaysleft"), QStringLiteral("edtpdaysleft")}},
        {QStringLiteral("extragross"), {QStringLiteral("lblextragross"), QStringLiteral("edtuextragross"), QStringLiteral("edtzextragross"), QStringLiteral("edtextragross")}},
        {QStringLiteral("irreg"), {QStringLiteral("lblirreg"), QStringLiteral("edtushort"), QStringLiteral("edtzshort"), QStringLiteral("edtirreg")}}};
    // The height of the third income row, the first of the four that can change places. With
    // irregular income first, its row goes to 60 and the regular income, days left and extra to
    // 80, 100 and 120. The x position is left to placecolumns.
    int y = 60;
    for (const QString& r : order) {
        for (const QString& n : rowboxes.value(r)) {
            QWidget* wdg = edits_.value(n);
            if (!wdg) wdg = labels_.value(n);
            if (wdg) wdg->move(wdg->x(), y);
        }
        y += 20;
    }

    showtaxtable();
    // The amounts actually paid out or deducted are marked in yellow.
    for (const char* n : {"edtnstnet", "edtnet", "edtnstpaye", "edtpaye"}) setBase(E(QString::fromLatin1(n)), QColor(Qt::yellow));
    // The flag stored with the working replaces the one from the master record, which may have
    // changed since that period.
    mfinalpayday_ = yesno(w.s("p2finalpayday"));
    finalruncaption();
    // finalruncaption shows the label for any text; here it is narrowed to employees whose record
    // marks a final pay day.
    L(QStringLiteral("lblfinalpay"))->setVisible(is(w.s("p2finalpayday"), "Y") && !L(QStringLiteral("lblfinalpay"))->text().isEmpty());
}

void PayeCalcScreen::showpaye()
{
    const PayeWorking& w = w_;
    const bool U = is(recordcurr_, "U");
    setNum(QStringLiteral("edtnexpregpaye"), w.d("p2nexpregpaye"));
    // Two-currency records, and others that carry p2zimpaye, show that field; the rest fall back
    // on the regular PAYE. The same choice between a z field and the plain one is made for the
    // right-hand boxes below: the breakdown has one set of boxes for both kinds of record.
    setNum(QStringLiteral("edtzimpaye"), U || w.has("p2zimpaye") ? w.d("p2zimpaye") : w.d("p2expregpaye"));
    setNum(QStringLiteral("edtumedcred"), w.d("p2umedcred"));
    setNum(QStringLiteral("edtzmedcred"), w.d("p2zmedcred"));
    setNum(QStringLiteral("edtytdpaye"), w.d("p2nytdpaye"));
    setNum(QStringLiteral("edtzytdpaye"), U ? w.d("p2zytdpaye") : w.d("p2ytdpaye"));
    setNum(QStringLiteral("edtpayeleft"), w.d("p2npayeleft"));
    setNum(QStringLiteral("edtzpayeleft"), U ? w.d("p2zpayeleft") : w.d("p2payeleft"));
    // The rate is part of the caption, so the caption is rewritten for each working after
    // periodheader has read the rate.
    L(QStringLiteral("lblrtgsleft"))->setText(QStringLiteral("ZWG PAYE @ ") + formatFloat(ctx().c3crossrate, QStringLiteral("#,##0.00##")));
    setNum(QStringLiteral("edtzexpregpaye"), w.d("p2zexpregpaye"));
    setNum(QStringLiteral("edtregpaye"), w.d("p2nregpaye"));
    setNum(QStringLiteral("edtzregpaye"), U ? w.d("p2zregpaye") : w.d("p2regpaye"));
    setNum(QStringLiteral("edtucmedexp"), w.d("p2ucmedexp"));
    setNum(QStringLiteral("edtzcmedexp"), w.d("p2zcmedexp"));
    setNum(QStringLiteral("edtnstaddback"), w.d("p2nstaddback"));
    setNum(QStringLiteral("edtzwladdback"), w.d("p2zwladdback"));
    setNum(QStringLiteral("edtpaye"), U ? w.d("p2zpaye") : w.d("p2paye"));
    setShown({QStringLiteral("lblumedcred")}, w.d("p2umedcred") != 0 || w.d("p2zmedcred") != 0);
    E(QStringLiteral("edtumedcred"))->setVisible(w.d("p2umedcred") != 0);
    E(QStringLiteral("edtzmedcred"))->setVisible(w.d("p2zmedcred") != 0);
    // A negative PAYE in one currency can be set against the other only where there are two, so
    // the row is limited to such records. Each box then depends on its own amount.
    const bool ub = U && w.d("p2nstaddback") != 0, zb = U && w.d("p2zwladdback") != 0;
    E(QStringLiteral("edtnstaddback"))->setVisible(ub);
    E(QStringLiteral("edtzwladdback"))->setVisible(zb);
    L(QStringLiteral("lblnstaddback"))->setVisible(ub || zb);
    L(QStringLiteral("lblnstaddback"))->setText(ub || zb ? QStringLiteral("Subtract -ve PAYE") : QStringLiteral("Minus -ve ZWG PAYE"));
}

void PayeCalcScreen::placecolumns()
{
    // With one currency the three columns to the left of the total are hidden, so the total moves
    // to the first place at 140 and gets 85 wide. With two it goes back to 370 and 70. Both cases
    // are set, as the next employee may be of the other kind.
    const bool one = is(recordcurr_, "Z") || is(recordcurr_, "A");
    const int left = one ? 140 : 370, width = one ? 85 : 70;
    for (const char* n : {"edttotsalary", "edttotregallow", "edtreggross", "edtpdaysleft", "edtirreg", "edtextragross", "edtytdgross",
                          "edtexpgross", "edtotpencred", "edttaxfree", "edttaxable", "edtpayebefore", "edttaxcredits",
                          "edtmedaidcredit", "edtnetpaye", "edtaids", "edtexpregpaye"}) {
        QLineEdit* e = E(QString::fromLatin1(n));
        // Keeps the height at which the box stands, because showworking may have moved its row.
        e->setGeometry(left, e->y(), width, e->height());
    }
    L(QStringLiteral("lbltotusd"))->setGeometry(left, 0, width, 18);
    for (const char* n : {"lblnexpregpaye", "lbltaxcredits", "lblmedaidcredit", "lblnetpaye", "lblaids", "lblexpregpaye"}) {
        QLabel* l = L(QString::fromLatin1(n));
        // With two currencies the tax captions stand at 230, right beside the amounts: 230 + 138
        // ends at 368 and the boxes begin at 370. With one they return to the left edge.
        l->move(one ? 0 : 230, l->y());
    }
    for (const char* n : {"lblfinalpay", "lblbonus"}) {
        QLabel* l = L(QString::fromLatin1(n));
        l->move(one ? 210 : 0, l->y());
    }
    for (const char* n : {"edtytdpaye", "edtpayeleft", "edtzimpaye", "edtzpayeleft", "edtzytdpaye"}) {
        QLineEdit* e = E(QString::fromLatin1(n));
        e->resize(width, e->height());
    }
    QLineEdit* pd = E(QStringLiteral("edtpdaysleft"));
    // The number of days is set 20 to the right, apart from the amounts. It must come after the
    // loop, which has placed this box with the others.
    pd->move(left + 20, pd->y());
}

void PayeCalcScreen::showcolumns()
{
    // Hides what the rules govern and then switches it on again in numbered steps. A later step
    // may override an earlier one, so their order is part of the rules and a new condition has to
    // be put at the right place.
    const Context& c = ctx();
    const PayeWorking& w = w_;
    const bool U = is(recordcurr_, "U");
    const bool fdsY = is(fds_, "Y");
    const bool f6N = is(yesno(c.c2f6), "N");
    const bool uscol = payescreen::usColumnRule(steer_, w);
    const bool usres = payescreen::usResultRule(steer_, w);
    // 1. everything that the rules switch on starts hidden
    const QStringList usdboxes = {QStringLiteral("edtnstsal"), QStringLiteral("edtnstgr"), QStringLiteral("edtureggross"),
                                  QStringLiteral("edtuextragross"), QStringLiteral("edtytdnincome"), QStringLiteral("edtexpnincome"),
                                  QStringLiteral("edtupencred"), QStringLiteral("edtcutaxfree"), QStringLiteral("edtnexplesscred")};
    const QStringList zinusd = {QStringLiteral("edtsalary"), QStringLiteral("edtregallow"), QStringLiteral("edtzreggross"),
                                QStringLiteral("edtzextragross"), QStringLiteral("edtytdzincome"), QStringLiteral("edtexpzincome"),
                                QStringLiteral("edtzpencred"), QStringLiteral("edtcztaxfree"), QStringLiteral("edtzexplesscred")};
    // Starting from hidden means that a step has to name just what it shows, and nothing remains
    // from an employee with another kind of record.
    setShown(usdboxes + zinusd, false);
    setShown({QStringLiteral("edtrsal"), QStringLiteral("edtrallow"), QStringLiteral("edtytdgross"), QStringLiteral("lblytdincome"),
              QStringLiteral("lblusdamts"), QStringLiteral("lblzwlpaid"), QStringLiteral("lblusdequiv"), QStringLiteral("lblusd1"),
              QStringLiteral("lblrtgs1"), QStringLiteral("lblusd2"), QStringLiteral("lblrtgs2")},
             false);
    btnshowytd->hide();
    setShown({QStringLiteral("lblregpaye"), QStringLiteral("edtnexpregpaye"), QStringLiteral("edtzimpaye"), QStringLiteral("lblytdpaye"),
              QStringLiteral("edtytdpaye"), QStringLiteral("edtzytdpaye"), QStringLiteral("lblpayeleft"), QStringLiteral("edtpayeleft"),
              QStringLiteral("edtzpayeleft"), QStringLiteral("lblrtgsleft"), QStringLiteral("edtzexpregpaye"), QStringLiteral("lblpdleft"),
              QStringLiteral("edtpdleft"), QStringLiteral("edtzpdleft"), QStringLiteral("lblendregpaye"), QStringLiteral("edtregpaye"),
              QStringLiteral("edtzregpaye"), QStringLiteral("lblnpayetopay"), QStringLiteral("edtnstpaye"), QStringLiteral("edtpaye"),
              QStringLiteral("lblnstgross"), QStringLiteral("edtnstgross"), QStringLiteral("edtgross"), QStringLiteral("lblnstnet"),
              QStringLiteral("edtnstnet"), QStringLiteral("edtnet")},
             false);
    // 2.
    placecolumns();
    if (U) {
        E(QStringLiteral("edtrsal"))->show();
        E(QStringLiteral("edtrallow"))->setVisible(w.d("p2rtgsallow") != 0);
    }
    // 3.
    setShown({QStringLiteral("lbltaxcredits"), QStringLiteral("edttaxcredits")}, w.d("p2taxcredits") > 0);
    // 4.
    if (fdsY) {
        // FDS workings compare with the year so far, so the year-to-date rows and the button for
        // the YTD allowances belong to them alone. In single mode the button stays away.
        setShown({QStringLiteral("edtytdgross"), QStringLiteral("lblytdincome"), QStringLiteral("lblpayeleft"), QStringLiteral("lblytdpaye")}, true);
        btnshowytd->setVisible(!single_);
    }
    // 5.
    if (f6N) setShown({QStringLiteral("edtzregpaye"), QStringLiteral("edtzimpaye"), QStringLiteral("lblendregpaye"), QStringLiteral("lblregpaye")}, true);
    // 6.
    if (U) {
        setShown({QStringLiteral("lblrtgsleft"), QStringLiteral("edtsalary"), QStringLiteral("edtregallow"), QStringLiteral("lblusdamts"),
                  QStringLiteral("lblzwlpaid"), QStringLiteral("lblusdequiv")},
                 true);
        // The split of salary, regular income and extra by currency is added when the record has
        // something to show in US$.
        if (uscol)
            setShown({QStringLiteral("edtnstsal"), QStringLiteral("edtureggross"), QStringLiteral("edtzreggross"),
                      QStringLiteral("edtuextragross"), QStringLiteral("edtzextragross")},
                     true);
    }
    // 7.
    if (f6N) L(QStringLiteral("lblnpayetopay"))->show();
    // 8.
    if (usres) {
        // US$ net, gross and days left appear when there is a US$ result. PAYE and regular PAYE
        // follow in a normal run but not in a separate bonus run.
        setShown({QStringLiteral("edtnstnet"), QStringLiteral("edtnstgross"), QStringLiteral("edtpdleft")}, true);
        if (f6N) setShown({QStringLiteral("edtnstpaye"), QStringLiteral("edtregpaye")}, true);
    }
    // 9.
    setShown({QStringLiteral("lblrtgs1"), QStringLiteral("lblrtgs2"), QStringLiteral("edtzpdleft"), QStringLiteral("edtgross"),
              QStringLiteral("edtnet"), QStringLiteral("lblnexpregpaye"), QStringLiteral("lblpdleft"), QStringLiteral("lblnstgross"),
              QStringLiteral("lblnstnet")},
             true);
    // One-currency figures stand in the right-hand column even when they are in US$, so the
    // heading there changes with the record.
    const QString zhead = is(recordcurr_, "A") ? QStringLiteral("US$") : QStringLiteral("ZWG");
    L(QStringLiteral("lblrtgs1"))->setText(zhead);
    L(QStringLiteral("lblrtgs2"))->setText(zhead);
    setShown({QStringLiteral("lblusd1"), QStringLiteral("lblusd2")}, U);
    // Hidden once more, because the two branches that follow each decide about these boxes for
    // their own kind of record.
    setShown({QStringLiteral("edtpaye"), QStringLiteral("lbltaxfree"), QStringLiteral("edtcutaxfree"), QStringLiteral("edtcztaxfree"),
              QStringLiteral("edttaxfree"), QStringLiteral("lblpayesplit")},
             false);
    // 10.
    if (!U) {
        E(QStringLiteral("edtpaye"))->setVisible(f6N);
        setShown({QStringLiteral("lblnpayetopay"), QStringLiteral("edtzimpaye")}, true);
        if (fdsY) setShown({QStringLiteral("edtzpayeleft"), QStringLiteral("edtzytdpaye")}, true);
        // The tax-free row needs a bonus amount: from the year or the current run here, from
        // either currency in the other branch.
        const bool tf = w.d("p2ytaxfreeb") != 0 || w.d("p2ctaxfreeb") != 0;
        L(QStringLiteral("lbltaxfree"))->setText(QStringLiteral("Tax Free Bonus"));
        setShown({QStringLiteral("lbltaxfree"), QStringLiteral("edttaxfree")}, tf);
    } else {
        // 11.
        setShown({QStringLiteral("edtexpnincome"), QStringLiteral("edtexpzincome"), QStringLiteral("lblpayesplit")}, true);
        const bool tf = w.d("p2utaxfree") > 0 || w.d("p2ztaxfree") > 0;
        L(QStringLiteral("lbltaxfree"))->setText(QStringLiteral("Tax Free Bonus"));
        setShown({QStringLiteral("lbltaxfree"), QStringLiteral("edtcutaxfree"), QStringLiteral("edtcztaxfree"), QStringLiteral("edttaxfree")}, tf);
        // The credits by currency, and the taxable income that is left after them, are shown
        // together. Without credits the taxable split would just repeat the expected income.
        const bool pen = w.d("p2upencred") > 0 || w.d("p2zpencred") > 0;
        setShown({QStringLiteral("edtupencred"), QStringLiteral("edtzpencred"), QStringLiteral("edtnexplesscred"),
                  QStringLiteral("edtzexplesscred")},
                 pen);
        setShown({QStringLiteral("edtnexpregpaye"), QStringLiteral("edtzimpaye")}, true);
        if (fdsY)
            setShown({QStringLiteral("edtytdnincome"), QStringLiteral("edtytdzincome"), QStringLiteral("edtpayeleft"),
                      QStringLiteral("edtzpayeleft"), QStringLiteral("edtytdpaye"), QStringLiteral("edtzytdpaye")},
                     true);
        setShown({QStringLiteral("lblrtgsleft"), QStringLiteral("edtzexpregpaye")}, true);
        E(QStringLiteral("edtpaye"))->setVisible(f6N);
    }
    // 12.
    L(QStringLiteral("lbltotusd"))->setText(U ? QStringLiteral("Total US$") : is(recordcurr_, "A") ? QStringLiteral("US$ Paid") : QStringLiteral("ZWG Paid"));
    // Year-to-date rows only for FDS flag "Y".
    if (!fdsY)
        setShown({QStringLiteral("lblytdincome"), QStringLiteral("edtytdgross"), QStringLiteral("edtytdnincome"), QStringLiteral("edtytdzincome"),
                  QStringLiteral("lblytdpaye"), QStringLiteral("lblpayeleft")},
                 false);
}

void PayeCalcScreen::showdeductions()
{
    const PayeWorking& w = w_;
    const Context& c = ctx();
    const bool fdsY = is(fds_, "Y");
    // n is the number in the heading labels lbldcol1a to lbldcol4b. boxes and fields run side by
    // side in the order Current, Extra, YTD, Forecast, and an empty name leaves that row out.
    struct Col {
        int n;
        QStringList boxes;
        QStringList fields;
    };
    const Col cols[] = {
        {1, {QStringLiteral("edtnec"), QStringLiteral("edtextranec"), QStringLiteral("edtytdnec"), QStringLiteral("edtexpnec")},
         {QStringLiteral("p2nec"), QStringLiteral("p2extranec"), QStringLiteral("p2ytdnec"), QStringLiteral("p2expnec")}},
        {2, {QStringLiteral("edtpension"), QStringLiteral("edtextrapension"), QStringLiteral("edtytdpension"), QStringLiteral("edtexppension")},
         {QStringLiteral("p2pension"), QStringLiteral("p2extrapension"), QStringLiteral("p2ytdpension"), QStringLiteral("p2exppension")}},
        {3, {QStringLiteral("edtmedaid"), QStringLiteral("edtextramedaid"), QStringLiteral("edtytdmedaid"), QStringLiteral("edtexpmedaid")},
         {QStringLiteral("p2medaid"), QStringLiteral("p2extramedaid"), QStringLiteral("p2ytdmedaid"), QStringLiteral("p2expmedaid")}},
        {4, {QStringLiteral("edtcmedexp"), QString(), QStringLiteral("edtymedexp"), QStringLiteral("edtmedexp")},
         {QStringLiteral("p2cmedexp"), QString(), QStringLiteral("p2ymedexp"), QStringLiteral("p2medexp")}},
    };
    auto v = [&](const QString& f) { return f.isEmpty() ? 0.0 : w.value(f).toDouble(); };
    const bool necOn = w.d("p2nec") != 0 || w.d("p2extranec") != 0 || w.d("p2expnec") != 0;
    const bool penOn = w.d("p2pension") != 0 || w.d("p2extrapension") != 0 || w.d("p2ytdpension") != 0 || w.d("p2exppension") != 0;
    const bool medOn = w.d("p2medaid") != 0 || w.d("p2extramedaid") != 0 || w.d("p2ytdmedaid") != 0 || w.d("p2expmedaid") != 0
                       || w.d("p2medaidded") != 0;
    const bool expOn = w.d("p2cmedexp") != 0 || w.d("p2ymedexp") != 0 || w.d("p2ucmedexp") != 0 || w.d("p2zcmedexp") != 0
                       || w.d("p2medexp") != 0 || w.d("p2cmedexpt") != 0;
    const bool on[] = {necOn, penOn, medOn, expOn};
    // on[k] belongs to cols[k], so the flags and the columns must stay in one order. A column
    // appears as a whole when one of its amounts isn't zero, with exceptions for the third row.
    for (int k = 0; k < 4; ++k) {
        const Col& col = cols[k];
        for (int r = 0; r < 4; ++r) {
            if (col.boxes[r].isEmpty()) continue;
            setNum(col.boxes[r], v(col.fields[r]));
            bool show = on[k];
            // Row 2 is the year to date, which is shown for FDS workings alone. For medical
            // expenses it must in addition have an amount.
            if (r == 2) show = show && fdsY;
            if (k == 3 && r == 2) show = show && w.d("p2ymedexp") != 0;
            E(col.boxes[r])->setVisible(show);
        }
        setShown({QStringLiteral("lbldcol") + QString::number(col.n) + QStringLiteral("a"),
                  QStringLiteral("lbldcol") + QString::number(col.n) + QStringLiteral("b")},
                 on[k]);
    }
    const bool rows = w.d("p2exppension") != 0 || w.d("p2expnec") != 0 || w.d("p2expmedaid") != 0 || w.d("p2medexp") != 0;
    setShown({QStringLiteral("lblcurrent"), QStringLiteral("lblextra"), QStringLiteral("lblytd"), QStringLiteral("lblforecast")}, rows);
    // A current NEC or medical expense amount may stand without a forecast; its row still needs a
    // caption. The YTD caption is taken away again below where there is no such row.
    if (necOn || expOn) L(QStringLiteral("lblcurrent"))->show();
    setShown({QStringLiteral("lbldeductable")}, penOn || necOn);
    if (!fdsY) L(QStringLiteral("lblytd"))->hide();
    // Half of the current medical expenses is a line of the PAYE breakdown. It is left out in a
    // final run and otherwise shown for the currency that has an amount.
    const bool halfmed = expOn && is(c.c3finalfds, "N") && (w.d("p2ucmedexp") != 0 || w.d("p2zcmedexp") != 0);
    L(QStringLiteral("lblcmedexp"))->setVisible(halfmed);
    E(QStringLiteral("edtucmedexp"))->setVisible(halfmed && w.d("p2ucmedexp") != 0);
    E(QStringLiteral("edtzcmedexp"))->setVisible(halfmed && w.d("p2zcmedexp") != 0);
}

// ---------------------------------------------------------------------------------------------
// The printed working of the plain screen

PayePrintedWorking PayeCalcScreen::printedHeading(bool uscol)
{
    const Context& c = ctx();
    PayePrintedWorking p;
    p.employee = QStringLiteral("Employee      ") + c.m1ppt.trimmed() + QStringLiteral(" / ") + lastshown_.trimmed();
    p.fullname = dm().ibquorin.scalar(QStringLiteral("select m1fullname from qvmaster where m1comp = ? and m1number = ?"), {c.c2comp, lastshown_})
                     .toString()
                     .trimmed();
    if (p.fullname.isEmpty()) p.fullname = edtname->text();
    p.printperiod = QString::number(calcperiod_);
    // In mode N nothing is converted, so no rate is printed.
    if (!is(c.periodmode, "N")) p.rate = QStringLiteral("US$ rate ") + formatFloat(c.c3crossrate, QStringLiteral("###,##0.00##"));
    p.age = QStringLiteral("Age ") + E(QStringLiteral("edtage"))->text();
    p.daysleft = payescreen::daysLeftCaption({c.c3finalfds, c.c3zfinalfds, c.c3sem, c.periodmode, c.twosem, c.c2pdaysleft});
    // The last three columns have headings only if the US$ column rule holds. The same answer is
    // passed in by printedrows, which uses it for the salary cells too.
    p.leftheadings = {QStringLiteral("US$ Amounts"), uscol ? QStringLiteral("ZWG Paid") : QString(),
                      uscol ? QStringLiteral("US$ Equivalent") : QString(), uscol ? QStringLiteral("Total US$") : QString()};
    return p;
}

void PayeCalcScreen::printedDeductions(PayePrintedWorking& p)
{
    // Copies the text of a visible box and gives nothing for a hidden one, so the paper follows
    // the screen. The employee must therefore still be on show when this runs.
    auto text = [this](const QString& n) { return shown(n) ? E(n)->text() : QString(); };
    p.deductionheadings = {QStringLiteral("Pension & NSSA"), QStringLiteral("NEC"), QStringLiteral("Medical Aid"), QStringLiteral("Medical Expenses")};
    const char* drows[] = {"Current", "Extra", "YTD", "Forecast"};
    const char* pen[] = {"edtpension", "edtextrapension", "edtytdpension", "edtexppension"};
    const char* nec[] = {"edtnec", "edtextranec", "edtytdnec", "edtexpnec"};
    const char* med[] = {"edtmedaid", "edtextramedaid", "edtytdmedaid", "edtexpmedaid"};
    // No Extra amount exists for medical expenses; t turns the null into an empty cell so that the
    // four columns stay aligned.
    const char* exp[] = {"edtcmedexp", nullptr, "edtymedexp", "edtmedexp"};
    for (int r = 0; r < 4; ++r) {
        auto t = [&](const char* n) { return n ? text(QString::fromLatin1(n)) : QString(); };
        p.deductions.push_back({QString::fromLatin1(drows[r]), {t(pen[r]), t(nec[r]), t(med[r]), t(exp[r])}});
    }
}

void PayeCalcScreen::printedrows(PayeWorkingForm& form)
{
    const Context& c = ctx();
    const PayeWorking& w = w_;
    const bool U = is(recordcurr_, "U");
    const bool uscol = payescreen::usColumnRule(steer_, w);
    // The rows draw on two sources: text copies a box as displayed, fig formats the field of the
    // record with the money mask. Both give nothing when the box is hidden, so showworking must
    // have set the visibility for this same employee beforehand.
    auto text = [this](const QString& n) { return shown(n) ? E(n)->text() : QString(); };
    auto fig = [&](const char* f, const QString& box) { return shown(box) ? formatFloat(w.d(f), kMoneyMask) : QString(); };
    PayePrintedWorking p = printedHeading(uscol);
    auto row = [&](const QString& caption, const QString& lbl, QStringList cells) {
        bool any = false;
        for (const QString& s : cells) any = any || !s.isEmpty();
        // A line without amounts is dropped if its caption is hidden on the screen as well. With a
        // visible caption it is printed with empty cells.
        if (!any && !shown(lbl)) return;
        p.left.push_back({caption, cells});
    };
    row(QStringLiteral("Salary"), QStringLiteral("lblsalary"),
        {fig("p2nstsal", QStringLiteral("edtnstsal")), uscol ? fig("p2rtgssal", QStringLiteral("edtrsal")) : QString(),
         uscol ? text(QStringLiteral("edtsalary")) : QString(), text(QStringLiteral("edttotsalary"))});
    row(QStringLiteral("Regular Allowances"), QStringLiteral("lblregallow"),
        {fig("p2nstallow", QStringLiteral("edtnstgr")), fig("p2rtgsallow", QStringLiteral("edtrallow")), text(QStringLiteral("edtregallow")),
         text(QStringLiteral("edttotregallow"))});
    const bool irregfirst = payescreen::irregularFirstRule(steer_, w);
    // Kept as a function because the line is printed at one of two places, before the regular
    // income or after the days left, as the rule decides.
    auto irregrow = [&] {
        QStringList cells;
        // While pay days are left the line shows short time, otherwise the irregular income by
        // currency, in line with what the box on the screen means at that stage.
        if (c.c2pdaysleft > 1) {
            const bool st = U && mstime_ != 0;
            cells = {st && w.d("p2ushort") != 0 ? formatFloat(w.d("p2ushort"), kMoneyMask) : QString(), QString(),
                     st && w.d("p2zshort") != 0 ? formatFloat(w.d("p2zshort"), kMoneyMask) : QString(),
                     shown(QStringLiteral("edtirreg")) ? formatFloat(w.d("p2shorttime"), kMoneyMask) : QString()};
        } else {
            cells = {U ? formatFloat(w.d("p2nstirreg"), kMoneyMask) : QString(), U ? formatFloat(w.d("p2rtgsirreg"), kMoneyMask) : QString(),
                     QString(), shown(QStringLiteral("edtirreg")) ? formatFloat(w.d("p2irreg"), kMoneyMask) : QString()};
        }
        bool any = false;
        for (const QString& s : cells) any = any || !s.isEmpty();
        // Printed in first place the line has a caption and stands even if empty; further down it
        // appears without a caption and only with an amount.
        if (any || irregfirst) p.left.push_back({irregfirst ? QStringLiteral("Net Irregular/Shorttime") : QString(), cells});
    };
    if (irregfirst) irregrow();
    row(QStringLiteral("Regular Income"), QStringLiteral("lblreggross"),
        {text(QStringLiteral("edtureggross")), QString(), text(QStringLiteral("edtzreggross")), fig("p2reggross", QStringLiteral("edtreggross"))});
    row(QStringLiteral("Pay Days Left"), QStringLiteral("lblpdaysleft"),
        {QString(), QString(), QString(), formatFloat(w.d("p2pdaysleft"), kWholeMask)});
    if (!irregfirst) irregrow();
    row(QStringLiteral("Expected Extra"), QStringLiteral("lblextragross"),
        {text(QStringLiteral("edtuextragross")), QString(), text(QStringLiteral("edtzextragross")), text(QStringLiteral("edtextragross"))});
    if (shown(QStringLiteral("lblytdincome")))
        row(QStringLiteral("Year to Date Income"), QStringLiteral("lblytdincome"),
            {fig("p2ytdnincome", QStringLiteral("edtytdnincome")), QString(), fig("p2ytdzincome", QStringLiteral("edtytdzincome")),
             text(QStringLiteral("edtytdgross"))});
    row(QStringLiteral("Exp Actual Income"), QStringLiteral("lblexpgross"),
        {fig("p2totusd", QStringLiteral("edtexpnincome")), QString(), fig("p2totrtgs", QStringLiteral("edtexpzincome")),
         fig("p2expgross", QStringLiteral("edtexpgross"))});
    row(QStringLiteral("Pension + NEC Credits"), QStringLiteral("lblpencred"),
        {fig("p2upencred", QStringLiteral("edtupencred")), QString(), fig("p2zpencred", QStringLiteral("edtzpencred")),
         text(QStringLiteral("edtotpencred"))});
    if (shown(QStringLiteral("lbltaxfree")))
        row(QStringLiteral("Tax Free Bonus"), QStringLiteral("lbltaxfree"),
            {fig("p2utaxfree", QStringLiteral("edtcutaxfree")), QString(), fig("p2ztaxfree", QStringLiteral("edtcztaxfree")),
             text(QStringLiteral("edttaxfree"))});
    row(QStringLiteral("Exp Income - Credits"), QStringLiteral("lbltaxable"),
        {text(QStringLiteral("edtnexplesscred")), QString(), text(QStringLiteral("edtzexplesscred")), fig("p2taxable", QStringLiteral("edttaxable"))});
    // The tax lines have one amount, which goes into the last of the four columns under the total.
    auto one = [&](const QString& caption, const QString& value) { p.left.push_back({caption, {QString(), QString(), QString(), value}}); };
    one(QStringLiteral("Exp Regular PAYE"), formatFloat(w.d("p2payebefore"), kMoneyMask));
    if (shown(QStringLiteral("edttaxcredits"))) one(QStringLiteral("Tax Credits"), formatFloat(w.d("p2taxcredits"), kWholeMask));
    if (shown(QStringLiteral("edtmedaidcredit"))) one(QStringLiteral("MedAid Credit (50%)"), formatFloat(w.d("p2medaidcredit"), kMoneyMask));
    one(QStringLiteral("PAYE - Tax Credits"), formatFloat(w.d("p2netpaye"), kMoneyMask));
    one(QStringLiteral("AIDS Levy"), formatFloat(w.d("p2naids"), kMoneyMask));
    one(QStringLiteral("Regular PAYE"), formatFloat(w.d("p2expregpaye"), kMoneyMask));
    p.captionlines = {shown(QStringLiteral("lblpayesplit")) ? L(QStringLiteral("lblpayesplit"))->text() : QString(),
                      L(QStringLiteral("lbluperiods"))->text(), L(QStringLiteral("lblcurrency"))->text()};

    // PAYE breakdown
    p.breakdownheadings = U ? QStringList{QStringLiteral("US$"), QStringLiteral("ZWG")}
                            : is(recordcurr_, "A") ? QStringList{QStringLiteral("US$"), QString()} : QStringList{};
    // A pair of currencies is left out when both sides are hidden or have no box. A null field
    // name stands for a currency without that line.
    auto b2 = [&](const QString& caption, const char* uf, const QString& ubox, const char* zf, const QString& zbox) {
        const QString u = uf ? fig(uf, ubox) : QString();
        const QString z = zf ? fig(zf, zbox) : QString();
        if (!u.isEmpty() || !z.isEmpty()) p.breakdown.push_back({caption, {u, z}});
    };
    if (U) {
        b2(QStringLiteral("Expected PAYE"), "p2nexpregpaye", QStringLiteral("edtnexpregpaye"), "p2zimpaye", QStringLiteral("edtzimpaye"));
        b2(QStringLiteral("Medical Expense Credit"), "p2umedcred", QStringLiteral("edtumedcred"), "p2zmedcred", QStringLiteral("edtzmedcred"));
        b2(QStringLiteral("PAYE Paid this year"), "p2nytdpaye", QStringLiteral("edtytdpaye"), "p2zytdpaye", QStringLiteral("edtzytdpaye"));
        b2(QStringLiteral("PAYE left to pay"), "p2npayeleft", QStringLiteral("edtpayeleft"), "p2zpayeleft", QStringLiteral("edtzpayeleft"));
        b2(QStringLiteral("ZWG Left"), nullptr, QString(), "p2zexpregpaye", QStringLiteral("edtzexpregpaye"));
        // Pushed directly and not through b2: the days come from the boxes and should be printed
        // whatever their visibility.
        p.breakdown.push_back({QStringLiteral("Pay Days Left"), {E(QStringLiteral("edtpdleft"))->text(), E(QStringLiteral("edtzpdleft"))->text()}});
        b2(QStringLiteral("Current Net PAYE"), "p2nregpaye", QStringLiteral("edtregpaye"), "p2zregpaye", QStringLiteral("edtzregpaye"));
        b2(QStringLiteral("50% Curr Med Exp"), "p2ucmedexp", QStringLiteral("edtucmedexp"), "p2zcmedexp", QStringLiteral("edtzcmedexp"));
        b2(QStringLiteral("Irregular PAYE"), "p2niregpaye", QStringLiteral("edtiregpaye"), "p2ziregpaye", QStringLiteral("edtziregpaye"));
        b2(QStringLiteral("Minus -ve ZWG PAYE"), "p2nstaddback", QStringLiteral("edtnstaddback"), "p2zwladdback", QStringLiteral("edtzwladdback"));
        b2(QStringLiteral("Current PAYE to pay"), "p2nstpaye", QStringLiteral("edtnstpaye"), "p2zpaye", QStringLiteral("edtpaye"));
        if (shown(QStringLiteral("lbllast")))
            p.breakdown.push_back({QStringLiteral("PAYE Last Pay Day"), {text(QStringLiteral("edtulast")), text(QStringLiteral("edtzlast"))}});
        b2(QStringLiteral("Irregular Income"), "p2nstirreg", QStringLiteral("edtnstirreg"), "p2rtgsirreg", QStringLiteral("edtrtgsirreg"));
        p.breakdown.push_back({QStringLiteral("Gross Income"), {text(QStringLiteral("edtnstgross")), text(QStringLiteral("edtgross"))}});
        p.breakdown.push_back({QStringLiteral("Net Pay"), {text(QStringLiteral("edtnstnet")), text(QStringLiteral("edtnet"))}});
    } else {
        // With one currency the amount goes into the first column, although the screen has it in
        // the right-hand one. The headings were chosen to match: US$ for an A record and none for
        // ZWG.
        auto b1 = [&](const QString& caption, double v) { p.breakdown.push_back({caption, {formatFloat(v, kMoneyMask), QString()}}); };
        b1(QStringLiteral("Expected PAYE"), w.d("p2expregpaye"));
        b1(QStringLiteral("PAYE Paid this year"), w.d("p2ytdpaye"));
        b1(QStringLiteral("PAYE left to pay"), w.d("p2payeleft"));
        p.breakdown.push_back({QStringLiteral("Pay Days Left"), {formatFloat(w.d("p2pdaysleft"), kWholeMask), QString()}});
        b1(QStringLiteral("Current Net PAYE"), w.d("p2regpaye"));
        if (w.d("p2iregpaye") != 0) b1(QStringLiteral("Irregular PAYE"), w.d("p2iregpaye"));
        b1(QStringLiteral("Current PAYE to pay"), w.d("p2paye"));
        if (shown(QStringLiteral("lbllast"))) p.breakdown.push_back({QStringLiteral("PAYE Last Pay Day"), {text(QStringLiteral("edtzlast")), QString()}});
        if (w.d("p2iregallow") != 0 || w.d("p2zigfromsem1") != 0) b1(QStringLiteral("Irregular Income"), w.d("p2iregallow"));
        p.breakdown.push_back({QStringLiteral("Gross Income"), {text(QStringLiteral("edtgross")), QString()}});
        p.breakdown.push_back({QStringLiteral("Net Pay"), {text(QStringLiteral("edtnet")), QString()}});
    }
    // Rounding comes from the totals that convertperiods left for this employee and carries its
    // currency in the text. The line is absent if both amounts are zero.
    if (totals_.uroundall != 0 || totals_.zroundall != 0)
        p.breakdown.push_back({QStringLiteral("Rounding Allowance"),
                               {totals_.uroundall != 0 ? QStringLiteral("US$ ") + formatFloat(totals_.uroundall, kGridMask) : QString(),
                                totals_.zroundall != 0 ? QStringLiteral("ZWG ") + formatFloat(totals_.zroundall, kGridMask) : QString()}});

    // Standard deductions, bonus lines, tax table
    printedDeductions(p);
    // The visibility of the box stands for the test that showbonus has made, so the condition
    // isn't repeated here. The year-to-date line below does the same.
    if (shown(QStringLiteral("edtbonus")))
        p.bonus.push_back({QStringLiteral("Current Xmas Bonus"),
                           {QStringLiteral("Curr Amt Pd ") + formatFloat(w.d("p2bonus"), kMoneyMask),
                            QStringLiteral("Curr Tax Free ") + formatFloat(w.d("p2ctaxfreeb"), kMoneyMask),
                            QStringLiteral("Curr Taxable ") + formatFloat(w.d("p2ctbonus"), kMoneyMask)}});
    if (shown(QStringLiteral("edtytdbonus")))
        p.bonus.push_back({QStringLiteral("YTD Xmas Bonus"),
                           {QStringLiteral("YTD Amt Pd ") + formatFloat(w.d("p2ytdbonus"), kMoneyMask),
                            QStringLiteral("YTD Tax Free ") + formatFloat(w.d("p2ytaxfreeb"), kMoneyMask),
                            QStringLiteral("YTD Taxable ") + formatFloat(w.d("p2ytbonus"), kMoneyMask)}});
    // Six bands are printed. Limits and rates are taken from the table on the screen, the amounts
    // from the record with cents, as the screen may show them in whole numbers.
    for (int b = 1; b <= 6; ++b) {
        const QString n = QString::number(b);
        p.taxtable.push_back({QString(),
                              {edit(QStringLiteral("edtfrom") + n)->text(), edit(QStringLiteral("edtto") + n)->text(),
                               formatFloat(w.value(QStringLiteral("p2ramt") + n).toDouble(), kMoneyMask), edit(QStringLiteral("edtpc") + n)->text(),
                               formatFloat(w.value(QStringLiteral("p2tamt") + n).toDouble(), kMoneyMask),
                               formatFloat(w.value(QStringLiteral("p2cumtax") + n).toDouble(), kMoneyMask)}});
    }
    form.build(p);
}

// ---------------------------------------------------------------------------------------------

Tqvpayeallnewcalc::Tqvpayeallnewcalc(QWidget* parent) : PayeCalcScreen(Kind::Plain, parent) {}

void Tqvpayeallnewcalc::handover(const QString& number, int year, int period)
{
    // Just stores the choice; FormActivate reads it when the screen is shown. Called on a screen
    // already on display, it would have no effect until the next showing.
    single_ = true;
    // Padded here, so FormActivate can pass it on in the form that the SQL and lastshown_ use.
    handoveremp_ = padNumber(number);
    handoveryear_ = year;
    handoverperiod_ = period;
    setWindowState(windowState() | Qt::WindowMaximized);
}

} // namespace qv
