/*
 * Shows the archived employees of the current company in two dialogs: one displays the stored
 * master record and can bring it back into the payroll, the other lists a tax year of transactions
 * and outputs them. Both rest on one list in rows_, shown in a grid and a name combo, with a
 * number box beside them. A selection goes through showRow, which sets row_ and shown_, copies the
 * employee to the shared context and then calls the screen's own display(). The calls must keep
 * their order: buildList creates the widgets, reloadList fills them, and after that a row can be
 * shown.
 */
#include "screens/periods/archivedscreens.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/employeedates.h"
#include "input/ytdtranprint.h"
#include "payroll/rules/payrun.h"
#include "periods/archive.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "reports/ytd/exceltrans.h"
#include "reports/engine/reportheads.h"
#include "reports/ytd/tranrows.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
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

// A NULL column turns into an empty string here, so callers test isEmpty() for both a missing and
// a blank value.
QString str(const QVariant& v) { return v.toString().trimmed(); }

// Whole years from a date to the company pay date; 0 for an empty or unreadable date.
int yearsTo(const QString& date)
{
    int yrs = 0;
    try {
        d20age(date, yrs);
    } catch (const std::exception&) {
        // d20age hands its result back through yrs, so the reset discards a value written before
        // the exception was thrown.
        yrs = 0;
    }
    return yrs;
}

// Adds a captioned box to the form and returns it, so that the constructor can keep the pointer
// that display() later writes through. The label is not returned. Where a caption must be hidden
// together with its box, as with lblend and edtend, the constructor builds the pair by hand
// instead.
QLineEdit* row(QWidget* parent, QFormLayout* form, const char* name, const QString& caption)
{
    QLineEdit* e = makeEdit(parent, name, true);
    form->addRow(new QLabel(caption, parent), e);
    return e;
}

// Looks up the description of a code. The statement must have two placeholders, the company first
// and the code second. The callers apply trim() to both sides in SQL, because the code passed in
// has lost its padding while the stored key may still have it.
QString describe(const char* sql, const QString& code)
{
    return str(dm().ibquorin.scalar(QLatin1String(sql), {ctx().c2comp, code}));
}

} // namespace

// The pay point goes through withoutTrailingBlanks and not through str, so blanks in front of it
// are kept for the context. The other three values are trimmed on both sides.
std::vector<ArchivedRow> archivedRows()
{
    std::vector<ArchivedRow> out;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select X3PPT, X3NUMBER, X3FIRSTNAME, X3NAME from QVXPMASTER where X3COMP = ? "
                                                    "order by X3PPT, X3NUMBER"),
                                     {ctx().c2comp});
    // The braces fill ArchivedRow by position: the column order of the select must stay ppt,
    // number, first name, surname, or values land in the wrong member without a compile error.
    while (q.next())
        out.push_back({withoutTrailingBlanks(q.value(0).toString()), str(q.value(1)), str(q.value(2)), str(q.value(3))});
    return out;
}

// ---------------------------------------------------------------- the list

void ArchivedBrowser::buildList(QWidget* parent, const QStringList& heads)
{
    // The widgets are created here but not placed; each constructor puts them into its own layout
    // afterwards. The headings also steer the data, since reloadList looks at the column count to
    // decide whether first names are listed.
    dbgxpmaster = makeGrid(parent, "dbgxpmaster", heads);
    dbgxpmaster->setToolTip(QStringLiteral("Scroll up or down till you see the employee you want to work on then click the "
                                           "Employee Number on the grid"));
    dblpname = makeCombo(parent, "dblpname", {}, {.hint = QStringLiteral("Click on Drop Down Arrow to see list of Employees")});
    edtempno = makeEdit(parent, "edtempno", EditForm{.maxLength = 5, .hint = QStringLiteral("Type in the Employee Number")});
    connect(dbgxpmaster, &QTableWidget::cellClicked, this, [this](int r, int) { showRow(r); });
    // The combo index can be used directly as a row index because reloadList adds the names in the
    // order of rows_. The filling_ test keeps changes made by the code itself from being taken for
    // a choice by the user.
    connect(dblpname, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (!filling_) showRow(i);
    });
    // editingFinished comes on Enter and again when the focus leaves the box, so edtempnoExit has
    // to cope with being called twice for one entry.
    connect(edtempno, &QLineEdit::editingFinished, this, &ArchivedBrowser::edtempnoExit);
}

