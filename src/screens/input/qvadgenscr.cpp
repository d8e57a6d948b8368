/*
 * Gathers the settings of one mass change to employees' pay data and hands them to runAdgen. The
 * constructor builds the widgets and handlers, then FormActivate fills the lists and picks option
 * 1. From there genoption_ rules the screen: chooseOption and cmbadExit change it, and arrange
 * shows the boxes it needs. List clicks go through takeRow, which fills the boxes and the fields
 * behind them, such as createcode_, council_ and bank_. generate turns all this into one
 * AdgenRequest, has it checked and confirmed, and only then starts the run.
 */
#include "screens/input/qvadgenscr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/input/inputcontrols.h"
#include "screens/input/inputscreenhelpers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;



// Starts hidden, because arrange() and the handlers of the pay-point and grade boxes decide when a
// list is seen. takeRow reads the key from the first column and the text from the second, so a new
// list must keep that order.
QTableWidget* grid(QWidget* parent, const char* name, const QString& codeHeading, const QString& descHeading)
{
    QTableWidget* g = makeGrid(parent, name, {codeHeading, descHeading}, GridForm{.oneRow = false, .rowHeads = true, .stretchLast = true});
    g->hide();
    return g;
}

using inputscr::amountOf;

} // namespace

Tqvadgen::Tqvadgen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvadgen"));
    setWindowTitle(QStringLiteral("Allowance and Deduction Generation"));
    a003startup();   // the company as stored: captions and lists follow it
    auto* top = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    head->addWidget(edtcompany);
    head->addWidget(edtcompanyname, 1);
    top->addLayout(head);

    auto* body = new QHBoxLayout;
    RadioGroup1 = makeNamed<QGroupBox>(this, "RadioGroup1", QStringLiteral("Choose Generation Option"));
    auto* radioGrid = new QGridLayout(RadioGroup1);
    radios_ = new QButtonGroup(this);
    int i = 0;
    // The button id is the option number, so idClicked can pass it straight to chooseOption. i
    // counts only the places, 19 to a column: the button with i = 20 lands in row 1 of column 1.
    for (const AdgenOption& o : adgenOptions()) {
        auto* r = makeNamed<QRadioButton>(RadioGroup1, o.radio, adgenRadioCaption(o.number));
        radios_->addButton(r, o.number);
        radioGrid->addWidget(r, i % 19, i / 19);
        rdb_.insert(o.number, r);
        ++i;
    }
    // idClicked comes from a click and not from setChecked, so chooseOption() and cmbadExit() can
    // tick a button without being called again.
    connect(radios_, &QButtonGroup::idClicked, this, [this](int id) { chooseOption(id); });
    body->addWidget(RadioGroup1);

    auto* form = new QGridLayout;
    int row = 0;
    auto addRow = [&](QLabel* l, QWidget* a, QWidget* b = nullptr) {
        if (l) form->addWidget(l, row, 0);
        form->addWidget(a, row, 1);
        if (b) form->addWidget(b, row, 2);
        ++row;
    };
    lblad = makeLabel(this, "lblad", QStringLiteral("Allowance or Deduction"));
    cmbad = makeCombo(this, "cmbad", {QStringLiteral("Allowance"), QStringLiteral("Deduction")},
                      ComboForm{.editable = true, .current = QStringLiteral("Allowance")});
    addRow(lblad, cmbad);
    edtcode = makeEdit(this, "edtcode", true);
    edtdesc = makeEdit(this, "edtdesc", true);
    addRow(makeLabel(this, "lblcode", QStringLiteral("Code")), edtcode, edtdesc);
    edtdedn = makeEdit(this, "edtdedn", true);
    edtddesc = makeEdit(this, "edtddesc", true);
    addRow(makeLabel(this, "lbldedn", QStringLiteral("Deduction")), edtdedn, edtddesc);
    lblfcode = makeLabel(this, "lblfcode", QStringLiteral("Original Allowance"));
    edtfcode = makeEdit(this, "edtfcode", true);
    edtfdesc = makeEdit(this, "edtfdesc", true);
    addRow(lblfcode, edtfcode, edtfdesc);
    lblamt = makeLabel(this, "lblamt", QStringLiteral("Amount"));
    edtamt = makeEdit(this, "edtamt", false);
    addRow(lblamt, edtamt);
    lblround = makeLabel(this, "lblround", QStringLiteral("Round Amount Up to Nearest"));
    cmbround = makeCombo(this, "cmbround", {"0", "1", "10", "100", "1000", "10000"},
                         ComboForm{.editable = true, .current = QStringLiteral("1")});
    addRow(lblround, cmbround);
    lblminwage = makeLabel(this, "lblminwage", QString());
    cmbminwage = makeCombo(this, "cmbminwage", {kNo, kYes}, ComboForm{.editable = true, .current = kYes});
    addRow(lblminwage, cmbminwage);
    dtppaydate = makeDate(this, "dtppaydate", QStringLiteral("d/M/yyyy"), DateForm{.calendar = false});
    addRow(makeLabel(this, "lbldate", QStringLiteral("Date")), dtppaydate);
    cmbpmethod = makeCombo(this, "cmbpmethod", paymentMethodItems(false),
                           ComboForm{.editable = true, .current = QStringLiteral("Transfer")});
    addRow(makeLabel(this, "lblpmethod", QStringLiteral("Pay Method")), cmbpmethod);
    cmbusd = makeCombo(this, "cmbusd", {QStringLiteral("ZWG"), QStringLiteral("US$")},
                       ComboForm{.editable = true, .current = QStringLiteral("ZWG")});
    addRow(makeLabel(this, "lblusd", QStringLiteral("ZWG/US$")), cmbusd);
    cmballppts = makeCombo(this, "cmballppts", {kYes, kNo}, ComboForm{.editable = true, .current = kYes});
    edtppt = makeEdit(this, "edtppt", true);
    edtpdesc = makeEdit(this, "edtpdesc", true);
    addRow(makeLabel(this, "lblallppts", QStringLiteral("All Pay Points")), cmballppts, edtppt);
    cmballgrades = makeCombo(this, "cmballgrades", {kYes, kNo}, ComboForm{.editable = true, .current = kYes});
    edtgrade = makeEdit(this, "edtgrade", true);
    edtgdesc = makeEdit(this, "edtgdesc", true);
    addRow(makeLabel(this, "lblallgrades", QStringLiteral("All Grades")), cmballgrades, edtgrade);
    edttograde = makeEdit(this, "edttograde", true);
    edtgdesc2 = makeEdit(this, "edtgdesc2", true);
    addRow(makeLabel(this, "lbltograde", QStringLiteral("To Grade")), edttograde, edtgdesc2);
    cmballmethods = makeCombo(this, "cmballmethods", {kYes, kNo}, ComboForm{.editable = true, .current = kYes});
    addRow(makeLabel(this, "lblallmethods", QStringLiteral("All Pay Methods")), cmballmethods);
    cmbspmethod = makeCombo(this, "cmbspmethod", paymentMethodItems(true), ComboForm{.editable = true, .current = QStringLiteral("All")});
    addRow(makeLabel(this, "lblspmethod", QStringLiteral("Specific Pay Method")), cmbspmethod);
    body->addLayout(form);

    auto* lists = new QVBoxLayout;
    dbgallow = grid(this, "dbgallow", QStringLiteral("Code"), QStringLiteral("Description"));
    dbgdedn = grid(this, "dbgdedn", QStringLiteral("Code"), QStringLiteral("Description"));
    dbgppt = grid(this, "dbgppt", QStringLiteral("Pay Point"), QStringLiteral("Description"));
    dbggrade = grid(this, "dbggrade", QStringLiteral("Grade"), QStringLiteral("Description"));
    dbgnec = grid(this, "dbgnec", QStringLiteral("NEC"), QStringLiteral("Name"));
    dbgbank = grid(this, "dbgbank", QStringLiteral("Bank"), QStringLiteral("Name"));
    dbgbranch = grid(this, "dbgbranch", QStringLiteral("Branch"), QStringLiteral("Name"));
    // One handler serves all these lists: g is captured by value, so each connection keeps its own
    // list, and takeRow tells them apart by comparing pointers.
    for (QTableWidget* g : {dbgallow, dbgdedn, dbgppt, dbggrade, dbgnec, dbgbank, dbgbranch}) {
        lists->addWidget(g);
        connect(g, &QTableWidget::cellClicked, this, [this, g](int r, int) { takeRow(g, r); });
    }
    body->addLayout(lists);
    top->addLayout(body);

    auto* run = new QHBoxLayout;
    edtstarttime = makeEdit(this, "edtstarttime", true);
    edtcurrenttime = makeEdit(this, "edtcurrenttime", true);
    edtytdemp = makeEdit(this, "edtytdemp", true);
    edtytd = makeEdit(this, "edtytd", true);
    edtnumber = makeEdit(this, "edtnumber", true);
    edtname = makeEdit(this, "edtname", true);
    for (QLineEdit* e : {edtstarttime, edtcurrenttime, edtytdemp, edtytd, edtnumber, edtname}) {
        run->addWidget(e);
        e->hide();
    }
    top->addLayout(run);

    auto* buttons = new QHBoxLayout;
    btngen = makeButton(this, "btngen", QStringLiteral("&Generate Amounts"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program"),
                         ButtonForm{.hint = QStringLiteral("Click here or Press the Escape Button to exit this screen")});
    for (QPushButton* b : {btngen, btnexit}) buttons->addWidget(b);
    top->addLayout(buttons);
    connect(btngen, &QPushButton::clicked, this, &Tqvadgen::generate);
    connect(btnexit, &QPushButton::clicked, this, &QDialog::reject);

    connect(cmbad, &QComboBox::textActivated, this, [this] { cmbadExit(); });
    connect(cmbad->lineEdit(), &QLineEdit::editingFinished, this, [this] { cmbadExit(); });
    connect(edtamt, &QLineEdit::editingFinished, this, [this] { edtamtExit(); });
    // An editable box raises this signal while it is typed in, so a text that is neither word
    // turns into kYes at once. That setCurrentText calls the handler again; the inner call hides
    // the widgets and the outer one repeats it with one = false.
    connect(cmballppts, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        const bool one = t == kNo;
        if (!one && t != kYes) cmballppts->setCurrentText(kYes);
        for (QWidget* w : {static_cast<QWidget*>(edtppt), static_cast<QWidget*>(edtpdesc), static_cast<QWidget*>(dbgppt)})
            w->setVisible(one);
    });
    connect(cmballgrades, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        const bool one = t == kNo;
        if (!one && t != kYes) cmballgrades->setCurrentText(kYes);
        // Option 23 works from a grade whatever this box says, so the grade boxes stay visible
        // while genoption_ is 23.
        for (QWidget* w : {static_cast<QWidget*>(edtgrade), static_cast<QWidget*>(edtgdesc), static_cast<QWidget*>(dbggrade)})
            w->setVisible(one || genoption_ == 23);
    });
    connect(cmballmethods, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { cmbspmethod->setVisible(t == kNo); });
    // The rounding step chosen stays: the run rounds to it (an unlisted text is taken as 1).
    connect(cmbround->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // Only a text that is no number, or a negative one, becomes 1: "abc" and "-5" do, while
        // 25, though not on the list, stays and goes to the run as the step.
        bool ok = false;
        const double step = cmbround->currentText().toDouble(&ok);
        if (!ok || step < 0) cmbround->setCurrentText(QStringLiteral("1"));
    });
    // Selecting text in the to-grade box aims the next click on the grade list at that box.
    connect(edttograde, &QLineEdit::selectionChanged, this, [this] { toGradeNext_ = true; dbggrade->show(); });

    // double-clicks step through each box's entries
    stepOnDoubleClick(cmbad, {QStringLiteral("Allowance"), QStringLiteral("Deduction")}, [this] { cmbadExit(); });
    for (QComboBox* b : {cmballppts, cmballgrades, cmballmethods}) stepOnDoubleClick(b, {kYes, kNo});
    stepOnDoubleClick(cmbminwage, {kNo, kYes});
    stepOnDoubleClick(cmbusd, {QStringLiteral("ZWG"), QStringLiteral("US$")});
    stepOnDoubleClick(cmbspmethod, paymentMethodItems(true));
    // One list serves both the double-click steps and the check on leaving. A method missing here
    // is replaced by Cash when the box is left, even if the drop-down offers it. EcoCash has to
    // stay, since chooseOption(29) sets it.
    const QStringList newMethods{QStringLiteral("Cash"),    QStringLiteral("Cheque"), QStringLiteral("Transfer"),
                                 QStringLiteral("EcoCash"), QStringLiteral("TxtaCash"), QStringLiteral("MyCash"),
                                 QStringLiteral("ZB Bank")};
    stepOnDoubleClick(cmbpmethod, newMethods);
    connect(cmbpmethod->lineEdit(), &QLineEdit::editingFinished, this, [this, newMethods] {
        if (!newMethods.contains(cmbpmethod->currentText())) cmbpmethod->setCurrentText(QStringLiteral("Cash"));
    });
    // Typed text that is not an entry falls back to the first one: kNo for cmbminwage, ZWG for
    // cmbusd.
    for (QComboBox* b : {cmbminwage, cmbusd})
        connect(b->lineEdit(), &QLineEdit::editingFinished, this, [b] {
            if (b->findText(b->currentText()) < 0) b->setCurrentIndex(0);
        });
    stepOnDoubleClick(cmbround, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100"),
                                 QStringLiteral("1000"), QStringLiteral("10000"), QStringLiteral("100000")});
    // the code, grade, description and rounding boxes take only what a number is written with
    auto* numeric = new NumericKeys(this);
    for (QLineEdit* e : {cmbround->lineEdit(), edtcode, edtdesc, edtdedn, edtddesc, edtfcode, edtfdesc, edtppt, edtpdesc, edtgrade,
                         edtgdesc, edttograde, edtgdesc2})
        e->installEventFilter(numeric);

    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { generate(); });

    progress_ = new Progress(this);
    connect(progress_, &Progress::changed, this, &Tqvadgen::showProgress);

    // Has to come last: it sets texts and picks an option, which works on the widgets, rdb_ and
    // the handlers made above.
    FormActivate();
}

