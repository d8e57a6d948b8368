// The employee medical-aid contributions screen.
#include "screens/employees/qvmedicalscr.h"
#include "screens/common/namedwidgets.h"
#include "common/passwords.h"

#include "codes/medicalaid.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/paystate.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "employees/employeenumbers.h"
#include "employees/paymaster.h"
#include "platform/dialogs.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlrules.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/numberkeys.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/common/sortorders.h"
#include "screens/common/widgetfields.h"
#include "screens/employees/employeenavigator.h"
#include "employees/employeerefresh.h"
#include "screens/employees/employeescreenhelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;
using flagtext::kY;
using flagtext::kN;
using empscr::kDateFormat;
using empscr::kNoDate;

// Any text other than Yes counts as No here. The save of the spouse and employee combos tests the
// other way round, with anything but No counting as Yes.
bool isYes(const QComboBox* box) { return box->currentText() == kYes; }
QString yn(const QComboBox* box) { return isYes(box) ? kY : kN; }




using empscr::makePicker;

QString amountText(long double value)
{
    // Uses the mask of the shared context, with a built-in one for when that is empty.
    const QString mask = ctx().amtmask.isEmpty() ? QStringLiteral("#,###,###,##0.##") : ctx().amtmask;
    return formatFloat(value, mask);
}

} // namespace

// ---- rules ----

MedicalContributions medicalContributions(const MedicalCover& cover, const SchemeRates& rates)
{
    // Employee figures and their company counterparts (the c fields) are worked side by side. With
    // rates self 20, cself 30, kids 5 and ckids 7, an employee covered with 2 kids and 1 not
    // covered gives self 20, kids 10 and notcovered 12, so total is 42; the company side is 30 +
    // 14 = 44.
    MedicalContributions m;
    m.self = b09fourdec(cover.self ? rates.self : 0.0L);
    m.cself = b09fourdec(cover.self ? rates.cself : 0.0L);
    m.spouse = b09fourdec(cover.spouse ? rates.spouse : 0.0L);
    m.cspouse = b09fourdec(cover.spouse ? rates.cspouse : 0.0L);
    m.kids = b09fourdec(static_cast<long double>(cover.kids) * rates.kids);
    m.ckids = b09fourdec(static_cast<long double>(cover.kids) * rates.ckids);
    m.deps = b09fourdec(static_cast<long double>(cover.deps) * rates.deps);
    m.cdeps = b09fourdec(static_cast<long double>(cover.deps) * rates.cdeps);
    // For a child not covered the employee bears both rates, his own and the company's. The amount
    // therefore enters total and has no partner in ctotal.
    m.notcovered = b09fourdec(static_cast<long double>(cover.notcovered) * (static_cast<long double>(rates.kids) + rates.ckids));
    // The totals add the parts after b09fourdec, so they agree with the figures shown above them.
    m.total = b09fourdec(m.self + m.spouse + m.kids + m.deps + m.notcovered);
    m.ctotal = b09fourdec(m.cself + m.cspouse + m.ckids + m.cdeps);
    return m;
}

// Splits the one stored code into the texts of two combos: "Y" is deduct and use the tables, "N"
// is neither. Whatever else is stored, a blank included, reads as deduct without the tables, the
// case that payMedaidCode writes as "A".
PayMedaidTexts payMedaidTexts(const QString& code)
{
    if (code == kY)
        return {kYes, kYes};
    if (code == kN)
        return {kNo, kNo};
    return {kYes, kNo};
}

QString payMedaidCode(const QString& deduct, const QString& tables)
{
    // The reverse of payMedaidTexts. Without a deduction the tables answer has no effect: No with
    // Yes still gives "N", while Yes with No gives "A".
    if (deduct != kYes)
        return kN;
    return tables == kYes ? kY : QStringLiteral("A");
}

QString medicalCountMessage(const QString& text, int& value)
{
    // An empty return means the count is good. On a refusal value stays 0, so a caller must look
    // at the message before using it: "-3" gives kNegativeCount and 0.
    value = 0;
    int v = 0;
    if (!readWholeNumber(text, v))
        return conversionFailedMessage(text);
    if (v < 0)
        return kNegativeCount;
    value = v;
    return {};
}

// ---- the screen ----

Tqvmedical::Tqvmedical(QWidget* parent) : QDialog(parent)
{
    // Control runs from FormActivate to showEmployee, which fills the boxes under loading_ and
    // then lets applyCombos settle visibility, scheme and contributions. Edits raise the shared
    // changed flag; savePrompt consults it before a move or a close, and saveEmployee checks and
    // writes. Two modes share this: a walk through the company's employees, and a single employee
    // (oneEmployee_) without list or navigation.
    setObjectName(QStringLiteral("qvmedical"));
    setWindowTitle(QStringLiteral("Employee Medical Aid Contributions"));
    buildScreen();
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] {
        // Enquiry users get no reaction to the key, whereas the Save button answers them with a
        // message from saveEmployee.
        if (ctx().accesslevel != QLatin1String("E"))
            BitBtn1Click();
    });
    keys->on(ScreenKey::Leave, [this] { BitBtn2Click(); });
    // Walk mode: F3 next, F4 prior.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // The shortcuts exist in both modes, so the single-employee mode has to be ruled out here;
    // hiding the buttons alone would not stop the keys.
    connect(f3, &QShortcut::activated, this, [this] {
        if (!oneEmployee_) btnnextClick();
    });
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(f4, &QShortcut::activated, this, [this] {
        if (!oneEmployee_) btnpriorClick();
    });
    // The count boxes take digits, signs, separators and backspace.
    for (QLineEdit* e : {edtmkids, edtmnkids, edtdeps})
        watchNumberKeys(e, NumericSet::Amount);
}

