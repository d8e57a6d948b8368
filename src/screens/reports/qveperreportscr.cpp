/*
 * Runs the common reports: the operator picks a report, sets its options, periods and pay points,
 * and then previews it or writes a PDF, Excel or transfer file. The report number and call mode in
 * the shared context decide what is shown, and namesetup redoes the panels when the number
 * changes. Changes of option end in filename, which collects the boxes and renews the output name.
 * filling_ mutes the change handlers while code fills the boxes, and runbusy_ marks a run under
 * way. Leaving goes through done, which puts the pay date back.
 */
#include "screens/reports/qveperreportscr.h"

#include "backup/reportmail.h"
#include "reports/engine/reportheads.h"

#include "codes/allowcodes.h"
#include "codes/councils.h"
#include "codes/dedncodes.h"
#include "codes/medicalaid.h"
#include "codes/ytdcodetotals.h"
#include "common/codereads.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/excel.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/payrun.h"
#include "employees/paymaster.h"
#include "payments/transferreport.h"
#include "payroll/records/zimrafigures.h"
#include "platform/dialogs.h"
#include "reports/common/commonoptions.h"
#include "reports/common/commonqueries.h"
#include "reports/common/coderecords.h"
#include "reports/period/composite.h"
#include "reports/common/payereads.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reporttitles.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenfit.h"
#include "screens/common/screenregistry.h"
#include "screens/common/widgetfields.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QSqlQuery>
#include <QGridLayout>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace qv {

namespace {

// The option boxes of the screen, with the label beside each.
const char* const kOptionBoxes[] = {"cmball",     "cmbsalary",   "cmbnostra", "cmbusd",       "cmbnec",  "cmbpmethod",
                                    "cmbnewpage", "cmbpptorder", "cmbwhat",   "cmbendofyear", "cmbrange", "cmbppt",
                                    "cmbfdsfilter", "cmbnotification", "cmbbank", "cmballperiods", "cmbaids"};

bool oneOf(int n, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), n) != list.end(); }

// A code list (the code and its description), hidden until the operator picks a code.
QTableWidget* codeGrid(QWidget* parent, const char* name, const QString& heading)
{
    QTableWidget* g = makeGrid(parent, name, {heading, QStringLiteral("Description")}, {.rowHeads = true});
    g->hide();
    return g;
}