void Tqvadgen::FormActivate()
{
    Context& c = ctx();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    // QMap::value gives null for a missing key, and neither this line nor the one for option 1
    // below tests for it, so the options table must keep the numbers 31 and 1.
    rdb_.value(31)->setVisible(c.p7flag4 == QLatin1String("Y"));
    dtppaydate->setDate(QDate::fromString(c.c2paydate, QStringLiteral("dd/MM/yyyy")));
    fillLists();
    // defaults: the first codes, pay point and grade
    if (dbgallow->rowCount() > 0) {
        // kindletter_ is still "B" here, so takeRow sets only the create code; the copy gives
        // options 5 and 6 a base code from the start.
        takeRow(dbgallow, 0);
        basecode_ = createcode_;
        edtfcode->setText(edtcode->text());
        edtfdesc->setText(edtdesc->text());
    }
    if (dbgppt->rowCount() > 0) {
        // The key comes from Qt::UserRole because the visible text has lost its leading blanks,
        // and request() passes on the pay point just as it stands in the box.
        edtppt->setText(dbgppt->item(0, 0)->data(Qt::UserRole).toString());
        edtpdesc->setText(dbgppt->item(0, 1)->text());
    }
    if (dbggrade->rowCount() > 0) {
        edtgrade->setText(dbggrade->item(0, 0)->data(Qt::UserRole).toString());
        edtgdesc->setText(dbggrade->item(0, 1)->text());
    }
    council_ = c.c2nec;
    rdb_.value(1)->setChecked(true);
    // setChecked alone raises no idClicked, so the option is also chosen by a call, which runs
    // arrange() for the first time.
    chooseOption(1);
}