void Tqvmedical::buildScreen()
{
    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    head->addWidget(edtcompany);
    head->addWidget(edtcompanyname, 1);
    top->addLayout(head);

    auto* emp = new QGridLayout;
    edtempno = makeEdit(this, "edtempno", false);
    edtempno->setMaxLength(5);
    edtfirst = makeEdit(this, "edtfirst", true);
    lblfirst = makeLabel(this, "lblfirst", QStringLiteral("First"));
    cmbsort = makeCombo(this, "cmbsort", {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")});
    dblpname = makeCombo(this, "dblpname", {});
    dblpname->setToolTip(QStringLiteral("Click on Drop Down Arrow to see list of Employees"));
    emp->addWidget(new QLabel(QStringLiteral("Employee Number"), this), 0, 0);
    emp->addWidget(edtempno, 0, 1);
    emp->addWidget(lblfirst, 0, 2);
    emp->addWidget(edtfirst, 0, 3);
    emp->addWidget(new QLabel(QStringLiteral("Sort Option"), this), 0, 4);
    emp->addWidget(cmbsort, 0, 5);
    emp->addWidget(dblpname, 0, 6);
    top->addLayout(emp);

    auto* body = new QHBoxLayout;
    dbgmaster = makeGrid(this, "dbgmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"),
                                             QStringLiteral("First"), QStringLiteral("Surname")});
    dbgmaster->setToolTip(QStringLiteral("Scroll up or down till you see the employee you want to work on then "
                                         "click the Employee Number on the grid"));
    DBNav1 = makeEmployeeNavigator(this, QStringLiteral("DBNav1"), [this](const QString& which) { DBNav1Click(which); });
    auto* listSide = new QVBoxLayout;
    listSide->addWidget(dbgmaster, 1);
    listSide->addWidget(DBNav1);
    body->addLayout(listSide, 1);

    auto* form = new QGridLayout;
    int r = 0;
    cmbpaymedaid = makeCombo(this, "cmbpaymedaid", {kYes, kNo});
    form->addWidget(new QLabel(QStringLiteral("Deduct Medical Aid from Salary"), this), r, 0);
    form->addWidget(cmbpaymedaid, r++, 1);
    cmbusemedaid = makeCombo(this, "cmbusemedaid", {kYes, kNo});
    lblusemedaid = makeLabel(this, "lblusemedaid", QStringLiteral("Use Medical Aid Tables"));
    form->addWidget(lblusemedaid, r, 0);
    form->addWidget(cmbusemedaid, r++, 1);
    cmbrecord = makeCombo(this, "cmbrecord", {kYes, kNo});
    lblrecord = makeLabel(this, "lblrecord", QStringLiteral("Record Medical Aid Details"));
    form->addWidget(lblrecord, r, 0);
    form->addWidget(cmbrecord, r++, 1);

    // The details have a parent widget of their own, so detailsBlock can show or hide the whole
    // group with one call.
    detailsPanel = makeNamed<QWidget>(this, "pnldetails");
    auto* det = new QGridLayout(detailsPanel);
    det->setContentsMargins(0, 0, 0, 0);
    int d = 0;
    edtmedaid = makeEdit(detailsPanel, "edtmedaid", true);
    edtmdesc = makeEdit(detailsPanel, "edtmdesc", true);
    det->addWidget(new QLabel(QStringLiteral("Medical Aid"), detailsPanel), d, 0);
    det->addWidget(edtmedaid, d, 1);
    det->addWidget(edtmdesc, d++, 2);
    edtscheme = makeEdit(detailsPanel, "edtscheme", true);
    edtdesc = makeEdit(detailsPanel, "edtdesc", true);
    det->addWidget(new QLabel(QStringLiteral("Medical Scheme"), detailsPanel), d, 0);
    det->addWidget(edtscheme, d, 1);
    det->addWidget(edtdesc, d++, 2);
    Edtmedaidno = makeEdit(detailsPanel, "Edtmedaidno", false);
    Edtmedaidno->setMaxLength(12);
    det->addWidget(new QLabel(QStringLiteral("Medical Aid Number"), detailsPanel), d, 0);
    det->addWidget(Edtmedaidno, d++, 1);
    edtstart = makeEdit(detailsPanel, "edtstart", true);
    det->addWidget(new QLabel(QStringLiteral("Date Joined Company"), detailsPanel), d, 0);
    det->addWidget(edtstart, d++, 1);
    dtpjoinmed = makePicker(detailsPanel, "dtpjoinmed");
    det->addWidget(new QLabel(QStringLiteral("Date joined Medical Scheme"), detailsPanel), d, 0);
    det->addWidget(dtpjoinmed, d++, 1);
    // No stands first here and in the spouse combo, and Yes first in the others. The order
    // matters: setCombo falls back to the first entry when a text is not in the list.
    cmbstopmed = makeCombo(detailsPanel, "cmbstopmed", {kNo, kYes});
    dtpstopmed = makePicker(detailsPanel, "dtpstopmed");
    lblstopdate = new QLabel(QStringLiteral("Left Medical Aid"), detailsPanel);
    det->addWidget(lblstopdate, d, 0);
    det->addWidget(cmbstopmed, d, 1);
    det->addWidget(dtpstopmed, d++, 2);
    edtenddate = makeEdit(detailsPanel, "edtenddate", true);
    lblenddate = makeLabel(detailsPanel, "lblenddate", QStringLiteral("Date Left Company"));
    det->addWidget(lblenddate, d, 0);
    det->addWidget(edtenddate, d++, 1);
    dbgmedaid = makeGrid(detailsPanel, "dbgmedaid", {QStringLiteral("Code"), QStringLiteral("Name")});
    dbgscheme = makeGrid(detailsPanel, "dbgscheme", {QStringLiteral("Aid"), QStringLiteral("Schm"), QStringLiteral("Description")});
    det->addWidget(dbgmedaid, d, 0, 1, 2);
    det->addWidget(dbgscheme, d++, 2);
    form->addWidget(detailsPanel, r++, 0, 1, 2);

    cmbself = makeCombo(this, "cmbself", {kYes, kNo});
    cmbwife = makeCombo(this, "cmbwife", {kNo, kYes});
    edtmkids = makeEdit(this, "edtmkids", false);
    edtmnkids = makeEdit(this, "edtmnkids", false);
    edtdeps = makeEdit(this, "edtdeps", false);
    const std::pair<const char*, QWidget*> cover[] = {{"Employee", cmbself},
                                                      {"Contribute for Spouse", cmbwife},
                                                      {"Kids on Medical Aid", edtmkids},
                                                      {"Kids not Covered", edtmnkids},
                                                      {"Dependents", edtdeps}};
    for (const auto& [caption, w] : cover) {
        form->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
        form->addWidget(w, r++, 1);
    }

    contribPanel = makeNamed<QWidget>(this, "pnlcontributions");
    auto* con = new QGridLayout(contribPanel);
    con->setContentsMargins(0, 0, 0, 0);
    con->addWidget(new QLabel(QStringLiteral("Contributions for"), contribPanel), 0, 0);
    con->addWidget(new QLabel(QStringLiteral("Employee"), contribPanel), 0, 1);
    con->addWidget(new QLabel(QStringLiteral("Company"), contribPanel), 0, 2);
    edtself = makeEdit(contribPanel, "edtself", true);
    edtspouse = makeEdit(contribPanel, "edtspouse", true);
    edtkids = makeEdit(contribPanel, "edtkids", true);
    edtdepends = makeEdit(contribPanel, "edtdepends", true);
    edtmnkidsamt = makeEdit(contribPanel, "edtmnkidsamt", true);
    edttotal = makeEdit(contribPanel, "edttotal", true);
    edtcself = makeEdit(contribPanel, "edtcself", true);
    edtcspouse = makeEdit(contribPanel, "edtcspouse", true);
    edtckids = makeEdit(contribPanel, "edtckids", true);
    edtcdepends = makeEdit(contribPanel, "edtcdepends", true);
    edtctotal = makeEdit(contribPanel, "edtctotal", true);
    // Children not covered have no company box, because both rates are charged to the employee;
    // the null pointer makes the loop below skip that cell.
    const std::tuple<const char*, QLineEdit*, QLineEdit*> rows[] = {
        {"Member", edtself, edtcself},         {"Spouse", edtspouse, edtcspouse},
        {"Children", edtkids, edtckids},       {"Dependents", edtdepends, edtcdepends},
        {"Kids not Covered", edtmnkidsamt, nullptr}, {"Total Contribution", edttotal, edtctotal}};
    int c = 1;
    for (const auto& [caption, e, co] : rows) {
        con->addWidget(new QLabel(QString::fromLatin1(caption), contribPanel), c, 0);
        con->addWidget(e, c, 1);
        if (co)
            con->addWidget(co, c, 2);
        ++c;
    }
    form->addWidget(contribPanel, r++, 0, 1, 2);
    body->addLayout(form, 2);
    top->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"), {.enterMayPress = true});
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"), {.enterMayPress = true});
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"), {.enterMayPress = true});
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Screen (Esc)"), {.enterMayPress = true});
    imgupdate = makeImage(this, "imgupdate", QStringLiteral("Update Record (F9)"), {.hintIsText = false});
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.hintIsText = false});
    for (QWidget* w : {static_cast<QWidget*>(btnprior), static_cast<QWidget*>(btnnext), static_cast<QWidget*>(btnupdate),
                       static_cast<QWidget*>(imgupdate), static_cast<QWidget*>(btnexit), static_cast<QWidget*>(imgexit)})
        buttons->addWidget(w);
    top->addLayout(buttons);

    connect(btnupdate, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(imgupdate, &QToolButton::clicked, this, [this] { BitBtn1Click(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { BitBtn2Click(); });
    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(dbgmaster, &QTableWidget::cellClicked, this, [this](int row, int) { dbgmasterCellClick(row); });
    connect(dbgmedaid, &QTableWidget::cellClicked, this, [this](int row, int) { dbgmedaidCellClick(row); });
    connect(dbgscheme, &QTableWidget::cellClicked, this, [this](int row, int) { dbgschemeCellClick(row); });
    connect(edtempno, &QLineEdit::editingFinished, this, [this] { edtempnoExit(); });
    onEmployeeNumberClick(edtempno, [this] { edtempnoClick(); });
    connect(cmbsort, &QComboBox::currentTextChanged, this, [this] {
        // FormActivate sets up the sort combo under loading_, and that must not trigger a refill.
        if (loading_) return;
        ComboBoxField sortBox(cmbsort);
        LookupComboField look(dblpname);
        // The order is changed first, since fillEmployees copies the rows in the order the table
        // delivers them. Afterwards the table is put back on the employee in hand.
        n232chgorder(sortBox, &look);
        fillEmployees();
        if (employeeShown_) locateCurrent();
    });
    connect(dblpname, &QComboBox::activated, this, [this](int index) {
        if (loading_ || index < 0) return;
        // Copied out before savePrompt: a save there shows the saved employee again and moves the
        // selection of this drop-down.
        const QString number = dblpname->itemData(index).toString();
        if (number == ctx().m1number || !savePrompt()) return;
        ctx().m1number = number;
        if (locateCurrent()) showEmployee();
    });

    // The Yes/No combos: entry, exit, change and double-click through the shared handlers (which
    // mark the change when the text differs from the text of entry); each combo's own work follows.
    auto wire = [this](QComboBox* box, ComboHandlers::Handler change, std::function<void()> after) {
        ComboHandlers h;
        h.enter = n09entercmb;
        h.exit = n22cmbbackchg;
        h.change = std::move(change);
        h.dblclick = n04dblyes;
        h.after = std::move(after);
        // Reports the box as inactive while the screen fills it, so loaded values are not taken
        // for changes by the user.
        h.active = [this] { return !loading_; };
        wireCombo(box, h);
    };
    // Deduction combo: the combos applied again.
    wire(cmbpaymedaid, n01chgyes, [this] {
        paymedaid_ = payMedaidCode(cmbpaymedaid->currentText(), cmbusemedaid->currentText());
        applyCombos();
    });
    // Tables combo: the code, the record combo, the details and the contributions.
    wire(cmbusemedaid, n01chgyes, [this] {
        // "N" cannot arise here, because applyCombos hides this combo whenever no deduction is
        // made.
        paymedaid_ = isYes(cmbusemedaid) ? kY : QStringLiteral("A");
        // recordVisibility comes first: it may set the record combo to Yes, and detailsBlock reads
        // that combo. The contributions follow once the panels are settled.
        recordVisibility();
        detailsBlock();
        workContributions();
    });
    wire(cmbrecord, n01chgyes, [this] {
        detailsBlock();
        // The scheme is looked up before the contributions are worked, as it supplies their rates.
        // For an employee without a scheme this also stores the company's default one.
        if (isYes(cmbrecord))
            locateEmployeeScheme();
        workContributions();
    });
    wire(cmbself, n01chgyes, [this] {
        cover_.self = isYes(cmbself);
        workContributions();
    });
    wire(cmbwife, n02chgno, [this] {
        cover_.spouse = isYes(cmbwife);
        workContributions();
    });
    wire(cmbstopmed, n02chgno, [this] {
        const bool left = isYes(cmbstopmed);
        dtpstopmed->setVisible(left);
        // Switching to Yes proposes the pay date when the picker holds none. Switching back to No
        // hides the picker but keeps its date; the save then writes a blank.
        if (left && dateText(dtpstopmed).isEmpty())
            setDate(dtpstopmed, ctx().c2paydate);
    });
    // A picked date is marked as a change against the date the picker showed with the employee.
    for (QDateEdit* picker : {dtpjoinmed, dtpstopmed})
        connect(picker, &QDateEdit::dateChanged, this, [this, picker] {
            // Going by the date kept at load time, picking the original date again does not raise
            // the flag.
            if (!loading_ && dateText(picker) != entryTextOf(picker)) markChanged();
        });
    // The membership number and the three counts: entry and exit through the shared handlers.
    const auto loaded = [this] { return !loading_; };
    wireEdit(Edtmedaidno, {n08enteredit, n21edtbackchg, [this] { keepEntryText(Edtmedaidno); }, loaded});
    // Each box is tied to its count inside cover_. The pointers stay good for the life of the
    // screen, because cover_ is a member and is assigned in place, never replaced.
    const std::pair<QLineEdit*, int*> counts[] = {
        {edtmkids, &cover_.kids}, {edtmnkids, &cover_.notcovered}, {edtdeps, &cover_.deps}};
    for (const auto& [count, value] : counts)
        wireEdit(count, {n08enteredit, [this, count, value](TextField& f) { countExit(count, *value, f); }, nullptr, loaded});
}

void Tqvmedical::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Loading is done on the first showing only; a later show event leaves the employee and
    // unsaved entries alone.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvmedical::FormActivate()
{
    Context& c = ctx();
    a003startup();
    // Means that nothing has been read since the tables were opened, so the first showEmployee may
    // skip its refresh. showEmployee turns it off for those that follow.
    recordShown_ = true;
    oneEmployee_ = c.calledfrom == QLatin1String("T");
    Tqvdtm& d = dm();
    d.qvmschemetbl.setFiltered(false);
    d.qvmedaidtbl.setFiltered(false);
    // With a single employee the filter on the master table is left as the calling screen set it.
    if (!oneEmployee_)
        d.qvmastertbl.setFiltered(false);
    d.qvmastertbl.ensureOpen();
    d.qvmoneytbl.ensureOpen();
    d.qvmedaidtbl.ensureOpen();
    d.qvmschemetbl.ensureOpen();
    d.qvdatestbl.ensureOpen();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    fillSocieties();
    // Guards the combos while they are preset, or their handlers would refill the list and work
    // contributions before an employee is there.
    loading_ = true;
    setCombo(cmbusemedaid, kYes);
    if (!oneEmployee_) {
        c.listtype = QStringLiteral("V");
        ComboBoxField sortBox(cmbsort);
        LookupComboField look(dblpname);
        n225startmsort(sortBox, nullptr, &look);
    }
    loading_ = false;
    c.changed = kN;

    if (oneEmployee_) {
        for (QWidget* w : {static_cast<QWidget*>(btnnext), static_cast<QWidget*>(btnprior),
                           static_cast<QWidget*>(dbgmaster), DBNav1, static_cast<QWidget*>(dblpname), static_cast<QWidget*>(cmbsort)})
            w->hide();
        edtempno->setReadOnly(true);
        lblfirst->setText(QStringLiteral("Fullname"));
        // The remembered number has priority; without one the current m1number is used.
        c.m1number = c.savedemp.isEmpty() ? c.m1number : c.savedemp;
        a80readmaster();
        // Both conditions count: the read must succeed and the table must stand on that row, since
        // showEmployee takes its values from the row and not from the number.
        if (c.foundflag == kY && locateCurrent())
            showEmployee();
        else
            clearEmployee();
    } else {
        c.staffscope = QStringLiteral("C");
        c.screenstart = kY;
        g11startmaster();
        fillEmployees();
        // An employee is shown at the start only when the option is not "N" and a number is known.
        // Otherwise the screen opens empty with the cursor in the number box.
        if (c.c2showfirst != kN && !c.m1number.isEmpty()) {
            e51locatemaster();
            if (c.foundflag == kY)
                showEmployee();
            else
                clearEmployee();
        } else {
            clearEmployee();
            edtempno->setFocus();
        }
    }
    // Reset once more, so whatever the filling did to the flag does not lead to a save question on
    // an untouched employee.
    c.changed = kN;
}

bool Tqvmedical::locateCurrent()
{
    // Puts qvmastertbl on the shared company and number and tells whether that row exists. Code
    // that reads or edits the master row depends on this position, so it is called again after
    // steps that may have moved the table.
    const Context& c = ctx();
    return dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number},
                                                Locate::CaseInsensitive);
}