// Reads the archive again and rebuilds rows_, the grid and the combo together, so that index i
// means the same employee in all three. It leaves row_ and shown_ alone; after the call they may
// no longer fit the list, and the caller has to select a row again.
void ArchivedBrowser::reloadList()
{
    filling_ = true;
    rows_ = archivedRows();
    dbgxpmaster->setRowCount(0);
    dblpname->clear();
    // Four headings come from Tqvmarchive, three from Tqvatran. The cells appended below must
    // match that number.
    const bool firstNames = dbgxpmaster->columnCount() == 4;
    for (const ArchivedRow& r : rows_) {
        if (firstNames) appendGridRow(dbgxpmaster, {r.ppt, r.number, r.first, r.surname});
        else appendGridRow(dbgxpmaster, {r.ppt, r.number, r.surname});
        dblpname->addItem(r.surname, r.number);
    }
    filling_ = false;
}

// Makes row i the current one and brings the grid, combo, number box and context into line with
// it. An index outside the list, which includes row 0 of an empty archive, is refused before
// anything has changed.
bool ArchivedBrowser::showRow(int i)
{
    if (i < 0 || i >= int(rows_.size())) return false;
    row_ = i;
    shown_ = rows_[std::size_t(i)].number;
    // Code outside the dialog takes the current employee from the context, so number and pay point
    // are set before display() runs.
    ctx().m1number = shown_;
    ctx().m1ppt = rows_[std::size_t(i)].ppt;
    edtempno->setText(shown_);
    filling_ = true;
    dblpname->setCurrentIndex(i);
    filling_ = false;
    dbgxpmaster->selectRow(i);
    // Comes last because display() queries by shown_, which must already hold the new number.
    display();
    return true;
}

// Compares exactly with the trimmed numbers loaded by the last reloadList, without asking the
// database. If a number stood in rows 3 and 7, row 3 would be shown.
bool ArchivedBrowser::showNumber(const QString& number)
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].number == number) return showRow(int(i));
    return false;
}

// Handles a number typed into the box. An empty box or the number already shown returns at once,
// so merely leaving the box does not reload the record.
void ArchivedBrowser::edtempnoExit()
{
    const QString typed = edtempno->text().trimmed();
    if (typed.isEmpty() || a24rspacejustify(typed, 5) == shown_) return;
    const QString number = a24rspacejustify(typed, 5);
    if (showNumber(number)) return;
    // showNumber changed nothing, so shown_ and the rest of the form still belong to the previous
    // employee. The box is cleared, and as an empty box is accepted above, the user can leave it
    // without typing another number.
    dialogs().message(notArchivedText(number));
    edtempno->clear();
    edtempno->setFocus();
}

// Moves by the given distance and closes the dialog when that leads outside the list. With three
// rows and row_ at 2, step(1) reaches 3 and closes. With nothing selected yet row_ is -1, so
// step(1) shows row 0 while step(-1) closes. False therefore means that the dialog is closing.
bool ArchivedBrowser::step(int by)
{
    const int next = row_ + by;
    if (next < 0 || next >= int(rows_.size())) {
        close();
        return false;
    }
    return showRow(next);
}

// ---------------------------------------------------------------- Tqvmarchive

