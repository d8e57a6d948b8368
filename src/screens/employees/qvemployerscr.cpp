// "Last / Next Employer" and "Employees by ID Number".
#include "screens/employees/qvemployerscr.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "employees/paymaster.h"
#include "employees/personalemployers.h"
#include "employees/personalfields.h"
#include "platform/dialogs.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// One row per edit of the screen: its widget name, caption, greatest length and the personal-table
// column it shows. The constructor and showFields both loop over the rows, while writeFields names
// the six boxes one by one, so a new row also needs a line there and a member in
// FormerAndNextEmployers.
struct EmployerEdit {
    const char* name;
    const char* caption;
    int length;
    const char* column;
};
// The capital letters in the names are uneven and writeFields repeats them as they stand, so a
// name changed here has to be changed there too.
const EmployerEdit kEmployerEdits[] = {
    {"edtlastjob", "Last Employer: Company Name", 20, "p6exemployer"}, {"Edtlastaddr1", "Address 1", 30, "p6exaddr1"},
    {"Edtlastaddr2", "Address 2", 30, "p6exaddr2"},                    {"edtnewjob", "New Employer: Company Name", 20, "p6newemployer"},
    {"Edtnewaddr1", "Address 1", 30, "p6newaddr1"},                    {"Edtnewaddr2", "Address 2", 30, "p6newaddr2"},
};

} // namespace

Tqvemployer::Tqvemployer(QWidget* parent)
    : PersonalFrame(QStringLiteral("qvemployer"), QStringLiteral("Last / Next Employer"), parent)
{
    for (const EmployerEdit& d : kEmployerEdits) {
        QLineEdit* ed = addEdit(QLatin1String(d.name), QLatin1String(d.caption), d.length);
        // The last handler reports whether the frame is loading, so that text put in by showFields
        // is not taken for the operator's typing.
        wireEdit(ed, EditHandlers{[](TextField& f) { n08enteredit(f); }, [](TextField& f) { n21edtbackchg(f); }, nullptr,
                                  [this] { return !loading(); }});
    }
    saveButton()->setText(QStringLiteral("&Update Record (F9)"));

    dbgpmaster = makeGrid(this, "dbgpmaster",
        {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("Name")});
    fieldsForm()->addRow(dbgpmaster);
    connect(dbgpmaster, &QTableWidget::cellClicked, this, [this](int row, int) { payMasterRowClicked(row); });
}

// Restarts the pay-master list and redraws its grid. The first call runs with screenstart "Y";
// later calls run with "N" and first hand over the number and pay point of the employee shown, so
// the restart can find his row again.
void Tqvemployer::listFiltered()
{
    // The pay-master list follows QVMASTER's: filtered by the staff scope; at the opening its
    // first employee, afterwards the employee shown, is where it stands.
    Context& c = ctx();
    hideEmployeeGrids();
    c.anystaff = QStringLiteral("N");
    c.screenstart = listStarted_ ? QStringLiteral("N") : QStringLiteral("Y");
    if (listStarted_) {
        c.m1number = shownNumber();
        c.m1ppt = edit("edtppt")->text();
    }
    g01alphastart();
    // A later restart that does not find the employee shown falls back to the first row of the
    // list.
    if (listStarted_ && c.foundflag != QLatin1String("Y"))
        a87findfirst();
    c.screenstart = QStringLiteral("N");
    listStarted_ = true;
    fillPayMasterGrid();
}

// Reports whether the list has a usable first employee. anystaff was set to "N" by listFiltered,
// so unless the restart turned it to "Y" there is no row to check and the answer is false.
bool Tqvemployer::firstEmployee()
{
    Context& c = ctx();
    if (c.anystaff != QLatin1String("Y"))
        return false;
    a66checkpmaster();
    return c.foundflag == QLatin1String("Y");
}

// Returns true when the step ended on a good employee. The result is copied before the grid is
// redrawn, and the redraw is needed because the step may have removed rows.
bool Tqvemployer::stepList()
{
    // From the shown employee's row of the pay-master list, in navdirection; rows passed over on
    // the way are checked (and the bad ones removed).
    Context& c = ctx();
    Table& p = dm().qvpmastertbl.ensureOpen();
    // The table may have been moved since the employee was shown, so it is put back on his row
    // first. With nobody shown the step starts from wherever the table stands.
    if (!shownNumber().isEmpty())
        p.locate(QStringLiteral("p5comp;p5ppt;p5number"), {c.c2comp, edit("edtppt")->text(), shownNumber()},
                 Locate::CaseInsensitive);
    a12nextrec();
    const bool landed = c.foundflag == QLatin1String("Y");
    fillPayMasterGrid();
    return landed;
}

// Remembers the current row by its pay point and number, walks the whole table, then locates that
// key again. An empty table leaves the key empty and nothing is located.
void Tqvemployer::fillPayMasterGrid()
{
    // The rows as the list now holds them, this company's; the table stays where it stood.
    Table& p = dm().qvpmastertbl.ensureOpen();
    const QString comp = ctx().c2comp;
    const QString ppt = p.isEmpty() ? QString() : p.field("p5ppt").asString();
    const QString number = p.isEmpty() ? QString() : p.field("p5number").asString();
    dbgpmaster->setRowCount(0);
    for (p.first(); !p.eof(); p.next()) {
        if (p.field("p5comp").asString() != comp)
            continue;
        const int r = dbgpmaster->rowCount();
        dbgpmaster->insertRow(r);
        // Pay point and number go in untrimmed because payMasterRowClicked uses these texts as the
        // locate key; the name is for display and can be trimmed.
        dbgpmaster->setItem(r, 0, new QTableWidgetItem(p.field("p5ppt").asString()));
        dbgpmaster->setItem(r, 1, new QTableWidgetItem(p.field("p5number").asString()));
        dbgpmaster->setItem(r, 2, new QTableWidgetItem(p.field("p5name").asString().trimmed()));
    }
    if (!number.isEmpty())
        p.locate(QStringLiteral("p5comp;p5ppt;p5number"), {comp, ppt, number}, Locate::CaseInsensitive);
}