void Tqvmedical::fillEmployees()
{
    Table& t = dm().qvmastertbl.ensureOpen();
    // The walk below runs the table to its end, so the current number is remembered and the row
    // located again afterwards.
    const QString keep = ctx().m1number;
    loading_ = true;
    dbgmaster->setRowCount(0);
    dblpname->clear();
    for (t.first(); !t.eof(); t.next()) {
        if (t.field("m1comp").asString().compare(ctx().c2comp, Qt::CaseInsensitive) != 0)
            continue;
        const QString number = t.field("m1number").asString();
        const int row = dbgmaster->rowCount();
        dbgmaster->insertRow(row);
        const QString cells[] = {t.field("m1ppt").asString(), number, t.field("m1first").asString(), t.field("m1name").asString()};
        for (int col = 0; col < 4; ++col)
            dbgmaster->setItem(row, col, new QTableWidgetItem(cells[col]));
        // List and drop-down are filled in the same pass, so a row number in one is the index of
        // the same employee in the other; showEmployee relies on this. The number is also kept as
        // data on the first cell, from where clicks read it.
        dbgmaster->item(row, 0)->setData(Qt::UserRole, number);
        dblpname->addItem(t.field("m1name").asString(), number);
    }
    loading_ = false;
    if (!keep.isEmpty())
        t.locate(QStringLiteral("m1comp;m1number"), {ctx().c2comp, keep}, Locate::CaseInsensitive);
}