Tqvmarchive::Tqvmarchive(QWidget* parent) : ArchivedBrowser(parent)
{
    setObjectName(QStringLiteral("Tqvmarchive"));
    setWindowTitle(QStringLiteral("Archived Employees"));
    // Runs before the context is read, so the company, captions and settings used below are those
    // in force after it.
    a003startup();
    const Context& c = ctx();
    auto* form = new QFormLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    form->addRow(new QLabel(QStringLiteral("Company"), this), edtcompanyname);
    // With four headings reloadList fills in the first names. The call must also precede the two
    // rows below, which place the edtempno and dblpname it creates.
    buildList(this, {QStringLiteral("Ppt"), QStringLiteral("Number"), QStringLiteral("First Name"), QStringLiteral("Name")});
    form->addRow(new QLabel(QStringLiteral("Employee Number"), this), edtempno);
    form->addRow(new QLabel(QStringLiteral("Name"), this), dblpname);
    edtfirst = row(this, form, "edtfirst", QStringLiteral("First Name"));
    edtsurname = row(this, form, "edtsurname", QStringLiteral("Surname"));
    edtppt = row(this, form, "edtppt", QStringLiteral("Pay Point"));
    edtpptdesc = row(this, form, "edtpptdesc", QString());
    edtcost = row(this, form, "edtcost", QStringLiteral("Cost Centre"));
    edtcostdesc = row(this, form, "edtcostdesc", QString());
    edtgrade = row(this, form, "edtgrade", QStringLiteral("Grade"));
    edtgradedesc = row(this, form, "edtgradedesc", QString());
    edtjob = row(this, form, "edtjob", QStringLiteral("Job Title"));
    edtidno = row(this, form, "edtidno", c.idcaption.isEmpty() ? QStringLiteral("ID Number") : c.idcaption);
    edtsex = row(this, form, "edtsex", QStringLiteral("Sex"));
    // Built without row() because showEvent hides the label together with the box and needs a
    // pointer to both.
    edtsalary = makeEdit(this, "edtsalary", true);
    lblsalary = makeLabel(this, "lblsalary", c.c2sw == QLatin1String("W") ? QStringLiteral("Basic Wage") : QStringLiteral("Basic Salary"));
    form->addRow(lblsalary, edtsalary);
    edtrate = row(this, form, "edtrate", QStringLiteral("Rate"));
    edtbirth = row(this, form, "edtbirth", QStringLiteral("Date of Birth"));
    edtage = row(this, form, "edtage", QStringLiteral("Age"));
    edtstart = row(this, form, "edtstart", QStringLiteral("Date Joined Company"));
    edtworked = row(this, form, "edtworked", QStringLiteral("Years Worked"));
    edtend = makeEdit(this, "edtend", true);
    lblend = makeLabel(this, "lblend", QStringLiteral("Termination Date"));
    form->addRow(lblend, edtend);
    edtreason = row(this, form, "edtreason", QStringLiteral("Reason for Leaving"));

    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"),
                         {.hint = QStringLiteral("Click here or Press F3 to call up the next employee within the same Pay Point")});
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&revious Employee (F4)"),
                          {.hint = QStringLiteral("Click here or Press F3 to call up the previous employee within the same Pay Point")});
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Press Retrieve from Archive (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    auto* buttons = new QHBoxLayout;
    // The casts give the braced list one element type; push buttons and tool buttons could not be
    // mixed in it otherwise.
    for (QWidget* w : {static_cast<QWidget*>(btnnext), static_cast<QWidget*>(btnprior), static_cast<QWidget*>(btnupdate),
                       static_cast<QWidget*>(btnexit), static_cast<QWidget*>(imgexit)})
        buttons->addWidget(w);
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(dbgxpmaster);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addLayout(buttons);
    outer->addLayout(right);

    connect(btnnext, &QPushButton::clicked, this, &Tqvmarchive::btnnextClick);
    connect(btnprior, &QPushButton::clicked, this, &Tqvmarchive::btnpriorClick);
    connect(btnexit, &QPushButton::clicked, this, &QDialog::close);
    connect(imgexit, &QToolButton::clicked, this, &QDialog::close);
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { btnupdateKeyDown(); });
    keys->on(ScreenKey::Next, [this] { btnnextClick(); });
    keys->on(ScreenKey::Prior, [this] { btnpriorClick(); });

    // Must follow the creation of the form, since showRow leads to display(), which writes to
    // nearly all of the boxes made above.
    reloadList();
    // A value other than "N", an empty one included, opens the screen on the first employee. With
    // "N" the form stays blank and waits for a number.
    if (c.c2showfirst != QLatin1String("N")) showRow(0);
    else edtempno->setFocus();
}

// Qt sends a show event again when a window is hidden and shown, so activated_ limits the set-up
// to the first one. With c2sw at "S" the salary and its label are visible, with another value the
// rate box is.
void Tqvmarchive::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (activated_) return;
    activated_ = true;
    const bool salaries = ctx().c2sw == QLatin1String("S");
    edtsalary->setVisible(salaries);
    lblsalary->setVisible(salaries);
    edtrate->setVisible(!salaries);
}

// Tells two cases apart by looking into QVMASTER: an employee who is still in the current files
// gets "has not been archived", a number found in neither place gets "is not in the Database".
QString Tqvmarchive::notArchivedText(const QString& number)
{
    const bool current = dm().ibquorin.scalar(QStringLiteral("select count(*) from QVMASTER where M1COMP = ? and M1NUMBER = ?"),
                                              {ctx().c2comp, number})
                             .toInt()
                         > 0;
    return QStringLiteral("Employee Number ") + number
           + (current ? QStringLiteral(" has not been archived ") : QStringLiteral(" is not in the Database"));
}