// Reads the lists that need no earlier choice, at the start and again after a run when p7flag89 is
// "Y". Only the rows are renewed; codes already taken and texts in the boxes stay. The branch list
// needs a bank, so takeRow fills it when one is clicked.
void Tqvadgen::fillLists()
{
    const Context& c = ctx();
    fillList(dbgallow, QStringLiteral("select A1ALLOW, A1DESC from QVALLOW where A1COMP = ? and A1ALLOW > 0 and A1ALLOW < 181 "
                                      "order by A1ALLOW"),
             {c.c2comp});
    fillList(dbgdedn, QStringLiteral("select D1DEDN, D1DESC from QVDEDN where D1COMP = ? and D1DEDN > 0 and D1DEDN < 100 "
                                     "order by D1DEDN"),
             {c.c2comp});
    fillList(dbgppt, QStringLiteral("select P1PPT, P1DESC from QVPPT where P1COMP = ? order by P1PPT"), {c.c2comp});
    fillList(dbggrade, QStringLiteral("select G1GRADE, G1DESC from QVGRADE where G1COMP = ? order by G1GRADE"), {c.c2comp});
    fillList(dbgnec, QStringLiteral("select N2NEC, N2NAME from QVNEC order by N2NEC"), {});
    fillList(dbgbank, QStringLiteral("select B3BANK, B3NAME from QVBNK where B3COMP = ? order by B3BANK"), {c.c2comp});
}