void Tqvmedical::fillSocieties()
{
    // Other companies' societies are skipped. The walk leaves the table at its end, so a society
    // must be looked up again before its schemes can be listed.
    Table& t = dm().qvmedaidtbl.ensureOpen();
    dbgmedaid->setRowCount(0);
    for (t.first(); !t.eof(); t.next()) {
        if (t.field("m4comp").asString().compare(ctx().c2comp, Qt::CaseInsensitive) != 0)
            continue;
        const int row = dbgmedaid->rowCount();
        dbgmedaid->insertRow(row);
        dbgmedaid->setItem(row, 0, new QTableWidgetItem(t.field("m4medaid").asString()));
        dbgmedaid->setItem(row, 1, new QTableWidgetItem(t.field("m4name").asString()));
    }
}

void Tqvmedical::fillSchemes()
{
    // QVMSCHEME follows the society on which QVMEDAID stands.
    Table& t = dm().qvmschemetbl.ensureOpen();
    // Both callers look up the society before they call this. Afterwards the scheme table stands
    // at its end, so its current row can no longer be used.
    dbgscheme->setRowCount(0);
    for (t.first(); !t.eof(); t.next()) {
        if (t.field("m6comp").asString().compare(ctx().c2comp, Qt::CaseInsensitive) != 0)
            continue;
        const int row = dbgscheme->rowCount();
        dbgscheme->insertRow(row);
        dbgscheme->setItem(row, 0, new QTableWidgetItem(t.field("m6medaid").asString()));
        dbgscheme->setItem(row, 1, new QTableWidgetItem(t.field("m6scheme").asString()));
        dbgscheme->setItem(row, 2, new QTableWidgetItem(t.field("m6desc").asString()));
    }
}