// Loads the archived master record of shown_ and fills the form from it. When no record is found
// the texts become empty, so the details of the employee shown before do not stay on the screen.
void Tqvmarchive::display()
{
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select X2FIRST, X2NAME, X2PPT, X2COST, X2GRADE, X2JOB, X2IDNO, X2SEX, X2SALARY, X2RATE, X2BIRTH, "
                       "X2START, X2ENDDATE, X4REASON from QVXMASTER where X2COMP = ? and X2NUMBER = ?"),
        {ctx().c2comp, shown_});
    const bool found = q.next();
    // The indexes follow the column order of the select above; inserting a column there shifts the
    // numbers used below. The lambda refers to q and found and is meant for this call alone.
    auto v = [&](int i) { return found ? str(q.value(i)) : QString(); };
    edtfirst->setText(v(0));
    edtsurname->setText(v(1));
    edtppt->setText(v(2));
    edtpptdesc->setText(describe("select P1DESC from QVPPT where P1COMP = ? and trim(P1PPT) = trim(?)", v(2)));
    edtcost->setText(v(3));
    edtcostdesc->setText(describe("select C1DESC from QVCOST where C1COMP = ? and trim(C1COST) = trim(?)", v(3)));
    edtgrade->setText(v(4));
    const QString grade = describe("select G1DESC from QVGRADE where G1COMP = ? and trim(G1GRADE) = trim(?)", v(4));
    // The warning needs both a stored grade and an empty description. A grade "B2" that has gone
    // from QVGRADE gives the warning, while an employee without a grade gets an empty box.
    edtgradedesc->setText(grade.isEmpty() && !v(4).isEmpty() ? QStringLiteral("Grade no Longer Valid") : grade);
    edtjob->setText(v(5));
    edtidno->setText(v(6));
    edtsex->setText(v(7));
    // These two read the raw number and not v(), to fix the decimals: 12.5 is shown as "12.50" for
    // the salary and as "12.5000" for the rate. A NULL in a record that was found becomes zero.
    edtsalary->setText(found ? QString::number(q.value(8).toDouble(), 'f', 2) : QString());
    edtrate->setText(found ? QString::number(q.value(9).toDouble(), 'f', 4) : QString());
    edtbirth->setText(v(10));
    // yearsTo gives 0 for an empty date, so a missing birth or start date is shown as "0" years
    // and not as a blank.
    edtage->setText(QString::number(yearsTo(v(10))));
    edtstart->setText(v(11));
    edtworked->setText(QString::number(yearsTo(v(11))));
    edtend->setText(v(12));
    // The termination date appears with its label only for employees who have one, and is hidden
    // again on moving to one who has not.
    edtend->setVisible(!v(12).isEmpty());
    lblend->setVisible(!v(12).isEmpty());
    edtreason->setText(v(13));
}

// Brings the shown employee back from the archive after a question. An access level of "E" ends it
// here without a message.
void Tqvmarchive::btnupdateKeyDown()
{
    if (ctx().accesslevel == QLatin1String("E")) return;
    // The text in the box only tells whether a number was left there at all; the number acted on
    // is shown_. After the box has been cleared, nobody is brought back, although the previous
    // employee is still displayed.
    const QString number = a24rspacejustify(edtempno->text().trimmed(), 5).trimmed().isEmpty() ? QString() : shown_;
    if (!dialogs().confirm(archive::returnQuestion(number))) return;
    if (number.isEmpty()) {
        dialogs().message(QStringLiteral("Please enter an Employee Number"));
        edtempno->setFocus();
        return;
    }
    const int at = row_;
    // With an outcome other than Done the list and the selection stay as they are.
    if (archive::returnEmployee(number) != archive::Outcome::Done) return;
    reloadList();
    // The next archived employee takes the place of the one brought back.
    row_ = at - 1;
    // With five rows and row 2 brought back, four remain, row_ is set to 1 and the step shows row
    // 2, formerly row 3. If row 4, the last, was brought back, the step reaches 4 in a list of
    // four and closes the screen.
    step(1);
}

// ---------------------------------------------------------------- Tqvatran