// Replaces the rows of a list by the result of a query whose first two columns are key and text. A
// DbError is shown and goes no further; the list then holds the rows read up to that point,
// perhaps none.
void Tqvadgen::fillList(QTableWidget* g, const QString& sql, const QVariantList& binds)
{
    g->setRowCount(0);
    try {
        QSqlQuery q = dm().ibquorin.exec(sql, binds);
        while (q.next()) {
            const int r = g->rowCount();
            g->insertRow(r);
            // A stored "  12  " is held as "  12" under Qt::UserRole and shown as "12": trailing
            // blanks are dropped as padding, leading ones belong to the key.
            QString key = q.value(0).toString();
            while (key.endsWith(QLatin1Char(' '))) key.chop(1);
            auto* code = new QTableWidgetItem(key.trimmed());
            code->setData(Qt::UserRole, key);   // the key as stored, leading blanks kept
            g->setItem(r, 0, code);
            g->setItem(r, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
        }
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
}

// Makes one row of a list the current choice. For codes, council, bank and branch it sets the
// member that request() reads; for pay point and grade request() reads the box itself. Code also
// calls it with row 0 to preset a choice. A row out of range changes nothing.
void Tqvadgen::takeRow(QTableWidget* g, int r)
{
    if (r < 0 || r >= g->rowCount()) return;
    const QString key = g->item(r, 0)->data(Qt::UserRole).toString();
    const QString desc = g->item(r, 1)->text();
    if (g == dbgallow || g == dbgdedn) {
        // Only cmbadExit() sets "A" or "D", for the length of one call; a click by the operator
        // finds "B" and fills the create code.
        if (kindletter_ == QLatin1String("A") || kindletter_ == QLatin1String("D")) {
            basecode_ = key.trimmed().toInt();
            edtfcode->setText(key.trimmed());
            edtfdesc->setText(desc);
        } else {
            createcode_ = key.trimmed().toInt();
            (g == dbgallow ? edtcode : edtdedn)->setText(key.trimmed());
            (g == dbgallow ? edtdesc : edtddesc)->setText(desc);
            if (g == dbgallow) {
                // The list holds no type, so it is read here. Type "D" under option 1 hides the
                // amount, and generate() calls edtamtExit() only for a visible box.
                const QString type =
                    dm().ibquorin.scalar(QStringLiteral("select A1TYPE from QVALLOW where A1COMP = ? and A1ALLOW = ?"),
                                         {ctx().c2comp, createcode_})
                        .toString()
                        .trimmed();
                const bool days = type == QLatin1String("D") && genoption_ == 1;
                edtamt->setVisible(!days);
                lblamt->setVisible(!days);
                btngen->setText(days ? QStringLiteral("Generate Allowance") : QStringLiteral("Generate Amounts"));
            }
        }
    } else if (g == dbgppt) {
        edtppt->setText(key);
        edtpdesc->setText(desc);
    } else if (g == dbggrade) {
        (toGradeNext_ ? edttograde : edtgrade)->setText(key);
        (toGradeNext_ ? edtgdesc2 : edtgdesc)->setText(desc);
        // Under option 23 the next click goes to the to grade, also after the from grade was
        // filled. Under other options the flag is left as it was.
        toGradeNext_ = genoption_ == 23 && !toGradeNext_ ? true : toGradeNext_;
    } else if (g == dbgnec) {
        // edtcode is shared: it shows an allowance code, a council or a bank, depending on the
        // option. request() therefore reads council_, bank_ and createcode_ and not the box.
        council_ = key.trimmed();
        edtcode->setText(council_);
        edtdesc->setText(desc);
    } else if (g == dbgbank) {
        bank_ = key.trimmed().toInt();
        edtcode->setText(key.trimmed());
        edtdesc->setText(desc);
        fillList(dbgbranch, QStringLiteral("select B1BRANCH, B1NAME from QVBRANCH where B1COMP = ? and B1BANK = ? order by B1BRANCH"),
                 {ctx().c2comp, bank_});
        // Reset before the first branch is taken: a bank without branches would otherwise keep the
        // branch of the bank chosen before.
        branch_ = 0;
        edtdedn->clear();
        edtddesc->clear();
        if (dbgbranch->rowCount() > 0) takeRow(dbgbranch, 0);
    } else if (g == dbgbranch) {
        branch_ = key.trimmed().toInt();
        edtdedn->setText(key.trimmed());
        edtddesc->setText(desc);
    }
}

// Makes number the current option and presets what it needs. A number that is not in the options
// table is ignored, which keeps genoption_ valid for arrange(), where the table entry is used
// without a null check.
void Tqvadgen::chooseOption(int number)
{
    if (!adgenOption(number)) return;
    genoption_ = number;
    if (QRadioButton* r = rdb_.value(number)) r->setChecked(true);
    // genoption_ must already hold the new number, because the handler of cmballgrades keeps the
    // grade boxes visible while it is 23.
    if (number != 23) cmballgrades->setCurrentText(kYes);
    if (number == 23) {
        // The first grade is preset as the from grade, so the first click on the list already
        // fills the to grade.
        toGradeNext_ = true;
        if (dbggrade->rowCount() > 0) {
            edtgrade->setText(dbggrade->item(0, 0)->data(Qt::UserRole).toString());
            edtgdesc->setText(dbggrade->item(0, 1)->text());
        }
    } else {
        toGradeNext_ = false;
    }
    if (number == 29) cmbpmethod->setCurrentText(QStringLiteral("EcoCash"));
    cmbminwage->setCurrentText(number == 28 ? kNo : kYes);
    switch (number) {
    case 1: lblamt->setText(QStringLiteral("Amount")); break;
    case 3: case 4: case 5: case 6: case 7: lblamt->setText(QStringLiteral("Percentage")); break;
    case 8: lblamt->setText(QStringLiteral("Set Absent Flag")); break;
    case 24: lblamt->setText(QStringLiteral("New Salary")); break;
    case 30: lblamt->setText(QStringLiteral("Start Date")); break;
    case 34: lblamt->setText(QStringLiteral("Start Contract")); break;
    case 35: lblamt->setText(QStringLiteral("Set Moved Flag")); break;
    case 39: lblamt->setText(QStringLiteral("US$ Salary")); break;
    default: break;
    }
    arrange();
}

// Hides the widgets that differ between options, then shows those of the present one. A new widget
// of this kind must join the hide list too, or it stays visible after a change of option.
void Tqvadgen::arrange()
{
    const AdgenOption* o = adgenOption(genoption_);
    const bool code = o->input == AdgenInput::Code;
    const bool percent = genoption_ >= 3 && genoption_ <= 7;
    // The pay-point widgets, edtgrade, edtgdesc and dbggrade are not in this list; the handlers of
    // cmballppts and cmballgrades switch them.
    for (QWidget* w : std::initializer_list<QWidget*>{lblad, cmbad, edtcode, edtdesc, edtdedn, edtddesc, lblfcode, edtfcode, edtfdesc,
                                                      lblround, cmbround, lblminwage, cmbminwage, dtppaydate, cmbpmethod, cmbusd,
                                                      edttograde, edtgdesc2, cmballmethods, cmbspmethod, dbgallow, dbgdedn,
                                                      dbgnec, dbgbank, dbgbranch})
        w->hide();
    // Options 30 and 34 use this label as the caption of a date, so it shows there whatever
    // adgenShowsAmount() says.
    lblamt->setVisible(adgenShowsAmount(genoption_) || genoption_ == 30 || genoption_ == 34);
    edtamt->setVisible(adgenShowsAmount(genoption_));
    if (code) {
        lblad->show();
        cmbad->show();
        (allowance_ ? edtcode : edtdedn)->show();
        (allowance_ ? edtdesc : edtddesc)->show();
        (allowance_ ? dbgallow : dbgdedn)->show();
        lblround->setVisible(percent);
        cmbround->setVisible(percent);
        // Options 5 and 6 are the same choice for allowances and for deductions: both show a
        // second, original code, which is kept in basecode_.
        if (genoption_ == 5 || genoption_ == 6) {
            lblfcode->setText(genoption_ == 5 ? QStringLiteral("Original Allowance") : QStringLiteral("Original Deduction"));
            lblfcode->show();
            edtfcode->show();
            edtfdesc->show();
        }
        // Only the button that fits the kind is offered. When the kind changes, cmbadExit() moves
        // genoption_ to the twin, so the choice follows the visible button.
        rdb_.value(5)->setVisible(allowance_);
        rdb_.value(6)->setVisible(!allowance_);
    }
    switch (o->input) {
    case AdgenInput::YesNo:
        lblminwage->setText(adgenRadioCaption(genoption_));
        lblminwage->show();
        cmbminwage->show();
        break;
    case AdgenInput::Council:
        // The shared box may still hold an allowance code or a bank, so the council is written
        // again.
        edtcode->setText(council_);
        edtcode->show();
        edtdesc->show();
        dbgnec->show();
        break;
    case AdgenInput::Method:
        cmbpmethod->show();
        if (genoption_ == 16) {
            cmballmethods->show();
            cmbspmethod->setVisible(cmballmethods->currentText() == kNo);
        }
        break;
    case AdgenInput::Bank:
        cmbpmethod->show();
        cmbusd->show();
        edtcode->show();
        edtdesc->show();
        edtdedn->show();
        edtddesc->show();
        dbgbank->show();
        dbgbranch->show();
        break;
    case AdgenInput::Grades:
        edtgrade->show();
        edtgdesc->show();
        edttograde->show();
        edtgdesc2->show();
        dbggrade->show();
        break;
    case AdgenInput::Date: dtppaydate->show(); break;
    default: break;
    }
    if (!code) btngen->setText(adgenButtonCaption(genoption_));
    else btngen->setText(QStringLiteral("Generate Amounts"));
}

// Settles whether allowances or deductions are worked on and brings option, codes and boxes into
// line. Any other text counts as Allowance. A code of one kind means nothing in the list of the
// other, so the first row of the list in force is taken.
void Tqvadgen::cmbadExit()
{
    const QString t = cmbad->currentText();
    if (t != QLatin1String("Allowance") && t != QLatin1String("Deduction")) cmbad->setCurrentText(QStringLiteral("Allowance"));
    allowance_ = cmbad->currentText() == QLatin1String("Allowance");
    if (!allowance_ && genoption_ == 5) genoption_ = 6;
    if (allowance_ && genoption_ == 6) genoption_ = 5;
    if (QRadioButton* r = rdb_.value(genoption_)) r->setChecked(true);
    QTableWidget* list = allowance_ ? dbgallow : dbgdedn;
    // Two passes over the same first row: with "B" it becomes the create code, with "A" or "D" the
    // base code of options 5 and 6. The letter must return to "B", or later clicks would fill the
    // base code.
    kindletter_ = QStringLiteral("B");
    if (list->rowCount() > 0) takeRow(list, 0);
    if (genoption_ == 5 || genoption_ == 6) {
        kindletter_ = allowance_ ? QStringLiteral("A") : QStringLiteral("D");
        if (list->rowCount() > 0) takeRow(list, 0);
        kindletter_ = QStringLiteral("B");
    }
    arrange();
}

// Checks and rewrites the typed amount, on leaving the box and once more from generate(). Options
// 1, 2 and 30 take any value; the others refuse one below 0 or above 9,999,999, empty the box and
// put the focus back.
void Tqvadgen::edtamtExit()
{
    const double v = amountOf(edtamt->text());
    if (genoption_ > 2 && genoption_ != 30 && (v < 0 || v > 9999999)) {
        dialogs().message(QStringLiteral("Invalid Amount"));
        edtamt->clear();
        typedamount_ = 0;
        edtamt->setFocus();
        return;
    }
    typedamount_ = v;
    // Three decimals for option 25, and for allowance 8 under option 1; otherwise two. So 1234.5
    // becomes "1,234.500" or "1,234.50", and amountOf() has to read the commas back. An empty box
    // stays empty instead of turning into 0.00.
    const bool threeDecimals = genoption_ == 25 || (genoption_ == 1 && allowance_ && createcode_ == 8);
    if (!edtamt->text().trimmed().isEmpty())
        edtamt->setText(QLocale(QLocale::English).toString(v, 'f', threeDecimals ? 3 : 2));
}

QString Tqvadgen::methodLetter(const QString& text) const { return paymentMethodCode(text, true); }

// Copies the screen into a plain record, so the check and the run work from the same values. It
// validates nothing; that is left to adgenCheck().
AdgenRequest Tqvadgen::request() const
{
    AdgenRequest r;
    r.option = genoption_;
    r.allowance = allowance_;
    r.code = createcode_;
    r.baseCode = basecode_;
    r.amount = amountOf(edtamt->text());
    r.roundStep = cmbround->currentText().toDouble();
    // Only kNo restricts the run; any other text means all pay points.
    r.allPpts = cmballppts->currentText() != kNo;
    r.ppt = edtppt->text();
    // Option 23 goes by the grade in the box, so it is not sent as all grades even though
    // cmballgrades may read kYes.
    r.allGrades = cmballgrades->currentText() != kNo && genoption_ != 23;
    r.grade = edtgrade->text();
    r.toGrade = edttograde->text();
    r.yes = cmbminwage->currentText() == kYes;
    // One field carries two things: the council for option 12, and for the other options the date,
    // in the same form as c2paydate.
    r.text = genoption_ == 12 ? council_ : dtppaydate->date().toString(QStringLiteral("dd/MM/yyyy"));
    r.newMethod = methodLetter(cmbpmethod->currentText());
    r.methodFilter = cmballmethods->currentText() == kNo ? methodLetter(cmbspmethod->currentText()) : QStringLiteral("A");
    r.bank = bank_;
    r.branch = branch_;
    r.usd = cmbusd->currentText() == QLatin1String("US$");
    return r;
}

void Tqvadgen::generate()
{
    // The button is hidden during a run but the key still works, so a second start has to be
    // stopped here.
    if (progress_->running()) return;
    // The key leaves the focus in the amount box, whose text has then not been checked or
    // formatted yet.
    if (edtamt->isVisible()) edtamtExit();
    const AdgenRequest r = request();
    QString focus;
    // Returns the reason for a refusal, or an empty text, and the object name of the box to go to.
    // findChild needs that name to equal one given in the constructor; otherwise the focus stays
    // where it is.
    const QString refused = adgenCheck(r, &focus);
    if (!refused.isEmpty()) {
        dialogs().message(refused);
        if (QWidget* w = findChild<QWidget*>(focus)) w->setFocus();
        return;
    }
    const QString question = adgenQuestion(r, edtamt->text().trimmed(), cmbminwage->currentText(), cmbpmethod->currentText());
    if (question.isEmpty()) {
        dialogs().message(QStringLiteral("Please enter an amount"));
        edtamt->setFocus();
        return;
    }
    if (!dialogs().confirm(question)) return;
    // From here to btngen->show() the screen is in its running state. The refusals above all
    // return earlier, so hiding and showing stay paired. While runAdgen() works, progress_ reports
    // through showProgress().
    btngen->hide();
    for (QLineEdit* e : {edtstarttime, edtcurrenttime, edtytdemp, edtytd, edtnumber, edtname}) e->show();
    edtytd->setText(QString::number(ctx().c2ytdemp));
    const AdgenOutcome out = runAdgen(r, progress_);
    for (QLineEdit* e : {edtstarttime, edtcurrenttime, edtytdemp, edtytd, edtnumber, edtname}) e->hide();
    edtnumber->clear();
    edtname->clear();
    btngen->show();
    if (!out.ran) return;
    // With several users at work, the lists are read again so that what others changed shows.
    if (ctx().p7flag89 == QLatin1String("Y")) fillLists();
    if (out.tooMany > 0) dialogs().message(adgenTooManyText(out.tooMany));
    if (!out.longAccounts.isEmpty())
        dialogs().message(QStringLiteral("These account numbers are longer than a cell number and were not moved: ")
                          + out.longAccounts.join(QStringLiteral(", ")));
}

// Called on each changed signal of progress_. edtytdemp counts up beside edtytd, which generate()
// sets once before the start.
void Tqvadgen::showProgress()
{
    edtstarttime->setText(progress_->startTimeText());
    edtcurrenttime->setText(progress_->currentTimeText());
    edtytdemp->setText(QString::number(progress_->count()));
    edtnumber->setText(progress_->caption());
}

} // namespace qv