void Tqvmedical::clearEmployee()
{
    loading_ = true;
    // With nobody shown, saveEmployee has nothing to write and reports success, so moves and
    // closing are not held up.
    employeeShown_ = false;
    shownNumber_.clear();
    edtempno->clear();
    edtfirst->clear();
    for (QLineEdit* e : {edtmedaid, edtmdesc, edtscheme, edtdesc, Edtmedaidno, edtstart, edtenddate, edtmkids, edtmnkids, edtdeps})
        e->clear();
    // Empty cover and zero rates make the final workContributions produce zeros in place of the
    // last employee's amounts.
    cover_ = {};
    rates_ = {};
    loading_ = false;
    workContributions();
}

bool Tqvmedical::refreshShown()
{
    Tqvdtm& d = dm();
    // The master table is not in this list of detail tables. A false result makes showEmployee
    // clear the screen instead of showing a row that could not be read again.
    return refreshEmployeeForOtherStations({&d.qvmoneytbl, &d.qvmedaidtbl, &d.qvmschemetbl, &d.qvdatestbl});
}

void Tqvmedical::showEmployee()
{
    Context& c = ctx();
    // In multi-user use every employee after the first is read afresh before his row is used.
    if (!recordShown_ && !dm().qvmastertbl.ensureOpen().isEmpty()) {
        // The number is taken from the row on which the table stands, which is the employee about
        // to be shown, before the refresh.
        c.m1number = dm().qvmastertbl.field("m1number").asString();
        if (!refreshShown()) {
            clearEmployee();
            c.changed = kN;
            return;
        }
    }
    recordShown_ = false;
    e52masterfields();
    Table& m = dm().qvmastertbl;
    // From here to the end of loadDates the handlers are held off; otherwise setting one combo
    // would act on boxes that still belong to the previous employee.
    loading_ = true;
    employeeShown_ = true;
    shownNumber_ = c.m1number;
    edtempno->setText(c.m1number);
    if (oneEmployee_)
        edtfirst->setText(c.empfullname.trimmed().isEmpty() ? c.m1first + QLatin1Char(' ') + c.m1name : c.empfullname);
    else
        edtfirst->setText(knownAsName(c.m1nickname, c.m1first, c.m1name));
    if (!oneEmployee_) {
        // The row found serves for both controls, since they were filled in the same order.
        for (int row = 0; row < dbgmaster->rowCount(); ++row)
            if (dbgmaster->item(row, 0)->data(Qt::UserRole).toString() == c.m1number) {
                dbgmaster->selectRow(row);
                dblpname->setCurrentIndex(row);
                break;
            }
    }

    paymedaid_ = m.field("m1paymedaid").asString();
    // A blank or unknown code is treated as "A", in agreement with payMedaidTexts.
    if (paymedaid_ != kY && paymedaid_ != kN)
        paymedaid_ = QStringLiteral("A");
    QString member = m.field("m1medmember").asString();
    // A deduction implies that details are recorded, whatever is stored. The stored flag decides
    // only when the code is "N", and a blank flag then means No.
    if (paymedaid_ != kN)
        member = kY;
    else if (member.isEmpty())
        member = kN;
    // Not shown on the screen; kept so that writeEmployee can write it back as it was loaded.
    mednst_ = m.field("m1mednst").asString();
    cover_.self = m.field("m1self").asString() == kY;
    cover_.spouse = m.field("m1wife").asString() == kY;
    cover_.kids = m.field("m1mkids").asInteger();
    cover_.notcovered = m.field("m1mnkids").asInteger();
    cover_.deps = m.field("m1deps").asInteger();
    edtmkids->setText(QString::number(cover_.kids));
    edtmnkids->setText(QString::number(cover_.notcovered));
    edtdeps->setText(QString::number(cover_.deps));
    setCombo(cmbself, cover_.self ? kYes : kNo);
    setCombo(cmbwife, cover_.spouse ? kYes : kNo);
    Edtmedaidno->setText(m.field("m1medaidno").asString());
    // These texts become the starting point against which the shared exit handlers judge a change.
    for (QLineEdit* shown : {edtmkids, edtmnkids, edtdeps, Edtmedaidno})
        keepEntryText(shown);
    edtmedaid->setText(m.field("m1medaid").asString());
    edtscheme->setText(m.field("m1mscheme").asString());
    edtmdesc->clear();
    edtdesc->clear();
    setCombo(cmbrecord, member == kY ? kYes : kNo);
    const PayMedaidTexts texts = payMedaidTexts(paymedaid_);
    setCombo(cmbpaymedaid, texts.deduct);
    setCombo(cmbusemedaid, texts.tables);
    // The previous employee's rates must not survive: if no scheme is looked up or found, the
    // contributions come out as zero.
    rates_ = {};
    loadDates();
    loading_ = false;
    // Runs after loading_ is off and the boxes hold the new employee, because the scheme lookup
    // takes its codes from those boxes.
    applyCombos();
    // Last, so that nothing done while showing the employee counts as a user's change.
    c.changed = kN;
}

void Tqvmedical::applyCombos()
{
    // Settles everything that follows from the combos: the tables choice is offered only with a
    // deduction, the code is formed from both answers, and the scheme is looked up when details
    // are recorded. The contributions come last because they need the rates and the final combo
    // texts.
    const bool deduct = cmbpaymedaid->currentText() != kNo;
    cmbusemedaid->setVisible(deduct);
    lblusemedaid->setVisible(deduct);
    paymedaid_ = deduct ? (cmbusemedaid->currentText() != kNo ? kY : QStringLiteral("A")) : kN;
    if (isYes(cmbrecord))
        locateEmployeeScheme();
    recordVisibility();
    detailsBlock();
    workContributions();
}