namespace {

// The title completes the window caption and the word goes into the output file name. Both point
// to string literals, so the structure can be returned by value without owning them.
struct KindInfo {
    const char* title;
    const char* word;
};
// Kind 1 has no case of its own and is served by the default, as an unknown kind would be.
KindInfo kindInfo(int kind)
{
    switch (kind) {
    case 2: return {"NSSA Transactions", "NSSA Trans"};
    case 3: return {"Standard Deduction Transactions", "Std Dedn Trans"};
    case 4: return {"Medical Aid Transactions", "Med Aid Trans"};
    default: return {"Summarised Transactions", "Trans"};
    }
}

} // namespace

Tqvatran::Tqvatran(QWidget* parent) : ArchivedBrowser(parent)
{
    setObjectName(QStringLiteral("Tqvatran"));
    Context& c = ctx();
    // Values outside 1 to 4 fall back to 1, so the later tests of kind_ need no branch for an
    // unknown kind.
    kind_ = c.enquirykind >= 1 && c.enquirykind <= 4 ? c.enquirykind : 1;
    a003startup();
    // With 2020 as the current tax year the screen opens on 2018. The context gets the same year,
    // since edtscryearClick reads the chosen year back from there.
    viewyear_ = c.c2taxyear - 2;
    c.viewyear = viewyear_;
    setWindowTitle(QStringLiteral("Archived Employees ") + QLatin1String(kindInfo(kind_).title));

    auto* form = new QFormLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    form->addRow(new QLabel(QStringLiteral("Company"), this), edtcompanyname);
    buildList(this, {QStringLiteral("Ppt"), QStringLiteral("Number"), QStringLiteral("Name")});
    form->addRow(new QLabel(QStringLiteral("Employee Number"), this), edtempno);
    form->addRow(new QLabel(QStringLiteral("Name"), this), dblpname);
    edtscryear = makeEdit(this, "edtscryear", false);
    edtscryear->setText(QString::number(viewyear_));
    form->addRow(new QLabel(QStringLiteral("Year to View "), this), edtscryear);
    edtfirst = row(this, form, "edtfirst", QStringLiteral("First Name"));
    edtbirth = row(this, form, "edtbirth", QStringLiteral("Date of Birth"));
    edtage = row(this, form, "edtage", QStringLiteral("Age on Pay Date"));
    edtstart = row(this, form, "edtstart", QStringLiteral("Start Date"));
    edtworked = row(this, form, "edtworked", QStringLiteral("Years Worked"));
    edtterm = row(this, form, "edtterm", QStringLiteral("Termination Date Known"));
    edtend = row(this, form, "edtend", QStringLiteral("Last Day of Work"));
    edtpaydate = row(this, form, "edtpaydate", QStringLiteral("Pay Date"));
    edtpaydate->setText(c.c2paydate);
    edtppt = row(this, form, "edtppt", QStringLiteral("Pay Point"));
    // Never displayed: output() keeps the file name without its extension in this box.
    edtfilename = makeEdit(this, "edtfilename", true);
    edtfilename->hide();

    QStringList heads;
    // The headings must match the cells built in fillHistory in number and order: ten for kind 1,
    // seven for kind 4, nine for kinds 2 and 3.
    if (kind_ == 1)
        heads = {"Period", "Pay Date", "Net Salary", "Allows", "Gross", "PAYE", "Std Dedns", "Other Dedns", "Net", "Benefits"};
    else if (kind_ == 4)
        heads = {"Period", "Pay Date", "Rel", "Medaid E", "Medaid Dep", "Medaid C", "Medaid Tot"};
    else
        heads = {"Period", "Pay Date", "Rel", "Pension E", "Pension C", "NSSA E", "NSSA C", "NEC E", "NEC C"};
    dbgxtran = makeGrid(this, "dbgxtran", heads);

    btnfirst = makeButton(this, "btnfirst", QStringLiteral("|<"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("<"));
    btnnext = makeButton(this, "btnnext", QStringLiteral(">"));
    btnlast = makeButton(this, "btnlast", QStringLiteral(">|"));
    auto* nav = makeNamed<QWidget>(this, "DBNav1");
    auto* navrow = new QHBoxLayout(nav);
    for (QPushButton* b : {btnfirst, btnprior, btnnext, btnlast}) {
        b->setParent(nav);
        navrow->addWidget(b);
    }
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Excel File (F8)"));
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("E&xit Program (Esc)"));
    // The text buttons stay hidden but are not idle. The icons below pass their clicks on to them,
    // and click() works on a hidden button as long as it is enabled.
    for (QPushButton* b : {btnpreview, btnpdf, btnexcel, BitBtn3})
        b->hide();
    imgpreview = makeImage(this, "imgpreview", "Preview Report (F5)");
    imgpdf = makeImage(this, "imgpdf", "Create a PDF File of this Report (F10)");
    imgexcel = makeImage(this, "imgexcel", "Create an Excel CSV File (F8)");
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    auto* icons = new QHBoxLayout;
    for (QToolButton* b : {imgpreview, imgpdf, imgexcel, imgexit})
        icons->addWidget(b);
    // The spreadsheet exists for kind 1 alone. The F8 handler below and output() apply the same
    // restriction.
    imgexcel->setVisible(kind_ == 1);

    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(dbgxpmaster);
    left->addWidget(nav);
    outer->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(dbgxtran);
    right->addLayout(icons);
    outer->addLayout(right);

    connect(btnfirst, &QPushButton::clicked, this, [this] { showRow(0); });
    // These buttons stop at the ends of the list, unlike the Next and Prior keys, which go through
    // step() and close the dialog there. On row 0 this one shows row 0 again. With an empty list
    // the computed index is refused by showRow.
    connect(btnprior, &QPushButton::clicked, this, [this] { showRow(std::max(0, row_ - 1)); });
    connect(btnnext, &QPushButton::clicked, this, [this] { showRow(std::min(int(rows_.size()) - 1, row_ + 1)); });
    connect(btnlast, &QPushButton::clicked, this, [this] { showRow(int(rows_.size()) - 1); });
    connect(btnpreview, &QPushButton::clicked, this, [this] { output(QStringLiteral("P")); });
    connect(btnpdf, &QPushButton::clicked, this, [this] { output(QStringLiteral("F")); });
    connect(btnexcel, &QPushButton::clicked, this, [this] { output(QStringLiteral("E")); });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::close);
    connect(imgpreview, &QToolButton::clicked, btnpreview, &QPushButton::click);
    connect(imgpdf, &QToolButton::clicked, btnpdf, &QPushButton::click);
    connect(imgexcel, &QToolButton::clicked, btnexcel, &QPushButton::click);
    connect(imgexit, &QToolButton::clicked, BitBtn3, &QPushButton::click);
    edtscryear->installEventFilter(this);
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Preview, [this] { output(QStringLiteral("P")); });
    keys->on(ScreenKey::Pdf, [this] { output(QStringLiteral("F")); });
    keys->on(ScreenKey::Spreadsheet, [this] {
        if (kind_ == 1) output(QStringLiteral("E"));
    });
    keys->on(ScreenKey::Next, [this] { step(1); });
    keys->on(ScreenKey::Prior, [this] { step(-1); });

    reloadList();
    // display() fills in the employee but leaves out the history, because activated_ is still
    // false. The first showEvent loads it.
    if (c.c2showfirst != QLatin1String("N")) showRow(0);
}