// A cell without an item reads as empty text, which the callers that need a number turn into 0.
QString cellText(const QTableWidget* g, int row, int column)
{
    const QTableWidgetItem* item = g->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

// Builds the widgets, wires them, and then loads the context and fills the screen. Because the
// wiring comes before the filling, text that code puts into a wired box must be set with filling_
// raised, or the handlers run as if the operator had changed it.
Tqveperreport::Tqveperreport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qveperreport"));
    setWindowTitle(QStringLiteral("Common Reports"));
    // The fields stand on a page that scrolls; the action buttons stay in view below it.
    auto* page = new QWidget(this);
    auto* top = new QVBoxLayout(page);

    auto* head = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtcompanyname->setStyleSheet(QStringLiteral("background-color: #87CEEB"));
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    head->addWidget(edtcompany, 0, 0);
    head->addWidget(edtcompanyname, 0, 1, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Tax Year"), this), 1, 0);
    head->addWidget(edttaxyear, 2, 0);
    head->addWidget(new QLabel(QStringLiteral("Pay Period"), this), 1, 1);
    head->addWidget(edtperiod, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("Pay Date"), this), 1, 2);
    head->addWidget(edtpaydate, 2, 2);
    top->addLayout(head);

    auto* rep = new QGridLayout;
    edtrepno = makeEdit(this, "edtrepno", true);
    edtrepname = makeEdit(this, "edtrepname", true);
    cmbreport = makeCombo(this, "cmbreport", {});
    lblpast = makeLabel(this, "lblpast", QString());
    rep->addWidget(lblpast, 0, 0, 1, 3);
    rep->addWidget(edtrepno, 1, 0);
    rep->addWidget(edtrepname, 1, 1);
    rep->addWidget(cmbreport, 1, 2);
    top->addLayout(rep);

    auto* ranges = new QGridLayout;
    edtscryear = makeEdit(this, "edtscryear", true);
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edtfromppt = makeEdit(this, "edtfromppt", true);
    edttoppt = makeEdit(this, "edttoppt", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edttodate = makeEdit(this, "edttodate", true);
    lblyear = makeLabel(this, "lblyear", QStringLiteral("Year to Report "));
    lblfromperiod = makeLabel(this, "lblfromperiod", QStringLiteral("Pay Period From"));
    lbltoperiod = makeLabel(this, "lbltoperiod", QStringLiteral("Pay Period To"));
    ranges->addWidget(lblyear, 0, 0);
    ranges->addWidget(edtscryear, 1, 0);
    ranges->addWidget(lblfromperiod, 0, 1);
    ranges->addWidget(edtfromperiod, 1, 1);
    ranges->addWidget(edtfromdate, 2, 1);
    ranges->addWidget(lbltoperiod, 0, 2);
    ranges->addWidget(edttoperiod, 1, 2);
    ranges->addWidget(edttodate, 2, 2);
    ranges->addWidget(new QLabel(QStringLiteral("From Pay Point"), this), 0, 3);
    ranges->addWidget(edtfromppt, 1, 3);
    ranges->addWidget(new QLabel(QStringLiteral("To Pay Point"), this), 0, 4);
    ranges->addWidget(edttoppt, 1, 4);
    top->addLayout(ranges);

    auto* files = new QGridLayout;
    edtfilename = makeEdit(this, "edtfilename", true);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtpfolder = makeEdit(this, "edtpfolder", true);
    files->addWidget(new QLabel(QStringLiteral("Excel  / PDF File Name"), this), 0, 0);
    files->addWidget(edtfilename, 0, 1);
    files->addWidget(new QLabel(QStringLiteral("Excel Folder"), this), 1, 0);
    files->addWidget(edtfolder, 1, 1);
    files->addWidget(new QLabel(QStringLiteral("PDF Folder"), this), 2, 0);
    files->addWidget(edtpfolder, 2, 1);
    top->addLayout(files);

    auto* options = new QGridLayout;
    int row = 0;
    // A label is named "lbl" plus the box name without its first three letters, so cmbsalary has
    // lblsalary. optionsetup and transferpanel find the labels by these names; a box renamed alone
    // would lose its caption.
    for (const char* name : kOptionBoxes) {
        options->addWidget(makeLabel(this, QStringLiteral("lbl") + QLatin1String(name).mid(3), QString()), row, 0);
        options->addWidget(makeCombo(this, name, {}), row++, 1);
    }
    lblallded = makeLabel(this, "lblallded", QString());
    edtcode = makeEdit(this, "edtcode", false);
    edtdesc = makeEdit(this, "edtdesc", true);
    options->addWidget(lblallded, row, 0);
    options->addWidget(edtcode, row, 1);
    options->addWidget(edtdesc, row++, 2);
    // The transfer files: the pay reference and the chosen paying account.
    lblreference = makeLabel(this, "lblreference", QStringLiteral("Pay Reference"));
    edtreference = makeEdit(this, "edtreference", false);
    edtcobank = makeEdit(this, "edtcobank", true);
    edtcompacnt = makeEdit(this, "edtcompacnt", true);
    options->addWidget(lblreference, row, 0);
    options->addWidget(edtreference, row++, 1);
    // The transfer files' payment date: the pay date their lines carry.
    lblpaydate = makeLabel(this, "lblpaydate", QStringLiteral("Payment Date"));
    dtppaydate = makeDate(this, "dtppaydate", QStringLiteral("dd/MM/yyyy"));
    options->addWidget(lblpaydate, row, 0);
    options->addWidget(dtppaydate, row++, 1);
    options->addWidget(edtcobank, row, 1);
    options->addWidget(edtcompacnt, row, 2);
    top->addLayout(options);
    // The code boxes of reports 11 and 12, two columns of seven.
    auto* codes = new QGridLayout;
    // Codes count from 1 here and in the functions that show them. Code 9 lands in row (9 - 1) % 7
    // = 1 and, as (9 - 1) / 7 * 2 = 2, in columns 2 and 3.
    for (int n = 1; n <= 14; ++n) {
        edtcodes[size_t(n)] = makeEdit(this, QStringLiteral("edtcode%1").arg(n).toLatin1().constData(), true);
        edtdescs[size_t(n)] = makeEdit(this, QStringLiteral("edtdesc%1").arg(n).toLatin1().constData(), true);
        codes->addWidget(edtcodes[size_t(n)], (n - 1) % 7, (n - 1) / 7 * 2);
        codes->addWidget(edtdescs[size_t(n)], (n - 1) % 7, (n - 1) / 7 * 2 + 1);
        edtcodes[size_t(n)]->hide();
        edtdescs[size_t(n)]->hide();
    }
    top->addLayout(codes);
    Memo1 = makeLabel(this, "Memo1",
                      QStringLiteral("The Dual Payment Flag has been \nset to Yes so the total Amount \ndeducted from each Employee \n"
                                     "for Deductions set to Cash \nAdvance will be written away \nto this EcoCash File"));
    Memo1->hide();
    top->addWidget(Memo1);

    // The pick grids of the code panel and the specific box, hidden until a report asks for one.
    auto* grids = new QHBoxLayout;
    dbgnec = codeGrid(this, "dbgnec", QStringLiteral("NEC"));
    dbgmedaid = codeGrid(this, "dbgmedaid", QStringLiteral("Medical Aid"));
    dbgallow = codeGrid(this, "dbgallow", QStringLiteral("Code"));
    dbgdedn = codeGrid(this, "dbgdedn", QStringLiteral("Code"));
    dbgytdallow = codeGrid(this, "dbgytdallow", QStringLiteral("Code"));
    dbgytddedn = codeGrid(this, "dbgytddedn", QStringLiteral("Code"));
    dbgacontrol = codeGrid(this, "dbgacontrol", QStringLiteral("Code"));
    dbgdcontrol = codeGrid(this, "dbgdcontrol", QStringLiteral("Code"));
    dbgbank = codeGrid(this, "dbgbank", QStringLiteral("Bank"));
    dbgbranch = codeGrid(this, "dbgbranch", QStringLiteral("Branch"));
    for (QTableWidget* g : {dbgnec, dbgmedaid, dbgallow, dbgdedn, dbgytdallow, dbgytddedn, dbgacontrol, dbgdcontrol, dbgbank, dbgbranch})
        grids->addWidget(g);
    top->addLayout(grids);

    lblwait = makeLabel(this, "lblwait", QStringLiteral("Please wait whilst we Set up this Program"));
    top->addWidget(lblwait);

    auto* actions = new QHBoxLayout;
    imgpreview = makeImage(this, "imgpreview", QStringLiteral("Preview Report (F5)"));
    imgpdf = makeImage(this, "imgpdf", QStringLiteral("Create a PDF File of this Report (F10)"));
    imgexcel = makeImage(this, "imgexcel", QStringLiteral("Create an Excel CSV File (F8)"));
    imgsms = makeImage(this, "imgsms", QStringLiteral("SMS (F12)"));
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"));
    btnoptions = makeButton(this, "btnoptions", QStringLiteral("Show all Options (F1)"));
    btncorrect = makeButton(this, "btncorrect", QStringLiteral("Correct Controls"));
    btncorrect->hide();
    btncomp = makeButton(this, "btncomp", QStringLiteral("Composite Report"));
    for (QWidget* w : {static_cast<QWidget*>(imgpreview), static_cast<QWidget*>(imgpdf), static_cast<QWidget*>(imgexcel),
                       static_cast<QWidget*>(imgsms), static_cast<QWidget*>(btncorrect), static_cast<QWidget*>(btncomp),
                       static_cast<QWidget*>(btnoptions), static_cast<QWidget*>(imgexit)})
        actions->addWidget(w);
    auto* screen = new QVBoxLayout(this);
    screen->addWidget(scrollingPage(page), 1);
    screen->addLayout(actions);

    connect(imgpreview, &QToolButton::clicked, this, [this] { imgpreviewClick(); });
    connect(imgpdf, &QToolButton::clicked, this, [this] { imgpdfClick(); });
    connect(imgexcel, &QToolButton::clicked, this, [this] { imgexcelClick(); });
    connect(imgsms, &QToolButton::clicked, this, [this] { imgsmsClick(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { btnexitClick(); });
    connect(btnoptions, &QPushButton::clicked, this, [this] { btnoptionsClick(); });
    connect(btncorrect, &QPushButton::clicked, this, [this] { btncorrectClick(); });
    connect(btncomp, &QPushButton::clicked, this, [this] { btncompClick(); });
    // namesetup clears and refills this list, which changes its text. Without the test of filling_
    // that would call cmbreportChange, and so namesetup, from inside itself.
    connect(cmbreport, &QComboBox::currentTextChanged, this, [this] {
        if (!filling_)
            cmbreportChange();
    });
    // Each option can change the name of the output file. Some of these boxes get a further
    // handler below, so one change may renew the name more than once.
    for (const char* name : kOptionBoxes)
        connect(box(QLatin1String(name)), &QComboBox::currentTextChanged, this, [this] {
            if (!filling_)
                filename();
        });
    // The specific, staff and range boxes: a text typed that is not "Yes" or "No" becomes "No", a
    // double-click toggles; then the panel each of them decides.
    const auto wireYesNo = [this](const char* name, std::function<void()> after) {
        QComboBox* b = box(QLatin1String(name));
        b->setEditable(true);
        ComboHandlers h;
        h.change = n02chgno;
        h.dblclick = n04dblyes;
        h.after = [this, after] {
            if (!filling_)
                after();
        };
        // The handlers count as active only while filling_ is down, and the step after them tests
        // it too, so defaults put in by optionsetup do not start the panels one by one.
        h.active = [this] { return !filling_; };
        h.everyText = false;
        wireCombo(b, h);
    };
    wireYesNo("cmbnec", [this] { specificpanel(); });
    wireYesNo("cmball", [this] {
        filename();
        periodboxes();
    });
    wireYesNo("cmbrange", [this] { rangerules(); });
    {
        // The paying company bank: any other text becomes "First Bank"; a double-click steps on.
        QComboBox* b = box(QStringLiteral("cmbbank"));
        b->setEditable(true);
        ComboHandlers h;
        static const QStringList names{QStringLiteral("First Bank"), QStringLiteral("Second Bank"), QStringLiteral("Third Bank"),
                                       QStringLiteral("Fourth Bank"), QStringLiteral("Fifth Bank")};
        h.change = [](TextField& x) {
            if (!names.contains(x.text()))
                x.setText(names.first());
        };
        // "Fifth Bank" has index 4, and (4 + 1) % 5 = 0 brings back the first. A text that is not
        // in the list has index -1 and so also steps to the first.
        h.dblclick = [](TextField& x) { x.setText(names[(names.indexOf(x.text()) + 1) % names.size()]); };
        h.after = [this] {
            if (!filling_)
                cmbbankChange();
        };
        h.active = [this] { return !filling_; };
        h.everyText = false;
        wireCombo(b, h);
    }
    // For report 44 this box decides between allowances and deductions, so the code panel has to
    // be chosen again when it changes.
    connect(box(QStringLiteral("cmbwhat")), &QComboBox::currentTextChanged, this, [this] {
        if (!filling_)
            codepanel();
    });
    connect(dbgnec, &QTableWidget::cellClicked, this, [this](int r, int) { dbgnecCellClick(r); });
    connect(dbgmedaid, &QTableWidget::cellClicked, this, [this](int r, int) { dbgmedaidCellClick(r); });
    connect(dbgbank, &QTableWidget::cellClicked, this, [this](int r, int) { dbgbankCellClick(r); });
    connect(dbgbranch, &QTableWidget::cellClicked, this, [this](int r, int) { dbgbranchCellClick(r); });
    // The six code grids share one handler, which is given the grid itself to tell an allowance
    // from a deduction.
    for (QTableWidget* g : {dbgallow, dbgdedn, dbgytdallow, dbgytddedn, dbgacontrol, dbgdcontrol})
        connect(g, &QTableWidget::cellClicked, this, [this, g](int r, int) { codeGridCellClick(g, r); });
    for (QLineEdit* e : {edtcode, edtdesc, edtfromperiod, edtfromdate, edttoperiod, edttodate, edtfromppt, edttoppt})
        e->installEventFilter(this);

    connect(dtppaydate, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (filling_)
            return;
        // An exception must not leave a handler called by a Qt signal, so it is shown as a message
        // here.
        try {
            dtppaydateChange(d);
        } catch (const std::exception& e) {
            dialogs().error(QString::fromUtf8(e.what()));
        }
    });

    // The payment method chosen: its caption and letter, then the file name.
    connect(box(QStringLiteral("cmbpmethod")), &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (filling_)
            return;
        // The caption is kept in the request because transferpanel puts it back into the box after
        // the list has been rebuilt; the letter goes to the context.
        request().pmethodcaption = text;
        ctx().m1pmethod = paymentMethodLetter(text);
        filename();
    });

    // Creation: the company context, the titles of the scope, the header, the ranges, the name.
    Context& c = ctx();
    a003startup();
    // A transfer file's service and payment method are the menu item's.
    if ((c.reportno == 47 || c.reportno == 55) && !c.banklayout.isEmpty()) {
        request().serviceletter = c.banklayout;
        if (!c.paymethodname.isEmpty())
            request().pmethodcaption = c.paymethodname;
    }
    // The codes live in the shared context, so they are set to 0 to keep a code picked for an
    // earlier report from being carried over.
    c.allowcode = 0;
    c.dedncode = 0;
    if (c.callmode == QLatin1String("C"))
        h45currentnames();
    else
        h35periodnames();
    // The menu item's sub-option ("Y"/"N") is the request's; an item without one leaves the last.
    if (!c.periodrange.isEmpty())
        request().menuoption = c.periodrange;
    if (c.reportno == 154 || c.reportno == 158) {
        // The ZIMRA reports run from the first month to the latest with imported figures.
        request().menuoption = QStringLiteral("P");
        c.fromperiod = 1;
        c.toperiod = n484anyzimra().month;
    } else if (c.callmode != QLatin1String("P")) {
        // Outside mode "P" the report covers the current period alone, so both ends are set to it.
        // In mode "P" the range already in the context stays, apart from the two reports handled
        // above.
        c.fromperiod = c.c2period;
        c.toperiod = c.c2period;
    }
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtperiod->setText(QString::number(c.c2period));
    edtpaydate->setText(c.c2paydate);
    {
        const QDate pay = QDate::fromString(c.c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
        // setDate sends dateChanged, which would take this first value for a date picked by the
        // operator and keep the pay date for restoring. filling_ mutes that and then goes back to
        // what it was. A pay date that cannot be read shows today's date.
        const bool was = filling_;
        filling_ = true;
        dtppaydate->setDate(pay.isValid() ? pay : QDate::currentDate());
        filling_ = was;
    }
    edtscryear->setText(QString::number(c.viewyear));
    edtfromppt->setText(c.fromppt);
    edttoppt->setText(c.toppt);
    // Set before namesetup, because for reports 11 and 12 that call builds the code list and
    // passes the print mode on.
    c.printmode = QStringLiteral("P");
    namesetup();
    // btnoptionsClick flips this flag, so it must be true for the call to hide the boxes.
    optionsshown_ = true;
    btnoptionsClick();   // the screen opens with the option panels hidden
    lblwait->hide();
}

// Finds a box by its object name and gives null when there is none. The names in kOptionBoxes
// exist from the constructor on, so code that uses one of them can rely on the result.
QComboBox* Tqveperreport::box(const QString& name) const { return findChild<QComboBox*>(name); }

// Sets the screen up for the report number in the context. The options must come first, since the
// panels after them read the option boxes; the file name comes after the panels, because it
// depends on the choices they make or drop.
void Tqveperreport::namesetup()
{
    Context& c = ctx();
    filling_ = true;
    const bool past = c.callmode == QLatin1String("P");
    lblpast->setText(past ? QStringLiteral("Reports by Pay Period") : QStringLiteral("Current Pay Period"));
    edtrepno->setText(QString::number(c.reportno));
    edtrepname->setText(reportNameCaption(c.reportno, c.callmode));
    // Every titled report of the scope, as its number, a blank and its title.
    cmbreport->clear();
    // The list of mode "P" goes one number further than the other. Numbers without a title in the
    // current mode are left out, so the list has gaps.
    const int last = past ? 160 : 159;
    QString current;
    for (int r = 1; r <= last; ++r) {
        const QString title = reportLongTitle(r, c.callmode);
        if (title.trimmed().isEmpty())
            continue;
        const QString line = reportListLine(r, title);
        cmbreport->addItem(line);
        if (r == c.reportno)
            current = line;
    }
    cmbreport->setCurrentText(current);
    edtfromperiod->setText(QString::number(c.fromperiod));
    edttoperiod->setText(QString::number(c.toperiod));
    if (c.reportno == 53)
        commonrun().months = listmonths(c.c2comp, edtscryear->text().toInt(), c.yearupdates);
    filling_ = false;
    optionsetup();
    chosennec_.clear();
    chosenmedaid_.clear();
    specificpanel();
    // The code list has to exist before codepanel, which empties the fourteen boxes and fills them
    // from it. No message is given here when the list is empty.
    if (c.reportno == 11 || c.reportno == 12)
        buildtopcodelist(false);
    codepanel();
    periodboxes();
    transferpanel();
    filename();
    // "Sum up Control Totals" corrects and prints nothing: only its own button.
    const bool correcting = c.reportno == 52 && request().menuoption == QLatin1String("N");
    btncorrect->setVisible(correcting);
    imgpreview->setVisible(!correcting);
    imgpdf->setVisible(!correcting);
    btncomp->setVisible(!correcting);
}

// Collects the facts the option rules depend on, then applies one rule to each box: entries,
// default text, caption and whether it is shown. What a report offers is therefore decided in
// optionRules, and this function only carries it over to the widgets.
void Tqveperreport::optionsetup()
{
    Context& c = ctx();
    OptionFacts f;
    f.reportno = c.reportno;
    f.callmode = c.callmode;
    f.p7flag122 = c.p7flag122;
    f.periodmode = c.periodmode;
    f.q1flag87 = c.q1flag87;
    f.q1flag75 = c.q1flag75;
    f.viewyear = c.viewyear;
    // Modes "A" and "N" and an empty mode count as one currency, any other mode as two.
    f.twocurrencies = c.periodmode != QLatin1String("A") && c.periodmode != QLatin1String("N") && !c.periodmode.isEmpty();
    f.serviceletter = request().serviceletter;
    f.notifymethod = c.q1flag45;
    // Every report but the transfer and payment files starts with all payment methods.
    if (c.reportno != 47 && c.reportno != 49 && c.reportno != 55 && c.reportno != 60)
        c.m1pmethod = QStringLiteral("A");
    filling_ = true;
    for (const OptionRule& rule : optionRules(f)) {
        QComboBox* b = box(rule.box);
        if (!b)
            continue;
        b->clear();
        // A rule without entries stands for a plain Yes/No box.
        b->addItems(rule.items.isEmpty() ? QStringList{QStringLiteral("Yes"), QStringLiteral("No")} : rule.items);
        b->setCurrentText(rule.defaulttext);
        b->setVisible(rule.shown);
        if (auto* label = findChild<QLabel*>(QStringLiteral("lbl") + rule.box.mid(3))) {
            label->setText(rule.caption);
            label->setVisible(rule.shown);
        }
    }
    // The page change box reads the stored setting.
    if (QComboBox* page = box(QStringLiteral("cmbnewpage")))
        page->setCurrentText(c.p7flag61 == QLatin1String("Y") ? QStringLiteral("Yes") : QStringLiteral("No"));
    // These two boxes are hidden whatever the rules say. They still hold a text, and boxes()
    // passes it to the run, so the filter box is given "None" below as its value.
    for (const char* name : {"cmbppt", "cmbfdsfilter"}) {
        QComboBox* b = box(QLatin1String(name));
        b->setVisible(false);
        if (auto* label = findChild<QLabel*>(QStringLiteral("lbl") + QLatin1String(name).mid(3)))
            label->setVisible(false);
    }
    box(QStringLiteral("cmbfdsfilter"))->clear();
    box(QStringLiteral("cmbfdsfilter"))->addItems({QStringLiteral("Just Non-Zero"), QStringLiteral("Just Positive"),
                                                   QStringLiteral("Just Negative"), QStringLiteral("None")});
    box(QStringLiteral("cmbfdsfilter"))->setCurrentText(QStringLiteral("None"));
    // The flag goes to false and not back to its former value, so this function must not be called
    // by code that still needs it raised afterwards.
    filling_ = false;
}

// Gathers the option texts and the picked codes into one value for a run or a file name. It reads
// the widgets afresh at each call, so a choice made since the last call is included, and a box
// that does not exist reads as empty text.
CommonRunBoxes Tqveperreport::boxes() const
{
    CommonRunBoxes b;
    auto text = [this](const char* name) {
        QComboBox* x = box(QLatin1String(name));
        return x ? x->currentText() : QString();
    };
    b.boxes.cmball = text("cmball");
    b.boxes.cmbsalary = text("cmbsalary");
    b.boxes.cmbnostra = text("cmbnostra");
    b.boxes.cmbusd = text("cmbusd");
    b.boxes.cmbnec = text("cmbnec");
    b.boxes.cmbpptorder = text("cmbpptorder");
    b.boxes.cmbwhat = text("cmbwhat");
    b.boxes.cmbfdsfilter = text("cmbfdsfilter");
    b.boxes.cmbrange = text("cmbrange");
    b.cmbppt = text("cmbppt");
    b.cmbendofyear = text("cmbendofyear");
    b.cmbpmethod = text("cmbpmethod");
    b.cmbnewpage = text("cmbnewpage");
    b.boxes.cmballperiods = text("cmballperiods");
    b.boxes.cmbaids = text("cmbaids");
    b.cmbbank = text("cmbbank");
    b.cmbnotification = text("cmbnotification");
    b.edtreference = edtreference->text();
    b.specificbank = chosenbank_;
    b.specificbranch = chosenbranch_;
    // Branch 0 means that none was picked; the text then stays empty and does not become "0".
    if (chosenbranch_ > 0)
        b.boxes.specificbranch = QString::number(chosenbranch_);
    // The currency is worked out from b itself, so the option boxes must have been copied into it
    // before this call.
    if (ctx().reportno == 47 || ctx().reportno == 55)
        b.paycurrency = commonTransferCurrency(b);
    b.boxes.specificnec = chosennec_;
    b.boxes.specificmedaid = chosenmedaid_;
    return b;
}

QString Tqveperreport::boxText(const char* name) const
{
    QComboBox* b = box(QLatin1String(name));
    return b ? b->currentText() : QString();
}

// ---- code and range boxes ----------------------------------------------------------------------

void Tqveperreport::cmbnecChange()
{
    // This handler and the five below do by a direct call what the constructor wires to the
    // signals: the text is first brought to "Yes" or "No", and then the parts of the screen that
    // depend on it are redone.
    ComboBoxField f(box(QStringLiteral("cmbnec")));
    n02chgno(f);
    specificpanel();
}

void Tqveperreport::cmbnecDblClick()
{
    ComboBoxField f(box(QStringLiteral("cmbnec")));
    n04dblyes(f);
    specificpanel();
}

void Tqveperreport::cmballChange()
{
    ComboBoxField f(box(QStringLiteral("cmball")));
    n02chgno(f);
    filename();
    periodboxes();
}

void Tqveperreport::cmballDblClick()
{
    ComboBoxField f(box(QStringLiteral("cmball")));
    n04dblyes(f);
    filename();
    periodboxes();
}

void Tqveperreport::cmbrangeChange()
{
    ComboBoxField f(box(QStringLiteral("cmbrange")));
    n02chgno(f);
    rangerules();
}

void Tqveperreport::cmbrangeDblClick()
{
    ComboBoxField f(box(QStringLiteral("cmbrange")));
    n04dblyes(f);
    rangerules();
}

// The same box stands for a council, a medical aid society or a bank, depending on the report.
// Everything is hidden and the former picks are dropped first; then the list for the report is
// filled and a first choice made where there is one. The file name is renewed even when nothing is
// shown, since a dropped pick may have changed it.
void Tqveperreport::specificpanel()
{
    const int r = ctx().reportno;
    for (QWidget* w : {static_cast<QWidget*>(edtcode), static_cast<QWidget*>(edtdesc), static_cast<QWidget*>(lblallded),
                       static_cast<QWidget*>(dbgnec), static_cast<QWidget*>(dbgmedaid), static_cast<QWidget*>(dbgbank),
                       static_cast<QWidget*>(dbgbranch)})
        w->hide();
    // Without the box at "Yes" the run reads no chosen council, society, bank or branch.
    chosennec_.clear();
    chosenmedaid_.clear();
    chosenbank_ = 0;
    chosenbranch_ = 0;
    if (boxText("cmbnec") == QLatin1String("Yes")) {
        if (oneOf(r, {9, 13, 14, 16, 23})) {
            edtcode->show();
            edtdesc->show();
            lblallded->show();
            // The grid is filled before necchoice, which looks for the company's council among its
            // rows.
            fillCodeGrid(dbgnec);
            dbgnec->show();
            necchoice();
        } else if (oneOf(r, {17, 32, 33, 40, 43, 65})) {
            edtcode->show();
            edtdesc->show();
            lblallded->show();
            fillCodeGrid(dbgmedaid);
            // The company's own society is the first choice, else the first of the list.
            const int own = findRow(dbgmedaid, ctx().q1compmedaid);
            if (dbgmedaid->rowCount() > 0)
                dbgmedaid->setCurrentCell(own >= 0 ? own : 0, 0);
            dbgmedaid->show();
            // medaidchoice works from the current row, so the row had to be set first. With an
            // empty list there is no current row and no society is chosen.
            medaidchoice();
        } else if (r == 55) {
            // The company's banks; a bank clicked lists its branches.
            dbgbank->setRowCount(0);
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select b3bank, b3name from qvbnk where b3comp = ? order by b3bank"),
                                             {ctx().c2comp});
            while (q.next()) {
                const int row = dbgbank->rowCount();
                dbgbank->insertRow(row);
                dbgbank->setItem(row, 0, new QTableWidgetItem(q.value(0).toString()));
                dbgbank->setItem(row, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
            }
            // No bank has been clicked yet, so the branch list opens empty and dbgbankCellClick
            // fills it.
            dbgbranch->setRowCount(0);
            dbgbank->show();
            dbgbranch->show();
        }
    }
    filename();
}

// A branch belongs to its bank, so a new bank drops the branch picked before and lists its own
// branches. Until one of them is clicked the branch stays 0, which boxes() passes on as no branch.
void Tqveperreport::dbgbankCellClick(int row)
{
    chosenbank_ = cellText(dbgbank, row, 0).toInt();
    chosenbranch_ = 0;
    dbgbranch->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select b1branch, b1name from qvbranch where b1comp = ? and b1bank = ? order by b1branch"),
                                     {ctx().c2comp, chosenbank_});
    while (q.next()) {
        const int r = dbgbranch->rowCount();
        dbgbranch->insertRow(r);
        dbgbranch->setItem(r, 0, new QTableWidgetItem(q.value(0).toString()));
        dbgbranch->setItem(r, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
    filename();
}

void Tqveperreport::dbgbranchCellClick(int row)
{
    chosenbranch_ = cellText(dbgbranch, row, 0).toInt();
    filename();
}

// Blanks at the ends and the case of letters do not count, so "ab " finds a row holding "AB". The
// first match wins, and -1 means that no row has the code.
int Tqveperreport::findRow(const QTableWidget* g, const QString& code)
{
    for (int i = 0; i < g->rowCount(); ++i)
        if (cellText(g, i, 0).trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Starts with the company's own council. Its code is taken even when f70readnec does not find it,
// and then just the description stays empty; dbgnecCellClick, in contrast, accepts no code that
// was not found.
void Tqveperreport::necchoice()
{
    Context& c = ctx();
    c.neccode = c.c2nec;
    f70readnec();
    chosennec_ = c.c2nec;
    edtcode->setText(chosennec_.trimmed());
    edtdesc->setText(c.foundflag == QLatin1String("Y") ? c.necname.trimmed() : QString());
    lblallded->setText(QStringLiteral("NEC Code"));
    const int row = findRow(dbgnec, chosennec_);
    if (row >= 0)
        dbgnec->setCurrentCell(row, 0);
    dbgnec->show();
}

// Clears the choice first and sets it again only after the society was found, so a missing row or
// a failed read leaves the run without a society and the boxes empty.
void Tqveperreport::medaidchoice()
{
    Context& c = ctx();
    const int row = dbgmedaid->currentRow();
    chosenmedaid_.clear();
    edtcode->clear();
    edtdesc->clear();
    lblallded->setText(QStringLiteral("Medical Aid"));
    if (row >= 0) {
        c.medaidcode = cellText(dbgmedaid, row, 0);
        f106justrdmedaid();
        if (c.foundflag == QLatin1String("Y")) {
            chosenmedaid_ = c.medaidcode;
            edtcode->setText(c.medaidcode.trimmed());
            edtdesc->setText(c.medaidname.trimmed());
        }
    }
    filename();
}

// The clicked row is made the current one, because medaidchoice takes no row and reads the current
// one.
void Tqveperreport::dbgmedaidCellClick(int row)
{
    if (row < 0 || row >= dbgmedaid->rowCount())
        return;
    dbgmedaid->setCurrentCell(row, 0);
    medaidchoice();
}

void Tqveperreport::dbgnecCellClick(int row)
{
    if (row < 0 || row >= dbgnec->rowCount())
        return;
    Context& c = ctx();
    c.neccode = cellText(dbgnec, row, 0);
    f70readnec();
    // A council that cannot be read leaves the former choice and its texts as they were.
    if (c.foundflag != QLatin1String("Y"))
        return;
    chosennec_ = c.neccode;
    edtcode->setText(c.neccode.trimmed());
    edtdesc->setText(c.necname.trimmed());
    filename();
}

// Shows the code, its description and a pick list for a report about one allowance or deduction,
// and the code boxes for reports 11 and 12. It can be called again after any change, since it
// hides the parts it owns before it decides which to show.
void Tqveperreport::codepanel()
{
    Context& c = ctx();
    const int r = c.reportno;
    showcodeboxes();
    if (r == 11 || r == 12) {
        // There are fourteen boxes, so a longer list is shown up to its fourteenth code. With a
        // shorter one the rest stay blank, as showcodeboxes has just cleared them.
        const int shown = std::min<int>(14, int(topcodes().list.size()));
        for (int n = 1; n <= shown; ++n)
            showtopcode(n);
    }
    const bool nec = boxText("cmbnec") == QLatin1String("Yes");
    // Reports 9 and 14 with a chosen council keep the council panel.
    if ((r == 9 || r == 14) && nec)
        return;
    for (QWidget* w : {static_cast<QWidget*>(dbgallow), static_cast<QWidget*>(dbgdedn), static_cast<QWidget*>(dbgytdallow),
                       static_cast<QWidget*>(dbgytddedn), static_cast<QWidget*>(dbgacontrol), static_cast<QWidget*>(dbgdcontrol),
                       static_cast<QWidget*>(lblallded), static_cast<QWidget*>(edtcode), static_cast<QWidget*>(edtdesc),
                       static_cast<QWidget*>(dbgmedaid)})
        w->hide();
    const QString what = boxText("cmbwhat");
    // Most reports here are tied to one kind by their number; report 44 is of either kind, as its
    // box says.
    const bool allowance = oneOf(r, {5, 46, 59}) || (r == 44 && what == QLatin1String("Allowance"));
    const bool deduction = oneOf(r, {6, 62, 60}) || (r == 44 && what == QLatin1String("Deduction"));
    const bool current = c.callmode == QLatin1String("C");
    const bool generated = c.p7flag87 == QLatin1String("Y");
    QTableWidget* grid = nullptr;
    if (allowance) {
        // Report 5 reads the code already held in the context, so a code picked earlier survives
        // when the panel is built again, for example after a new period was chosen.
        if (r != 5)
            e91filterallow();
        else
            f52read1allow();
        edtcode->setText(QString::number(c.allowcode));
        edtdesc->setText(c.a1desc.trimmed());
        lblallded->setText(QStringLiteral("Allowance Code"));
        // Reports 46 and 59 list the allowance codes themselves. For report 5 the source depends
        // on the mode: "C" with p7flag87 at "Y" takes the control table, "C" without it the
        // allowance table, and any other mode the codes with totals in the viewed year.
        grid = (r == 46 || r == 59) ? dbgallow : current ? (generated ? dbgacontrol : dbgallow) : dbgytdallow;
    } else if (deduction) {
        if (r != 6)
            e94firstdedn();
        else
            f62read1dedn();
        edtcode->setText(QString::number(c.dedncode));
        edtdesc->setText(c.d1desc.trimmed());
        lblallded->setText(QStringLiteral("Deduction Code"));
        grid = r == 60 ? dbgdedn : current ? (generated ? dbgdcontrol : dbgdedn) : dbgytddedn;
    } else {
        // A report that is neither kind keeps the panel hidden.
        return;
    }
    lblallded->show();
    edtcode->show();
    edtdesc->show();
    fillCodeGrid(grid);
    grid->show();
}

// The grid passed in decides the query. The values in binds are matched to the question marks by
// position, so a condition added to a query needs its value at the same place in the list.
void Tqveperreport::fillCodeGrid(QTableWidget* grid)
{
    const Context& c = ctx();
    QString sql;
    QVariantList binds{c.c2comp};
    if (grid == dbgnec) {
        sql = QStringLiteral("select n2nec, n2name from qvnec order by n2nec");
        // The councils are not kept by company: this query has no question mark, so the company
        // put in at the start must come out again.
        binds.clear();
    } else if (grid == dbgmedaid) {
        sql = QStringLiteral("select m4medaid, m4name from qvmedaid where m4comp = ? order by m4medaid");
    } else if (grid == dbgallow) {
        // The listed codes have gaps: 91 is offered and 92 is not, 98 is and 99 is not, 120 is not
        // and 121 is.
        sql = QStringLiteral("select a1allow, a1desc from qvallow where a1comp = ? and a1allow > 0 and (a1allow < 92 or "
                             "a1allow in (93, 94, 98, 100, 101) or a1allow between 121 and 180 or a1allow between 221 and 411) "
                             "order by a1allow");
    } else if (grid == dbgdedn) {
        sql = QStringLiteral("select d1dedn, d1desc from qvdedn where d1comp = ? and d1dedn between 1 and 80 order by d1dedn");
    } else if (grid == dbgytdallow) {
        // The left join keeps a code that has totals in the year but no row in qvallow any more;
        // it is listed with an empty description. The control queries below join in the same way.
        sql = QStringLiteral("select y.y6allow, a.a1desc from qvytdcallow y left join qvallow a on a.a1comp = y.y6comp and "
                             "a.a1allow = y.y6allow where y.y6comp = ? and y.y6year = ? order by y.y6allow");
        binds << c.viewyear;
    } else if (grid == dbgytddedn) {
        sql = QStringLiteral("select y.y7dedn, d.d1desc from qvytdcdedn y left join qvdedn d on d.d1comp = y.y7comp and "
                             "d.d1dedn = y.y7dedn where y.y7comp = ? and y.y7year = ? order by y.y7dedn");
        binds << c.viewyear;
    } else if (grid == dbgacontrol) {
        // A code can stand in several control rows of the period, so distinct brings it down to
        // one line.
        sql = QStringLiteral("select distinct t.c6acode, a.a1desc from qvcontrol t left join qvallow a on a.a1comp = t.c6comp and "
                             "a.a1allow = t.c6acode where t.c6comp = ? and t.c6taxyear = ? and t.c6period = ? and t.c6acode > 0 "
                             "order by t.c6acode");
        binds << c.c2taxyear << c.c2period;
    } else if (grid == dbgdcontrol) {
        sql = QStringLiteral("select distinct t.c6dcode, d.d1desc from qvcontrol t left join qvdedn d on d.d1comp = t.c6comp and "
                             "d.d1dedn = t.c6dcode where t.c6comp = ? and t.c6taxyear = ? and t.c6period = ? and t.c6dcode > 0 "
                             "order by t.c6dcode");
        binds << c.c2taxyear << c.c2period;
    } else {
        // A grid that is none of the above is left as it is, with its rows.
        return;
    }
    grid->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    while (q.next()) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        grid->setItem(row, 0, new QTableWidgetItem(q.value(0).toString().trimmed()));
        grid->setItem(row, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
}

// Stores the clicked code in the context, has the record read for its description, and renews the
// file name. The grid tells which of the two kinds of code it is, since the number alone does not.
void Tqveperreport::codeGridCellClick(QTableWidget* grid, int row)
{
    if (row < 0 || row >= grid->rowCount())
        return;
    Context& c = ctx();
    const int code = cellText(grid, row, 0).toInt();
    if (grid == dbgallow || grid == dbgytdallow || grid == dbgacontrol) {
        if (grid == dbgacontrol)
            c.kindletter = QStringLiteral("A");
        c.allowcode = code;
        f52read1allow();
        edtcode->setText(QString::number(c.allowcode));
        edtdesc->setText(c.a1desc.trimmed());
    } else {
        // Drawings have their own report.
        if ((grid == dbgdedn || grid == dbgdcontrol) && code == 20 && c.p7flag102 == QLatin1String("Y")) {
            // The click is turned down before dedncode is changed, so the code picked earlier
            // stays in force.
            dialogs().message(QStringLiteral("Please select the Drawings Report"));
            grid->setFocus();
            return;
        }
        if (grid == dbgdcontrol)
            c.kindletter = QStringLiteral("B");
        c.dedncode = code;
        f62read1dedn();
        edtcode->setText(QString::number(c.dedncode));
        edtdesc->setText(c.d1desc.trimmed());
    }
    filename();
}

// Moves the focus to the pick list that belongs to the report. It neither fills nor opens a list:
// when the grid is not visible the click has no effect.
void Tqveperreport::edtcodeClick()
{
    const Context& c = ctx();
    const int r = c.reportno;
    const bool current = c.callmode == QLatin1String("C");
    const bool generated = c.p7flag87 == QLatin1String("Y");
    QTableWidget* grid = nullptr;
    if (r == 55)
        return;
    // The tests run from the particular to the general: first the reports with a list of their
    // own, then the box for the kind of code, and at the end the council list for the rest, except
    // reports 32, 43 and 68.
    if (r == 5)
        grid = !current ? dbgytdallow : generated ? dbgacontrol : dbgallow;
    else if (r == 6)
        grid = !current ? dbgytddedn : generated ? dbgdcontrol : dbgdedn;
    else if (r == 17)
        grid = dbgmedaid;
    else if (boxText("cmbwhat") == QLatin1String("Allowance"))
        grid = dbgallow;
    else if (r == 44)
        grid = dbgdedn;
    else if (!oneOf(r, {32, 43, 68}))
        grid = dbgnec;
    if (grid && grid->isVisible())
        grid->setFocus();
}

// Hides all the period and year boxes and then shows those the report uses in the current mode. It
// has to run again when the "all" box changes, because report 53 asks for a period only when that
// box says "No".
void Tqveperreport::periodboxes()
{
    Context& c = ctx();
    const int r = c.reportno;
    for (QWidget* w : {static_cast<QWidget*>(lblfromperiod), static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edtfromdate),
                       static_cast<QWidget*>(lbltoperiod), static_cast<QWidget*>(edttoperiod), static_cast<QWidget*>(edttodate),
                       static_cast<QWidget*>(lblyear), static_cast<QWidget*>(edtscryear)})
        w->hide();
    lblfromperiod->setText(QStringLiteral("Pay Period From"));
    if (c.callmode == QLatin1String("P")) {
        const bool none = oneOf(r, {37, 44, 31, 59, 60}) || (r == 53 && boxText("cmball") != QLatin1String("No"));
        if (!none) {
            for (QWidget* w : {static_cast<QWidget*>(lblfromperiod), static_cast<QWidget*>(edtfromperiod),
                               static_cast<QWidget*>(edtfromdate), static_cast<QWidget*>(lblyear), static_cast<QWidget*>(edtscryear)})
                w->show();
            // For report 2 the range box at "Yes" comes before the single-period caption. The
            // reports listed in the next test, when c2paid is "M", get the caption "Pay Period"
            // and no call of rangerules, so their To boxes stay hidden.
            if (r == 2 && boxText("cmbrange") == QLatin1String("Yes"))
                rangerules();
            else if (c.c2paid == QLatin1String("M") && oneOf(r, {11, 2, 12, 91, 67}))
                lblfromperiod->setText(QStringLiteral("Pay Period"));
            else
                rangerules();
        }
    } else if (r == 44 || r == 53) {
        // Outside mode "P" these two reports still need the year, but no period.
        lblyear->show();
        edtscryear->show();
    }
    if (r == 91 || r == 23)
        filename();
}

// Decides whether the report has two ends or one, brings the range in the context into line with
// that, and shows it. For reports 154 and 158 it also sets the call mode to "P" and first looks
// for the latest period with figures, which becomes the upper limit.
void Tqveperreport::rangerules()
{
    Context& c = ctx();
    const int r = c.reportno;
    int zimraperiod = 0;
    if (r == 154 || r == 158) {
        c.callmode = QStringLiteral("P");
        // The latest period whose month has ZIMRA's figures (the search moves the range: kept).
        PayRun& pr = payrun();
        const QString ytdmode = pr.ytdmode;
        const int from = c.fromperiod, to = c.toperiod;
        pr.ytdmode = QStringLiteral("P");
        e185anyrecords();
        zimraperiod = pr.zimralastperiod;
        pr.ytdmode = ytdmode;
        c.fromperiod = from;
        c.toperiod = to;
        if (zimraperiod == 0) {
            // Without any figures there is no range to offer, so the box falls back to "No".
            // filling_ is raised because this change would otherwise call rangerules again from
            // inside itself.
            filling_ = true;
            box(QStringLiteral("cmbrange"))->setCurrentText(QStringLiteral("No"));
            filling_ = false;
        }
    }
    if (boxText("cmbrange") == QLatin1String("Yes") && c.callmode == QLatin1String("P")) {
        lbltoperiod->show();
        edttoperiod->show();
        edttodate->show();
        if (r == 154)
            c.toperiod = zimraperiod;
        // Report 158 is held to the pay updates of the year as well: with figures up to period 9
        // and yearupdates at 7, the range ends at 7.
        if (r == 158)
            c.toperiod = std::min(zimraperiod, c.yearupdates);
        if (r == 154 || r == 158)
            c.fromperiod = zimraperiod == 0 ? 0 : 1;
    } else {
        lbltoperiod->hide();
        edttoperiod->hide();
        edttodate->hide();
        // A single period is taken from the upper end: a range of 3 to 7 becomes 7 to 7.
        c.fromperiod = c.toperiod;
    }
    showrange();
    filename();
}

// The boxes are filled from the context by n160newrange, so the range must be set there before
// this call. The four field wrappers are local and serve for this one call.
void Tqveperreport::showrange()
{
    LineEditField from(edtfromperiod), to(edttoperiod), fromdate(edtfromdate), todate(edttodate);
    RangeDisplay d;
    d.showedit1.text = &from;
    d.showedit2.text = &to;
    d.showedit3.text = &fromdate;
    d.showedit4.text = &todate;
    n160newrange(d);
}

// The caller must have set the kind letter and the entry text, which tell the dialog which end is
// being chosen. The dialog writes its choice to the context; afterwards the code is looked up for
// the year, the code panel is redone where it depends on the period, and the boxes are refreshed.
void Tqveperreport::pickperiodrange()
{
    Context& c = ctx();
    // The dialog is reached through a hook that may not be set. Calling an empty one would throw,
    // so the operator gets a message instead.
    if (!rangeDialogs().showperiodrange) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    rangeDialogs().showperiodrange();
    // With the range box at "No" the last period follows the first: picking period 4 gives 4 to 4.
    const bool single = boxText("cmbrange") == QLatin1String("No");
    if (single)
        c.toperiod = c.fromperiod;
    // Whether the chosen code has totals in the viewed year.
    if (c.reportno == 5) {
        c.seqno = c.allowcode;
        const QVariant n = dm().ibquorin.scalar(
            QStringLiteral("select count(*) from qvytdcallow where y6comp = ? and y6year = ? and y6allow = ?"),
            {c.c2comp, c.viewyear, c.allowcode});
        c.foundflag = n.toInt() > 0 ? QStringLiteral("Y") : QStringLiteral("N");
    } else if (c.reportno == 11 || c.reportno == 12) {
        // Here an empty list is reported, unlike in namesetup, because the operator has just
        // chosen the period it was built for.
        buildtopcodelist(true);
    } else {
        c.seqno = c.dedncode;
        f66locateytdcdedn();
    }
    // The codes offered can differ from year to year, so the panel and its list are read again for
    // the new choice.
    if (oneOf(c.reportno, {5, 6, 44, 11, 12}))
        codepanel();
    if (oneOf(c.reportno, {2, 1, 4, 10}) && single)
        c.toperiod = c.fromperiod;
    showrange();
    filename();
}

void Tqveperreport::showcodeboxes()
{
    const int r = ctx().reportno;
    const bool shown = r == 11 || r == 12;
    for (int n = 1; n <= 14; ++n) {
        edtcodes[size_t(n)]->setVisible(shown);
        edtdescs[size_t(n)]->setVisible(shown);
    }
    // The boxes are cleared even when they are being hidden, so codes of an earlier report do not
    // come back when they are shown again.
    clearcodeboxes();
}

void Tqveperreport::clearcodeboxes()
{
    for (int n = 1; n <= 14; ++n) {
        edtcodes[size_t(n)]->clear();
        edtdescs[size_t(n)]->clear();
    }
}

// Changes the shared list itself and not just the screen. Code 12 with the name Housing gets the
// text "12 Housing"; a code with no record gets its number and a blank. The code type becomes "Y"
// only for an allowance whose type is "O", and "N" for all others.
void Tqveperreport::describetopcode(int n)
{
    std::vector<TopCode>& list = topcodes().list;
    if (n < 1 || n > int(list.size()))
        return;
    const Context& c = ctx();
    TopCode& e = list[size_t(n - 1)];
    // The net-salary column the run adds after the codes keeps its own caption.
    if (e.code == 0)
        return;
    const bool allow = c.reportno == 11;
    QSqlQuery q = allow ? dm().ibquorin.exec(QStringLiteral("select a1desc, a1type from qvallow where a1comp = ? and a1allow = ?"),
                                             {c.c2comp, e.code})
                        : dm().ibquorin.exec(QStringLiteral("select d1desc from qvdedn where d1comp = ? and d1dedn = ?"), {c.c2comp, e.code});
    QString name, type;
    if (q.next()) {
        name = q.value(0).toString().trimmed();
        if (allow)
            type = q.value(1).toString().trimmed();
    }
    e.desc = QString::number(e.code) + QLatin1Char(' ') + name;
    e.codetype = allow && type == QLatin1String("O") ? QStringLiteral("Y") : QStringLiteral("N");
}

// n has to fit both the fourteen boxes and the list, which may be shorter. The description is
// renewed first, because the box shows the text that describetopcode writes into the list.
void Tqveperreport::showtopcode(int n)
{
    const std::vector<TopCode>& list = topcodes().list;
    if (n < 1 || n > 14 || n > int(list.size()))
        return;
    describetopcode(n);
    const TopCode& e = list[size_t(n - 1)];
    edtcodes[size_t(n)]->setText(QString::number(e.code));
    edtdescs[size_t(n)]->setText(e.desc);
}

void Tqveperreport::redescribecode(int n) { showtopcode(n); }

// In mode "P" the codes come from the viewed year and the first period of the range; otherwise
// from the tax year and the current period. With an empty list the function returns before it
// touches the boxes, and tell decides whether the operator hears of it.
void Tqveperreport::buildtopcodelist(bool tell)
{
    Context& c = ctx();
    const bool past = c.callmode == QLatin1String("P");
    const TopCodes& t = buildtopcodes(c.reportno, c.printmode, past ? c.viewyear : c.c2taxyear, past ? c.fromperiod : c.c2period);
    const QString empty = topCodesEmptyMessage(c.reportno, t);
    if (!empty.isEmpty()) {
        if (tell)
            dialogs().message(empty);
        return;
    }
    for (int n = 1; n <= std::min<int>(14, int(t.list.size())); ++n)
        redescribecode(n);
}

// Letter "B" is used for reports 1, 2 and 52 when the range box says "No", and "F" in the other
// cases. Both values must be in the context before pickperiodrange opens the dialog.
void Tqveperreport::edtfromperiodClick()
{
    Context& c = ctx();
    c.entrytext = edtfromperiod->text();
    c.kindletter = oneOf(c.reportno, {2, 1, 52}) && boxText("cmbrange") == QLatin1String("No") ? QStringLiteral("B")
                                                                                              : QStringLiteral("F");
    pickperiodrange();
}

void Tqveperreport::edttoperiodClick()
{
    Context& c = ctx();
    c.entrytext = edttoperiod->text();
    c.kindletter = QStringLiteral("T");
    pickperiodrange();
}

// The dialog leaves its result in the context, so the two boxes are read back from there,
// whichever end was chosen: a new first pay point can move the last one too.
void Tqveperreport::pickpptrange()
{
    Context& c = ctx();
    if (!rangeDialogs().showpprange) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    rangeDialogs().showpprange();
    edtfromppt->setText(c.fromppt);
    edttoppt->setText(c.toppt);
    filename();
}

void Tqveperreport::edtfrompptClick()
{
    Context& c = ctx();
    c.kindletter = QStringLiteral("N");
    c.entrytext = c.fromppt;
    // With no first pay point in the context there is nothing to start from, and the dialog is not
    // opened.
    if (!c.entrytext.isEmpty())
        pickpptrange();
}

void Tqveperreport::edttopptClick()
{
    Context& c = ctx();
    c.kindletter = QStringLiteral("Y");
    c.entrytext = c.toppt;
    if (!c.entrytext.isEmpty())
        pickpptrange();
}

// A press on a code, period or pay point box opens its list or dialog; a date box acts like the
// period box it belongs to. During a run the press does nothing of the kind, so the range cannot
// change while it is being read. Errors are shown here, because an exception must not pass through
// Qt's event handling.
bool Tqveperreport::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::MouseButtonPress || runbusy_)
        return QDialog::eventFilter(watched, e);
    try {
        if (watched == edtcode || watched == edtdesc)
            edtcodeClick();
        else if (watched == edtfromperiod || watched == edtfromdate)
            edtfromperiodClick();
        else if (watched == edttoperiod || watched == edttodate)
            edttoperiodClick();
        else if (watched == edtfromppt)
            edtfrompptClick();
        else if (watched == edttoppt)
            edttopptClick();
    } catch (const std::exception& ex) {
        dialogs().error(QString::fromUtf8(ex.what()));
    }
    return QDialog::eventFilter(watched, e);
}

// Every change that can affect the output name ends here. The currency has to be in the request
// before buildReportFileName runs, which leaves the name in outfilename for the box. Calling it
// twice in a row does no harm beyond the work.
void Tqveperreport::filename()
{
    Context& c = ctx();
    const CommonRunBoxes b = boxes();
    // The transfer file is named by the currency it pays.
    if (c.reportno == 47 || c.reportno == 55)
        request().currencychoice = b.paycurrency;
    buildReportFileName(b.boxes);
    edtfilename->setText(vars().outfilename);
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
}

// The number is read back from the list line that namesetup made. A text that is no such line
// gives no positive number, and the current report stays.
void Tqveperreport::cmbreportChange()
{
    const int n = reportNumberOfListLine(cmbreport->currentText());
    if (n <= 0)
        return;
    ctx().reportno = n;
    namesetup();
}

// Hiding the boxes changes nothing in a run, because the pay points and folders are taken from the
// context and not from these boxes.
void Tqveperreport::btnoptionsClick()
{
    optionsshown_ = !optionsshown_;
    for (QWidget* w : {static_cast<QWidget*>(edtfromppt), static_cast<QWidget*>(edttoppt), static_cast<QWidget*>(edtfolder),
                       static_cast<QWidget*>(edtpfolder)})
        w->setVisible(optionsshown_);
    btnoptions->setText(optionsshown_ ? QStringLiteral("Hide all Options (F1)") : QStringLiteral("Show all Options (F1)"));
}

// Keeps the question for imgsmsClick, which asks it again, and then turns away the cases that
// cannot be run before handing over to b00stdpreview. True means that the run really gave output;
// a "No", a refusal and an empty run all give false.
bool Tqveperreport::confirmAndRun(const QString& printmode, const QString& question)
{
    Context& c = ctx();
    c.printmode = printmode;
    lastquestion_ = question;
    if (!dialogs().confirm(question))
        return false;
    if (c.reportno == 34) {
        dialogs().message(QStringLiteral("Please use Loans report to print current loan deductions"));
        btnexitClick();
        return false;
    }
    // With no pay update in the year there is no past period to report, so the range is set to 0
    // and the screen closes.
    if (c.yearupdates == 0 && c.callmode == QLatin1String("P")) {
        dialogs().message(QStringLiteral("No Pay Updates Run this Year "));
        c.fromperiod = 0;
        c.toperiod = 0;
        btnexitClick();
        return false;
    }
    return b00stdpreview();
}

namespace {
// A run whose walk reads the employees of one chosen pay point: the walk takes them from the pay
// point's first to its last employee, found before the run.
bool walksOnePayPoint(const Context& c)
{
    // A range of 003 to 003 qualifies; 003 to 004 does not, nor do two empty pay points, although
    // they are equal.
    return (c.reportno == 47 || c.reportno == 67) && !c.fromppt.isEmpty() && c.fromppt == c.toppt;
}
} // namespace

// The shared path for preview, PDF, SMS and the correction of totals. Report 55 writes its
// transfer file and is done. For the others a refusal comes first, then preparerun collects the
// figures, and b25select makes the output only if there are rows. The result is false whenever
// nothing was put out.
bool Tqveperreport::b00stdpreview()
{
    Context& c = ctx();
    if (c.reportno == 55) {
        // The transfer file: named, written from the period's payments, and the screen closes.
        filename();
        runbusy_ = true;
        bool written = false;
        try {
            written = runCommonTransferFile(boxes());
        } catch (...) {
            // The flag is dropped and the screen closed before the error goes on to the caller,
            // whose handler shows it.
            runbusy_ = false;
            btnexitClick();
            throw;
        }
        runbusy_ = false;
        btnexitClick();
        return written;
    }
    const QString refusal = notInThisVersion(c.reportno, c.callmode, c.printmode);
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        return false;
    }
    // The transfers file is named by the boxes as they stand. With one pay point chosen the walk
    // covers its first to its last employee (the screen has no employee range of its own).
    if (c.reportno == 47)
        filename();
    if (walksOnePayPoint(c))
        a88firstandlast();
    runbusy_ = true;
    lblwait->setText(c.reportno == 52 && request().menuoption == QLatin1String("N") ? QStringLiteral("Correcting Control Totals")
                                                                                     : QStringLiteral("Preparing PDF file for ") + edtrepname->text());
    // Nothing the run reads on a connection of its own outlives it (reports/common/payereads.h).
    struct SeparateReadsEnd {
        // A destructor does this, so the reads are ended on each return below and also when the
        // run throws.
        ~SeparateReadsEnd() { droppayereads(); }
    } separateReads;
    const bool prepared = preparerun(boxes());
    runbusy_ = false;
    if (!prepared)
        return false;
    CommonRun& run = commonrun();
    // Report 22 is exempt from the empty-run message. Report 44 gives the message but keeps the
    // screen open; the others close it.
    if (run.printcount == 0 && run.emptyrun == QLatin1String("Y") && c.reportno != 22) {
        lblwait->hide();
        dialogs().message(kNoInformationToPrint);
        if (c.reportno != 44)
            btnexitClick();
        return false;
    }
    bool out = false;
    // A run without rows that was not marked as empty ends here without a message and returns
    // false.
    if (run.anyrows == QLatin1String("Y"))
        out = b25select();
    lblwait->hide();
    return out;
}

void Tqveperreport::imgpreviewClick()
{
    // The run reports trouble by throwing. Each action button catches it and shows the text,
    // because an exception must not reach the Qt event loop.
    try {
        confirmAndRun(QStringLiteral("P"), QStringLiteral("Are you sure you want to Preview this report"));
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

void Tqveperreport::imgpdfClick()
{
    try {
        confirmAndRun(QStringLiteral("F"), QStringLiteral("Are you sure you want to Create this PDF"));
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

void Tqveperreport::btncompClick()
{
    Context& c = ctx();
    try {
        c.printmode = QStringLiteral("F");
        lastquestion_ = QStringLiteral("Are you sure you want to Create this PDF");
        if (!dialogs().confirm(lastquestion_))
            return;
        // The composite is one PDF of its own name; the report's own name comes back after it.
        struct NameKept {
            // The members copy the four name values when the struct is made, before the composite
            // sets its own. The destructor writes them back and drops runbusy_, so a composite
            // that throws cannot leave the report with the wrong name or the screen locked.
            Context& c = ctx();
            QString title = c.outfiletitle, ext = c.outfileext, name = vars().outfilename, path = vars().outfilepath;
            bool& busy;
            ~NameKept()
            {
                c.outfiletitle = title;
                c.outfileext = ext;
                vars().outfilename = name;
                vars().outfilepath = path;
                busy = false;
            }
        } kept{.busy = runbusy_};
        c.outfiletitle = kCompositeFileTitle;
        c.outfileext = QStringLiteral("csv");
        n127filename();
        runbusy_ = true;
        lblwait->setText(QStringLiteral("Preparing PDF file for ") + btncomp->text());
        printcomposite();
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

// A "No" to the question closes the screen, which the preview and PDF buttons do not do.
void Tqveperreport::imgexcelClick()
{
    try {
        ctx().printmode = QStringLiteral("E");
        lastquestion_ = QStringLiteral("Are you sure you want to create this Excel File?");
        if (!dialogs().confirm(lastquestion_)) {
            btnexitClick();
            return;
        }
        // The name is renewed first, so the test that follows looks at the very file this run will
        // write. If that file is open the run is not started.
        filename();
        if (f600IsFileOpen(vars().outfilepath))
            return;
        btnexcelClick();
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

// Report 55 has no Excel form and goes to the transfer run. For the others the refusals are
// settled first, then the name and, with a single pay point, its employees are made ready, and
// b30excel writes the file.
void Tqveperreport::btnexcelClick()
{
    Context& c = ctx();
    c.printmode = QStringLiteral("E");
    if (c.reportno == 55) {
        b00stdpreview();
        return;
    }
    // What this version cannot give is said before anything runs.
    const QString refusal = notInThisVersion(c.reportno, c.callmode, c.printmode, boxText("cmbppt"));
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        return;
    }
    // When excelButtonRefusal returns a text the screen closes without starting a run.
    if (!excelButtonRefusal().isEmpty()) {
        btnexitClick();
        return;
    }
    filename();
    if (walksOnePayPoint(c))
        a88firstandlast();
    runbusy_ = true;
    lblwait->setText(QStringLiteral("Preparing Excel file for ") + edtrepname->text());
    lblwait->show();
    ExcelOutcome out = ExcelOutcome::Stopped;
    try {
        out = b30excel(boxes());
    } catch (...) {
        // The flag and the waiting line are put back before the error goes on, so the screen can
        // be used again once it has been shown.
        runbusy_ = false;
        lblwait->hide();
        throw;
    }
    runbusy_ = false;
    lblwait->hide();
    // Reports 34 and 37 close the screen after their file whatever the outcome; the others close
    // it just when there was no information.
    if (out == ExcelOutcome::NoInformation || c.reportno == 34 || c.reportno == 37)
        btnexitClick();
}

void Tqveperreport::imgemailClick()
{
    try {
        Context& c = ctx();
        if (!dialogs().confirm(QStringLiteral("Are you sure you want to Email this report?")))
            return;
        // The print mode changes three times: "M" to ask whether this report can be mailed at all,
        // "F" to write the PDF, and "M" again for the sending.
        c.printmode = QStringLiteral("M");
        const QString refusal = notInThisVersion(c.reportno, c.callmode, c.printmode);
        if (!refusal.isEmpty()) {
            dialogs().message(refusal);
            return;
        }
        // The PDF is written first, then sent.
        c.printmode = QStringLiteral("F");
        // Cleared before the run, so a path left by an earlier report cannot be mailed in place of
        // this one.
        repvars().pdffile.clear();
        if (!b00stdpreview() || repvars().pdffile.isEmpty())
            return;
        c.printmode = QStringLiteral("M");
        // absolutePath gives the folder that holds the PDF, without the file name.
        emailreport(QFileInfo(repvars().pdffile).absolutePath());
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

void Tqveperreport::imgsmsClick()
{
    try {
        // The SMS run asks with the question of the previous action.
        ctx().printmode = QStringLiteral("S");
        if (!dialogs().confirm(lastquestion_))
            return;
        b00stdpreview();
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

void Tqveperreport::cmbbankChange()
{
    transferpanel();
    filename();
}

// Shows the action buttons the report has and, for the transfer reports 47 and 55, the payment
// method, the pay reference, the payment date and the paying account. It runs again when another
// company bank is chosen, so what the operator typed must survive a second pass.
void Tqveperreport::transferpanel()
{
    const int r = ctx().reportno;
    const bool transfer = r == 47 || r == 55;
    const QString& s = request().serviceletter;
    imgpreview->setVisible(!oneOf(r, {37, 47, 49, 55}));
    imgpdf->setVisible(!oneOf(r, {37, 47, 49, 55}));
    imgexcel->setVisible(!oneOf(r, {22, 23, 41, 60}));
    imgsms->setVisible(r == 60);
    Memo1->setVisible(oneOf(r, {47, 49, 55, 60}) && ctx().p7flag112 == QLatin1String("Y") && ctx().p7flag99 == QLatin1String("N"));
    // Service letter "R" takes neither a pay reference nor a payment date, so these boxes stay
    // hidden for it.
    const bool reference = transfer && s != QLatin1String("R");
    lblreference->setVisible(reference);
    edtreference->setVisible(reference);
    lblpaydate->setVisible(reference);
    dtppaydate->setVisible(reference);
    edtcobank->setVisible(transfer);
    edtcompacnt->setVisible(transfer);
    if (!transfer)
        return;
    // The payment method of the menu item, shown even when the method list has no such caption.
    if (QComboBox* m = box(QStringLiteral("cmbpmethod"))) {
        const QString caption = request().pmethodcaption.isEmpty() ? QStringLiteral("All") : request().pmethodcaption;
        // Setting the text would run the handler of the payment method box. The former value of
        // the flag is put back, so the function also works when called while the screen is being
        // filled.
        const bool was = filling_;
        filling_ = true;
        if (m->findText(caption) < 0)
            m->addItem(caption);
        m->setCurrentText(caption);
        filling_ = was;
    }
    // Only an empty reference is filled in, so a typed one stays. A pay date in May asks monthName
    // for 5 + 12 = 17 and adds " Salary" when c2sw is "S", else " Wage". A date that cannot be
    // read leaves just that second word.
    if (reference && edtreference->text().isEmpty()) {
        const QDate pay = QDate::fromString(ctx().c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
        edtreference->setText((pay.isValid() ? monthName(pay.month() + 12) : QString()) +
                              (ctx().c2sw == QLatin1String("S") ? QStringLiteral(" Salary") : QStringLiteral(" Wage")));
    }
    const PayingBankChoice p = choosecobank(boxText("cmbbank"));
    edtcompacnt->setText(p.payacnt);
    // A bank number of 0 or less means that no account was found for the choice, and the box stays
    // empty.
    edtcobank->setText(p.bank > 0 ? QString::number(p.bank) : QString());
    // The label of the cmbnostra box is borrowed for the caption of the paying bank, and the box
    // itself is hidden below.
    if (auto* label = findChild<QLabel*>(QStringLiteral("lblnostra"))) {
        label->setText(p.caption);
        label->setVisible(r == 47 || s != QLatin1String("Y"));
    }
    box(QStringLiteral("cmbnostra"))->setVisible(false);
}

// The pay date is kept at the first change only. If the operator picks one date and then another,
// the value kept is still the company's own and not the first pick.
void Tqveperreport::dtppaydateChange(const QDate& date)
{
    // The files of this run carry the date picked; the company's own pay date is kept for the
    // rest of the program (done()).
    if (keptpaydate_.isNull())
        keptpaydate_ = ctx().c2paydate;
    ctx().c2paydate = date.toString(QStringLiteral("dd/MM/yyyy"));
    filename();
}

// Accepting and rejecting both end here, so the company's pay date comes back however the screen
// is left. clear makes the kept value null again, which dtppaydateChange takes as nothing kept.
void Tqveperreport::done(int r)
{
    if (!keptpaydate_.isNull())
        ctx().c2paydate = keptpaydate_;
    keptpaydate_.clear();
    QDialog::done(r);
}

void Tqveperreport::btncorrectClick()
{
    try {
        // The screen closes when the correction gave a result; after a "No" or an empty result
        // this handler leaves it as it is.
        if (confirmAndRun(QStringLiteral("P"), QStringLiteral("Are you sure you want to Correct the Control Totals")))
            btnexitClick();
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

// The pay-master table is shared with other screens, so the filter is taken off it before leaving.
// reject then leads to done, which restores the pay date.
void Tqveperreport::btnexitClick()
{
    dm().qvpmastertbl.setFiltered(false);
    reject();
}

// Keys are ignored while a run is under way, Esc included, so the screen cannot be closed or a
// second run started under the first.
void Tqveperreport::keyPressEvent(QKeyEvent* e)
{
    if (runbusy_)
        return;
    try {
        switch (e->key()) {
        // Esc is handled here and not left to QDialog, whose own handling would close the screen
        // without taking the filter off the pay-master table.
        case Qt::Key_Escape: btnexitClick(); return;
        case Qt::Key_F10: imgpdfClick(); return;
        case Qt::Key_F8: btnexcelClick(); return;
        case Qt::Key_F9: imgemailClick(); return;
        case Qt::Key_F12:
            // The key works only while the SMS button is on view, which transferpanel allows for
            // report 60 alone.
            if (imgsms->isVisible())
                imgsmsClick();
            return;
        case Qt::Key_F1: btnoptionsClick(); return;
        case Qt::Key_F5: b00stdpreview(); return;
        default: QDialog::keyPressEvent(e);
        }
    } catch (const std::exception& ex) {
        dialogs().error(QString::fromUtf8(ex.what()));
    }
}

} // namespace qv