void Tqvmedical::locateEmployeeScheme()
{
    Context& c = ctx();
    if (!employeeShown_)
        return;
    // The codes come from the boxes and not from the master row, so a scheme picked but not yet
    // saved is respected.
    c.medaidcode = edtmedaid->text();
    c.m1mscheme = edtscheme->text();
    bool found = false;
    if (c.m1mscheme.trimmed().isEmpty()) {
        // No scheme yet: the company's default society and its first scheme, stored at once.
        c.medaidcode = c.q1compmedaid.leftJustified(3, QLatin1Char(' '));
        f106justrdmedaid();
        if (c.foundflag == kY) {
            f107firstmscheme();
            found = c.foundflag == kY;
        }
        // Both lookups must succeed, the default society and a first scheme in it, before anything
        // is stored.
        if (found) {
            try {
                // A transaction of its own, separate from Save: the default scheme remains on the
                // employee even if the user leaves without saving. An error is shown and leaves
                // the transaction uncommitted.
                RunTransaction run;
                if (!locateCurrent())
                    throw DbError(kInvalidEmployeeNumber);
                Table& m = dm().qvmastertbl;
                m.edit();
                m.field("m1medaid").setString(c.medaidcode);
                m.field("m1mscheme").setString(c.m1mscheme);
                m.post();
                run.commit();
            } catch (const DbError& e) {
                dialogs().message(e.message());
            }
        }
    } else {
        f104locatemedaid();
        found = c.foundflag == kY;
    }
    fillSchemes();
    // The earlier value is put back at the end instead of false, so a caller that is itself
    // loading stays protected.
    const bool wasLoading = loading_;
    loading_ = true;
    edtmedaid->setText(c.medaidcode.trimmed());
    edtmdesc->setText(c.medaidname);
    if (!found) {
        loading_ = wasLoading;
        // Rates are emptied before the message, so the contributions worked next are zero and not
        // those of another scheme.
        rates_ = {};
        dialogs().message(QStringLiteral("No Schemes for Medical Aid ") + c.medaidcode + QStringLiteral(" Scheme ")
                          + c.m1mscheme + QStringLiteral(" for Employee Number ") + c.m1number);
        return;
    }
    // The scheme's fields were read when it was found (the grid fill moves the cursor).
    edtscheme->setText(c.m1mscheme);
    edtdesc->setText(c.schemedesc);
    // The values go in by position, the four employee rates first and then the four company rates;
    // a change to the order of the fields in SchemeRates would mix them up silently.
    rates_ = {c.schemeself, c.schemespouse, c.schemekids, c.schemedeps,
              c.schemecself, c.schemecspouse, c.schemeckids, c.schemecdeps};
    loading_ = wasLoading;
}

void Tqvmedical::loadDates()
{
    Context& c = ctx();
    // Cleared before the read, so an employee for whom no dates are read does not show those of
    // the one before.
    c.d3start.clear();
    c.d3end.clear();
    c.d3joinmed.clear();
    c.d3stopmed.clear();
    d09readmeddates();
    // The master table is put on the employee again after the dates are read, as showing and
    // saving work from that row.
    locateCurrent();
    edtstart->setText(c.d3start);
    setDate(dtpjoinmed, c.d3joinmed);
    edtenddate->setText(c.d3end);
    // There is no separate stored flag: a stop date that is not blank is what makes the answer
    // Yes.
    const bool stopped = !c.d3stopmed.trimmed().isEmpty();
    setDate(dtpstopmed, c.d3stopmed);
    setCombo(cmbstopmed, stopped ? kYes : kNo);
    for (QDateEdit* picker : {dtpjoinmed, dtpstopmed})
        keepEntryText(picker, dateText(picker));
}

void Tqvmedical::recordVisibility()
{
    // When the tables are used for a deduction, recording the details is not a choice: the combo
    // is set to Yes and hidden. Doing so under loading_ keeps its own handler from running a
    // second lookup.
    const bool both = isYes(cmbusemedaid) && isYes(cmbpaymedaid);
    if (both) {
        const bool wasLoading = loading_;
        loading_ = true;
        setCombo(cmbrecord, kYes);
        loading_ = wasLoading;
    }
    cmbrecord->setVisible(!both);
    lblrecord->setVisible(!both);
}

void Tqvmedical::detailsBlock()
{
    const bool show = isYes(cmbrecord);
    detailsPanel->setVisible(show);
    if (!show)
        return;
    const bool wasLoading = loading_;
    loading_ = true;
    // The leaving date appears only when the employee has one, and the stop-date picker only when
    // the answer beside it is Yes.
    const bool ended = !edtenddate->text().trimmed().isEmpty();
    edtenddate->setVisible(ended);
    lblenddate->setVisible(ended);
    dtpstopmed->setVisible(isYes(cmbstopmed));
    loading_ = wasLoading;
}

void Tqvmedical::workContributions()
{
    // The amounts have a meaning only when the tables are used for a deduction. While hidden they
    // are not kept up to date, so a change that brings the panel back has to come through here.
    const bool show = isYes(cmbusemedaid) && isYes(cmbpaymedaid);
    contribPanel->setVisible(show);
    if (!show)
        return;
    const MedicalContributions m = medicalContributions(cover_, rates_);
    const std::pair<QLineEdit*, long double> shown[] = {
        {edtself, m.self},   {edtspouse, m.spouse},   {edtkids, m.kids},   {edtdepends, m.deps},
        {edtmnkidsamt, m.notcovered}, {edttotal, m.total}, {edtcself, m.cself}, {edtcspouse, m.cspouse},
        {edtckids, m.ckids}, {edtcdepends, m.cdeps}, {edtctotal, m.ctotal}};
    for (const auto& [edit, value] : shown)
        edit->setText(amountText(value));
}

void Tqvmedical::markChanged() { ctx().changed = kY; }

// A count left: the shared integer handler takes a changed whole number and marks the change (a
// text that is no whole number gets its conversion message); a negative count is refused first.
// A refused count puts the count back and keeps the focus.
void Tqvmedical::countExit(QLineEdit* edit, int& value, TextField& field)
{
    int v = 0;
    const QString message = medicalCountMessage(edit->text(), v);
    if (message == kNegativeCount)
        dialogs().message(message);
    else
        n42(field);
    // With 2 in the box and -1 typed, the message appears, the box returns to 2 and the count in
    // cover_ is untouched.
    if (!message.isEmpty()) {
        edit->setText(QString::number(value));
        edit->setFocus();
        return;
    }
    // value refers to a field of cover_, so it must be set before the contributions are worked.
    // The box is then rewritten from the number that was read.
    value = v;
    edit->setText(QString::number(v));
    workContributions();
}

bool Tqvmedical::checkCounts()
{
    // Checks the boxes once more at save time, because a save can be started while a count box
    // still has the focus and its exit check has not run. It stops at the first bad count.
    for (QLineEdit* edit : {edtmkids, edtmnkids, edtdeps}) {
        int v = 0;
        const QString message = medicalCountMessage(edit->text(), v);
        if (!message.isEmpty()) {
            dialogs().message(message);
            edit->setFocus();
            return false;
        }
    }
    return true;
}