// Sets activated_ before loading, so that from now on display() refreshes the history with each
// change of employee. If no employee was selected at the start, the table stays empty.
void Tqvatran::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (activated_) return;
    activated_ = true;
    fillHistory();
}

// A mouse press on the year box opens the year choice and is still passed on to the box. A key
// that refuseNumberKey rejects is swallowed by returning true. The cast is valid because the event
// type is tested first.
bool Tqvatran::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edtscryear) {
        if (e->type() == QEvent::MouseButtonPress) edtscryearClick();
        if (e->type() == QEvent::KeyPress && refuseNumberKey(static_cast<QKeyEvent*>(e), NumericSet::Digits)) return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Lets the user choose another year. The choice is adopted only if a chooser is installed and the
// context holds a positive year afterwards. fillHistory and output() work with viewyear_, not with
// the text of the box, so the two are updated together.
void Tqvatran::edtscryearClick()
{
    LineEditField field(edtscryear);
    const bool chooser = bool(rangeDialogs().showperiodrange);
    n25chgyear(field);
    if (!chooser || ctx().viewyear <= 0) return;
    viewyear_ = ctx().viewyear;
    edtscryear->setText(QString::number(viewyear_));
    fillHistory();
}

// Gives one text whether the employee is still current or unknown, without a look into the current
// master file.
QString Tqvatran::notArchivedText(const QString& number)
{
    return QStringLiteral("Employee Number ") + number + QStringLiteral(" is not in the Archive");
}

// Fills in the employee's details from the archived master, with empty texts when there is no
// record, and then reloads the history for the year in viewyear_.
void Tqvatran::display()
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select X2FIRST, X2BIRTH, X2START, X2ENDDATE, X2PPT, X2NAME from QVXMASTER "
                                                    "where X2COMP = ? and X2NUMBER = ?"),
                                     {ctx().c2comp, shown_});
    const bool found = q.next();
    auto v = [&](int i) { return found ? str(q.value(i)) : QString(); };
    edtfirst->setText(v(0));
    edtbirth->setText(v(1));
    edtage->setText(QString::number(yearsTo(v(1))));
    edtstart->setText(v(2));
    edtworked->setText(QString::number(yearsTo(v(2))));
    const bool ended = !v(3).isEmpty();
    edtterm->setText(ended ? QStringLiteral("Yes") : QStringLiteral("No"));
    edtend->setText(v(3));
    edtend->setVisible(ended);
    edtppt->setText(v(4));
    Context& c = ctx();
    // output() takes the names for the report heading from the context, so they have to change
    // together with the employee shown.
    c.m1first = v(0);
    c.m1name = v(5);
    if (activated_) fillHistory();
}