// Shows the employee of a clicked row, or of the row the check moved on to. A click on a row the
// table no longer holds is ignored.
void Tqvemployer::payMasterRowClicked(int row)
{
    // The clicked row is checked like a step's (a bad row is removed and the next good one taken).
    Context& c = ctx();
    QTableWidgetItem* ppt = dbgpmaster->item(row, 0);
    QTableWidgetItem* number = dbgpmaster->item(row, 1);
    if (!ppt || !number)
        return;
    Table& p = dm().qvpmastertbl.ensureOpen();
    if (!p.locate(QStringLiteral("p5comp;p5ppt;p5number"), {c.c2comp, ppt->text(), number->text()}, Locate::CaseInsensitive))
        return;
    // Direction "Y" makes the check go forward when the clicked row turns out to be bad.
    c.navdirection = QStringLiteral("Y");
    a66checkpmaster();
    const bool found = c.foundflag == QLatin1String("Y");
    // The number is copied now because it may differ from the one clicked, and the grid must be
    // redrawn without the removed rows before he is shown.
    const QString chosen = c.m1number;
    fillPayMasterGrid();
    if (found)
        showEmployeeNumber(chosen);
}

void Tqvemployer::openTables()
{
    Tqvdtm& d = dm();
    for (Table* t : {&d.qvmastertbl, &d.qvdatestbl, &d.qvpersonaltbl, &d.qvppttbl})
        t->ensureOpen();
}

// Closes the dates and personal tables; the master and pay-point tables opened by openTables stay
// open.
void Tqvemployer::closeTables()
{
    Tqvdtm& d = dm();
    d.qvdatestbl.close();
    d.qvpersonaltbl.close();
}

// Without a personal row for the employee the six boxes are emptied, so the previous employee's
// employers do not stay on screen.
void Tqvemployer::showFields()
{
    Context& c = ctx();
    Table& p = dm().qvpersonaltbl.ensureOpen();
    const bool found = p.locate(QStringLiteral("p6comp;p6number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive);
    for (const EmployerEdit& d : kEmployerEdits)
        edit(d.name)->setText(found ? p.field(d.column).asString() : QString());
}

bool Tqvemployer::writeFields()
{
    FormerAndNextEmployers e;
    e.lastjob = edit("edtlastjob")->text();
    e.lastaddr1 = edit("Edtlastaddr1")->text();
    e.lastaddr2 = edit("Edtlastaddr2")->text();
    e.newjob = edit("edtnewjob")->text();
    e.newaddr1 = edit("Edtnewaddr1")->text();
    e.newaddr2 = edit("Edtnewaddr2")->text();
    const QString number = shownNumber();
    // An empty text means the save succeeded. Otherwise it is the reason, shown behind the
    // employee number, and false tells the frame that the record was not written.
    const QString failure = saveFormerAndNextEmployers(number, e);
    if (!failure.isEmpty()) {
        dialogs().message(kCannotSavePersonal + number + QStringLiteral(": ") + failure);
        return false;
    }
    return true;
}

// ---- Employees by ID Number ---------------------------------------------------------------------

Tqvpid::Tqvpid(QWidget* parent) : QDialog(parent)
{
    const Context& c = ctx();
    setObjectName(QStringLiteral("qvpid"));
    setWindowTitle(QStringLiteral("Employees by ID Number"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    for (const auto& [name, text] : {std::pair{"edtcompany", c.c2comp}, std::pair{"edtcompanyname", c.c2name}}) {
        QLineEdit* ed = placed(top, makeEdit(this, QLatin1String(name), true));
        ed->setText(text);
    }
    layout->addLayout(top);
    QTableWidget* grid = makeGrid(this, "DBGrid2",
                                  {QStringLiteral("ID Number"), QStringLiteral("Seq"), QStringLiteral("Number"),
                                   QStringLiteral("Name"), QStringLiteral("First Name"), QStringLiteral("Ppt")},
                                  {.pickRows = false, .oneRow = false});
    layout->addWidget(grid, 1);
    QPushButton* exit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    layout->addWidget(exit);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] { reject(); });

    // This company's rows only, holders of one ID together.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select I2IDNO, I2SEQ, I2NUMBER, I2NAME, I2FIRSTNAME, I2PPT from QVIDNUMBER where I2COMP = ? "
                       "order by I2IDNO, I2SEQ"),
        {c.c2comp});
    while (q.next()) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        // The six selected columns match the six grid headings in order, so a column added to one
        // needs the other and this count changed as well.
        for (int i = 0; i < 6; ++i)
            grid->setItem(row, i, new QTableWidgetItem(q.value(i).toString().trimmed()));
    }
}

// Registers a factory for both screens under their class names, so a screen is built when it is
// opened by name.
void installEmployerScreens()
{
    screens().registerScreen(QStringLiteral("Tqvemployer"), [](QWidget* parent) -> QDialog* { return new Tqvemployer(parent); });
    screens().registerScreen(QStringLiteral("Tqvpid"), [](QWidget* parent) -> QDialog* { return new Tqvpid(parent); });
}

} // namespace qv