void Tqvmedical::dbgmedaidCellClick(int row)
{
    if (row < 0 || row >= dbgmedaid->rowCount())
        return;
    Context& c = ctx();
    c.medaidcode = dbgmedaid->item(row, 0)->text();
    // The society is looked up before the screen is touched; if it is not found, the shown society
    // and scheme stay.
    f106justrdmedaid();
    if (c.foundflag != kY)
        return;
    // Compared without surrounding blanks, since the box holds the trimmed code and the table may
    // pad it.
    if (c.medaidcode.trimmed() != edtmedaid->text().trimmed())
        markChanged();
    edtmedaid->setText(c.medaidcode.trimmed());
    edtmdesc->setText(c.medaidname);
    f107firstmscheme();
    fillSchemes();
    // foundflag still carries the result of f107firstmscheme, as fillSchemes does not touch it.
    // The first scheme of the society is proposed; the user can pick another in the grid.
    if (c.foundflag == kY) {
        edtscheme->setText(c.m1mscheme);
        edtdesc->setText(c.schemedesc);
        rates_ = {c.schemeself, c.schemespouse, c.schemekids, c.schemedeps,
                  c.schemecself, c.schemecspouse, c.schemeckids, c.schemecdeps};
        workContributions();
    } else {
        // A society without schemes leaves the scheme empty and the rates at zero. While details
        // are recorded, saveEmployee then refuses until a scheme is chosen.
        edtscheme->clear();
        edtdesc->clear();
        rates_ = {};
        workContributions();
        dialogs().message(kNoSchemesForThisAid);
        dbgscheme->setFocus();
    }
}

void Tqvmedical::dbgschemeCellClick(int row)
{
    if (row < 0 || row >= dbgscheme->rowCount())
        return;
    Context& c = ctx();
    // The society is taken from the scheme's own row, so the two codes used for the lookup belong
    // together.
    c.medaidcode = dbgscheme->item(row, 0)->text();
    c.m1mscheme = dbgscheme->item(row, 1)->text();
    f108readmscheme();
    if (c.foundflag != kY)
        return;
    if (c.m1mscheme != edtscheme->text())
        markChanged();
    edtscheme->setText(c.m1mscheme);
    edtdesc->setText(c.schemedesc);
    rates_ = {c.schemeself, c.schemespouse, c.schemekids, c.schemedeps,
              c.schemecself, c.schemecspouse, c.schemeckids, c.schemecdeps};
    workContributions();
}

void Tqvmedical::setCombo(QComboBox* box, const QString& text)
{
    // A text that is not in the list selects the first entry, so the order in which a combo was
    // filled decides its default.
    const int i = box->findText(text);
    box->setCurrentIndex(i < 0 ? 0 : i);
}


void Tqvmedical::setDate(QDateEdit* picker, const QString& date)
{
    const QDate d = QDate::fromString(date.trimmed().replace(QLatin1Char('-'), QLatin1Char('/')), kDateFormat);
    picker->setDate(d.isValid() && d > kNoDate ? d : kNoDate);
}

QString Tqvmedical::dateText(const QDateEdit* picker) const
{
    // Turns kNoDate back into an empty text, so a missing date survives loading and saving as
    // blank.
    return picker->date() <= kNoDate ? QString() : picker->date().toString(kDateFormat);
}

// ---- save ----

bool Tqvmedical::BitBtn1Click() { return saveEmployee(true); }

bool Tqvmedical::saveEmployee(bool thenLeave)
{
    // Returns true when the caller may go on. The checks run from cheap to costly, and nothing is
    // written until they have passed. thenLeave is false when savePrompt calls, as a move or a
    // close follows there.
    Context& c = ctx();
    if (c.accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquireOnly);
        edtempno->setFocus();
        return false;
    }
    // Nobody is shown, so there is nothing to save. This counts as success, and a direct save
    // closes the screen.
    if (!employeeShown_ || shownNumber_.isEmpty()) {
        if (thenLeave)
            closeScreen();
        return true;
    }
    // Scheme and society are required only when details are recorded; an employee without them can
    // be saved with the record answer at No.
    if (isYes(cmbrecord)) {
        if (edtscheme->text().trimmed().isEmpty()) {
            dialogs().message(kEnterMedicalScheme);
            btnexit->setFocus();
            return false;
        }
        if (edtmedaid->text().trimmed().isEmpty()) {
            dialogs().message(kEnterMedicalAid);
            btnexit->setFocus();
            return false;
        }
    }
    if (!checkCounts())
        return false;
    // Asked immediately before the write, after the entries have proved good.
    if (majorRunLocked())
        return false;
    if (!writeEmployee())
        return false;
    // Cleared before the screen may close, otherwise closeScreen would ask about entries that have
    // just been saved.
    c.changed = kN;
    c.m1number = shownNumber_;
    // The employee is read back from the table, so the screen shows what was stored.
    if (locateCurrent())
        showEmployee();
    if (oneEmployee_ && thenLeave)
        closeScreen();
    return true;
}

bool Tqvmedical::writeEmployee()
{
    Context& c = ctx();
    int kids = 0, notcovered = 0, deps = 0;
    // The returned messages are ignored because saveEmployee has already run checkCounts. The
    // counts are read from the boxes and not from cover_, so a number typed in a box not yet left
    // is saved too.
    medicalCountMessage(edtmkids->text(), kids);
    medicalCountMessage(edtmnkids->text(), notcovered);
    medicalCountMessage(edtdeps->text(), deps);
    const QString paymedaid = payMedaidCode(cmbpaymedaid->currentText(), cmbusemedaid->currentText());
    // The shared flag is not part of the database transaction, so its old value is kept to be
    // restored by hand if the write fails.
    const QString oldFlag = c.p7flag87;
    try {
        RunTransaction run;
        c.m1number = shownNumber_;
        // Located again inside the transaction, so the edit cannot land on another employee's row;
        // if the row is gone, nothing is written.
        if (!locateCurrent())
            throw DbError(kInvalidEmployeeNumber + QStringLiteral(" ") + shownNumber_);
        Table& m = dm().qvmastertbl;
        m.edit();
        m.field("m1wife").setString(cmbwife->currentText() == kNo ? kN : kY);
        m.field("m1self").setString(cmbself->currentText() == kNo ? kN : kY);
        m.field("m1paymedaid").setString(paymedaid);
        m.field("m1medmember").setString(yn(cmbrecord));
        m.field("m1medaid").setString(edtmedaid->text());
        m.field("m1mscheme").setString(edtscheme->text());
        m.field("m1medaidno").setString(Edtmedaidno->text());
        m.field("m1deps").setInteger(deps);
        m.field("m1mkids").setInteger(kids);
        m.field("m1mnkids").setInteger(notcovered);
        // Goes back exactly as showEmployee loaded it.
        m.field("m1mednst").setString(mednst_);
        m.post();

        // The dates row follows the master row.
        Table& d = dm().qvdatestbl.ensureOpen();
        // An empty table here means that this employee has no dates row yet, so one is added and
        // given its key fields; otherwise the existing row is edited.
        if (d.isEmpty()) {
            d.append();
            d.field("d3comp").setString(c.c2comp);
            d.field("d3number").setString(shownNumber_);
        } else {
            d.edit();
        }
        d.field("d3joinmed").setString(dateText(dtpjoinmed));
        // With the answer at No a blank is stored, even if the hidden picker still holds a date.
        d.field("d3stopmed").setString(isYes(cmbstopmed) ? dateText(dtpstopmed) : QString());
        d.post();

        // The flag is set before a70salgen and inside the same transaction, so it is committed
        // together with the master and dates rows or not at all.
        c.p7flag87 = kN;
        a70salgen();
        run.commit();
    } catch (const DbError& e) {
        // Reached after the transaction object has been destroyed without a commit. The shared
        // flag is brought back in line and the entries stay on the screen.
        c.p7flag87 = oldFlag;
        dialogs().message(e.message());
        return false;
    }
    return true;
}