// Rebuilds the transaction table for shown_, kind_ and viewyear_. Clearing comes first, so without
// an employee the table is empty instead of showing someone else's figures.
void Tqvatran::fillHistory()
{
    dbgxtran->setRowCount(0);
    if (shown_.isEmpty()) return;
    auto money = [](const QVariant& v) { return QString::number(v.toDouble(), 'f', 2); };
    try {
        if (kind_ == 1) {
            QSqlQuery q = dm().ibquorin.exec(
                QStringLiteral("select X4PERIOD, X4PAYDATE, X4NETSAL, X4ALLOWS, X4GROSS, X4PAYE, X4DEDNS, X4ODEDNS, X4NET, X4BEN "
                               "from QVXTRAN where X4COMP = ? and X4NUMBER = ? and X4TAXYEAR = ? order by X4PERIOD"),
                {ctx().c2comp, shown_, viewyear_});
            while (q.next()) {
                QStringList cells{str(q.value(0)), str(q.value(1))};
                // Columns 2 to 9 are the eight amounts. A NULL amount appears as "0.00".
                for (int i = 2; i < 10; ++i) cells << money(q.value(i));
                appendGridRow(dbgxtran, cells);
            }
            return;
        }
        // Kinds 2 to 4 show the current history of the year (with the period's release).
        const QStringList columns = kind_ == 4
                                        ? QStringList{"T1PERIOD", "T1PAYDATE", "T1MEDAIDE", "T1MEDAIDDEP", "T1MEDAIDC"}
                                        : QStringList{"T1PERIOD", "T1PAYDATE", "T1PENSIONE", "T1PENSIONC", "T1NSSAE", "T1NSSAC",
                                                      "T1NECE", "T1NECC"};
        // The names are listed in upper case but read back in lower case below. t1rel is read
        // without being in the list, so tranRows has to supply it by itself.
        const auto rows = tranRows(TranSelection{shown_, viewyear_, 0}, columns);
        for (int r = 0; r < rows->count(); ++r) {
            QStringList cells{str(rows->at(r, "t1period")), str(rows->at(r, "t1paydate")), str(rows->at(r, "t1rel"))};
            // Starts at 2 because period and pay date are already in the row, followed by the
            // release, which has no place in columns.
            for (int i = 2; i < columns.size(); ++i) cells << money(rows->at(r, columns[i].toLower()));
            // The total is added from the stored values and not from the formatted cells: 40, 25.5
            // and 60 give "125.50".
            if (kind_ == 4)
                cells << money(rows->at(r, "t1medaide").toDouble() + rows->at(r, "t1medaiddep").toDouble()
                               + rows->at(r, "t1medaidc").toDouble());
            appendGridRow(dbgxtran, cells);
        }
    } catch (const DbError& e) {
        // Rows appended before the error stay in the table.
        dialogs().error(e.message());
    }
}

// Builds the name without extension. Company "01", kind 1, number "123" and pay date "25/03/2020"
// give "01 YTD Trans-123-25032020". The slashes are taken out because they would act as folder
// separators in a path.
QString Tqvatran::outputName() const
{
    const Context& c = ctx();
    const QStringList parts = c.c2paydate.trimmed().split(QLatin1Char('/'));
    const QString filedate = parts.join(QString());
    return c.c2comp + QStringLiteral(" YTD ") + QLatin1String(kindInfo(kind_).word) + QLatin1Char('-') + shown_.trimmed()
           + QLatin1Char('-') + filedate;
}

// Prints, saves as PDF or exports the history of the shown employee. The routines that do the work
// take no arguments or few, so the method first puts the file name, mode, year and number into
// shared variables, then runs the one for the kind, and finally resets the report pointers and
// reselects the employee.
bool Tqvatran::output(const QString& mode)
{
    if (shown_.isEmpty()) {
        edtempno->setFocus();
        return false;
    }
    // The icon and the key already keep this case out, but the method is public and can be called
    // directly.
    if (mode == QLatin1String("E") && kind_ != 1) return false;
    Context& c = ctx();
    // A copy is needed because the list is reloaded at the end and the employee has to be found
    // again by number.
    const QString remembered = shown_;
    // The file is named after the employee shown now, not the one shown when the screen opened.
    edtfilename->setText(outputName());
    // For a spreadsheet the configured extension is used, or "csv" when none is set.
    const QString ext = mode == QLatin1String("E") ? (c.outfileext.isEmpty() ? QStringLiteral("csv") : c.outfileext)
                                                   : QStringLiteral("pdf");
    vars().outfilename = edtfilename->text() + QLatin1Char('.') + ext;
    vars().outfilepath = joinPath(folderUnderRoot(c.csvfolder), vars().outfilename);
    c.printmode = mode;
    c.holdoutput = QStringLiteral("N");
    c.callmode = QStringLiteral("P");
    c.p7flag84 = QStringLiteral("Z");
    c.viewyear = viewyear_;
    c.m1number = remembered;
    repvars().headingmode = QStringLiteral("Z");
    const TranSelection sel{remembered, viewyear_, 0};
    // The names come from the context, where display() put them, and the pay point from its box,
    // so this depends on a completed display() of the same employee.
    TranPrintHead head{remembered, c.m1first.trimmed(), c.m1name.trimmed(), edtppt->text(), viewyear_, QString()};
    bool ok = false;
    try {
        if (mode == QLatin1String("E")) {
            // The archived rows are written as stored: nothing is adjusted before the spreadsheet.
            QDir().mkpath(folderUnderRoot(c.csvfolder));
            // The switch is shared with other users of the export, so it is set for this call and
            // put back to "N" once the call has returned.
            exceltransvars().archived = QStringLiteral("Y");
            ok = prepexceltrans();
            exceltransvars().archived = QStringLiteral("N");
        } else {
            QDir().mkpath(folderUnderRoot(c.pdffolder));
            if (kind_ == 1) {
                // The form exists only within this block, so choosing the report and running
                // n114pdatehds both happen while it is open.
                TranEnquiryForm form;
                form.open(sel, head, 0, 0);
                form.selectPrinted(form.QuickRep2, QString());
                ok = n114pdatehds();
            } else {
                TranPrintsForm form;
                form.open(sel, head);
                // Medical aid has a report of its own; kinds 2 and 3 share QuickRep1.
                form.selectPrinted(kind_ == 4 ? form.QuickRep3 : form.QuickRep1, QString());
                ok = n114pdatehds();
            }
        }
    } catch (const DbError& e) {
        // ok stays false, and the steps after the try block still run.
        dialogs().error(QStringLiteral("Cannot print the Transactions of Employee Number ") + remembered + QLatin1Char('\n')
                        + e.message());
    }
    repvars().currep.reset();
    repvars().excelrep.reset();
    reloadList();
    // The position may have shifted with the reload, hence the search by number. If the number is
    // no longer in the list, shown_ keeps naming the employee whose output was requested.
    if (!showNumber(remembered)) shown_ = remembered;
    return ok;
}

// Registers functions that create the dialogs, not the dialogs themselves. The constructors read
// the context and the archive, so each opening starts from the data of that moment.
void installArchivedScreens()
{
    ScreenRegistry& r = screens();
    r.registerScreen(QStringLiteral("Tqvmarchive"), [](QWidget* p) -> QDialog* { return new Tqvmarchive(p); });
    r.registerScreen(QStringLiteral("Tqvatran"), [](QWidget* p) -> QDialog* { return new Tqvatran(p); });
}

} // namespace qv