// ---- moving and closing ----

bool Tqvmedical::savePrompt()
{
    // True means the screen may move on: nothing was changed, the user gave up the changes, or
    // they were saved. A save that is refused or fails returns false, and the caller must then
    // stay on the employee.
    Context& c = ctx();
    if (c.changed != kY)
        return true;
    if (!dialogs().confirm(kSaveQuestion)) {
        c.changed = kN;
        return true;
    }
    // Save's checks and write; the screen stays for the move that follows.
    return saveEmployee(false);
}

void Tqvmedical::move(bool next)
{
    Context& c = ctx();
    if (!savePrompt())
        return;
    // Multi-user: the list and the employee are read afresh before stepping.
    if (employeeShown_ && !recordShown_) {
        // The step starts from the employee on view; the shared number may have been set to
        // something else meanwhile.
        c.m1number = shownNumber_;
        refreshShown();
    }
    if (!locateCurrent())
        return;
    c.navdirection = next ? kY : kN;
    a11nextmaster();
    // No further employee in that direction closes the screen instead of staying on the last one.
    if (c.foundflag != kY) {
        closeScreen();
        return;
    }
    showEmployee();
}

void Tqvmedical::btnnextClick() { move(true); }
void Tqvmedical::btnpriorClick() { move(false); }

void Tqvmedical::dbgmasterCellClick(int row)
{
    if (row < 0 || row >= dbgmaster->rowCount())
        return;
    const QString number = dbgmaster->item(row, 0)->data(Qt::UserRole).toString();
    if (number == shownNumber_ && employeeShown_)
        return;
    if (!savePrompt())
        return;
    // Set after savePrompt, because a save sets the shared number back to the employee just saved.
    ctx().m1number = number;
    if (locateCurrent())
        showEmployee();
}

void Tqvmedical::DBNav1Click(const QString& which)
{
    if (oneEmployee_ || !savePrompt())
        return;
    // An empty number tells the helper that no employee is on view to step from.
    if (stepEmployeeNavigator(which, employeeShown_ ? shownNumber_ : QString()))
        showEmployee();
}

void Tqvmedical::edtempnoClick()
{
    if (oneEmployee_ || loading_)
        return;
    // A refused save keeps the employee, his edits and his number.
    if (!savePrompt())
        return;
    edtempno->clear();
}

void Tqvmedical::edtempnoExit()
{
    if (oneEmployee_ || loading_)
        return;
    Context& c = ctx();
    const QString typed = edtempno->text();
    // Leaving the box without a new number does nothing, so unsaved entries are neither asked
    // about nor reloaded.
    if (typed.trimmed() == shownNumber_.trimmed() && employeeShown_)
        return;
    if (!savePrompt()) {
        edtempno->setText(shownNumber_);
        return;
    }
    // Multi-user: what other stations wrote is taken in before the typed employee's row is read
    // (reading it may store repairs, which must not be made on a row held from before).
    if (employeeShown_ && !recordShown_) {
        c.m1number = shownNumber_;
        refreshShown();
    }
    c.m1number = shownNumber_;
    c.entrytext = shownNumber_;
    LineEditField field(edtempno);
    n13rdempno(&field);
    // The employee changes only if a number was typed, the read found it and the master table
    // stands on it. Otherwise the box returns to the number on view.
    if (c.foundflag == kY && !typed.trimmed().isEmpty() && locateCurrent())
        showEmployee();
    else if (employeeShown_)
        edtempno->setText(shownNumber_);
}

bool Tqvmedical::closeScreen()
{
    // Returns false when a refused save keeps the screen open. Once closing_ is set the question
    // is not put again, which matters because closeEvent can arrive after this method.
    if (!closing_ && !savePrompt())
        return false;
    closing_ = true;
    Tqvdtm& d = dm();
    // For a single employee the master tables stay open, and their filter is not touched, for the
    // screen that opened this one.
    if (!oneEmployee_) {
        d.qvmastertbl.setFiltered(false);
        d.qvmastertbl.close();
        d.qvmoneytbl.close();
        d.qvpmastertbl.close();
    }
    try {
        // An error here is reported but does not stop the closing; the remaining tables are still
        // closed.
        a70salgen();
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
    d.qvmedaidtbl.close();
    d.qvmschemetbl.close();
    d.qvdatestbl.close();
    // Goes directly to the base class: reject is overridden to call closeScreen, so using it here
    // would come back to this method.
    QDialog::done(QDialog::Rejected);
    return true;
}

void Tqvmedical::BitBtn2Click() { closeScreen(); }

// QDialog answers Esc with reject, so the override gives that route the same save question and
// table closing as the Exit button.
void Tqvmedical::reject() { closeScreen(); }

void Tqvmedical::closeEvent(QCloseEvent* e)
{
    // The window's close box also runs through closeScreen. When closing is already under way the
    // event is accepted at once, and a refused save ignores it so the window stays.
    if (closing_ || closeScreen())
        e->accept();
    else
        e->ignore();
}

void installMedicalScreen()
{
    screens().registerScreen(QStringLiteral("Tqvmedical"),
                             [](QWidget* parent) -> QDialog* { return new Tqvmedical(parent); });
}

} // namespace qv
