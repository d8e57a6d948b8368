// "Contract Letter for Textile Industry".
#include "screens/employees/qvcontextilescr.h"

#include "common/context.h"
#include "common/startup.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeefilters.h"
#include "platform/dialogs.h"
#include "reports/masterfile/contractletters.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"

#include <QEvent>
#include <QFormLayout>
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

} // namespace

// Lets the operator pick one pay-master row and previews the textile contract for that employee,
// or prints a blank one. The constructor builds the widgets and handlers; the first show runs
// FormCreate, which fills the company fields and the grid. Clicks, a typed number and F3/F4 all
// end in showRow, which sets number_ and ppt_, the pair that identifies the current row. Printing
// refills the grid and then finds that row again by the same pair.
Tqvcontextile::Tqvcontextile(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvcontextile"));
    setWindowTitle(QStringLiteral("Contract Letter for Textile Industry"));
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);
    // Shift and Ctrl pick several rows.
    dbgpmaster = makeGrid(this, "dbgpmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("Name")},
                          {.oneRow = false});
    body->addWidget(dbgpmaster, 1);
    auto* form = new QFormLayout;
    body->addLayout(form, 1);
    // A field and its caption as a row of the form, the field kept by name.
    auto addField = [&](const char* name, const QString& caption, const EditForm& f) {
        QLineEdit* ed = makeEdit(this, name, f);
        form->addRow(caption, ed);
        edits_.insert(QLatin1String(name), ed);
    };
    addField("edtcompany", QStringLiteral("Company"), shownOnly());
    addField("edtcompanyname", QString(), shownOnly());
    addField("edttaxyear", QStringLiteral("Tax Year"), shownOnly());
    addField("edtupdates", QStringLiteral("Updates This Year"), shownOnly());
    addField("edtperiod", QStringLiteral("Pay Period"), shownOnly());
    addField("edtpdaysleft", QStringLiteral("Pay Days Left"), shownOnly());
    addField("edtempno", QStringLiteral("Employee Number"), {.maxLength = 5});
    addField("edtfirst", QStringLiteral("First Name"), shownOnly());
    e("edtempno")->installEventFilter(this);

    auto* actions = new QHBoxLayout;
    outer->addLayout(actions);
    btnnext = placed(actions, makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)")));
    btnprior = placed(actions, makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)")));
    btnpreview = placed(actions, makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)")));
    btnblank = placed(actions, makeButton(this, "btnblank", QStringLiteral("Print Blank Contract (F8)")));
    btnexit = placed(actions, makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)")));
    connect(btnnext, &QPushButton::clicked, this, [this] { step(true); });
    connect(btnprior, &QPushButton::clicked, this, [this] { step(false); });
    connect(btnpreview, &QPushButton::clicked, this, [this] { btnpreviewClick(); });
    connect(btnblank, &QPushButton::clicked, this, [this] { btnblankClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { close(); });
    connect(dbgpmaster, &QTableWidget::cellClicked, this, [this](int row, int) { showRow(row); });
    connect(e("edtempno"), &QLineEdit::editingFinished, this, [this] {
        // Nothing typed is looked up until FormCreate has filled the list.
        if (!active_)
            return;
        const QString typed = e("edtempno")->text().trimmed();
        if (typed.isEmpty())
            return;
        // The grid's user data keeps a number with its leading blanks, so the typed text is
        // brought to width 5 before the comparison; the trimmed cell text would not do for it.
        const QString number = a24rspacejustify(typed, 5);
        // Stopping here keeps the current row. The search below takes the first row with the
        // number, which may be another pay point of the same employee.
        if (number == number_)
            return;
        for (int r = 0; r < dbgpmaster->rowCount(); ++r)
            if (dbgpmaster->item(r, 1)->data(Qt::UserRole).toString() == number) {
                showRow(r);
                return;
            }
        // Not in the list: the edit empties and the employee shown stays.
        dialogs().message(QStringLiteral("Employee Number ") + typed + QStringLiteral(" is not on file"));
        e("edtempno")->clear();
    });

    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Preview, [this] { btnpreviewClick(); });
    keys->on(ScreenKey::Next, [this] { step(true); });
    keys->on(ScreenKey::Prior, [this] { step(false); });
}

bool Tqvcontextile::eventFilter(QObject* watched, QEvent* ev)
{
    // Only the text is emptied. number_ stays, so leaving the box empty keeps the current
    // employee, and F5 still previews his contract.
    if (ev->type() == QEvent::MouseButtonPress && watched == e("edtempno"))
        e("edtempno")->clear();
    return QDialog::eventFilter(watched, ev);
}

void Tqvcontextile::showEvent(QShowEvent* ev)
{
    QDialog::showEvent(ev);
    // A dialog gets a show event each time it is shown; active_ lets the list be set up on the
    // first one only.
    if (!active_)
        FormCreate();
}

void Tqvcontextile::FormCreate()
{
    Context& c = ctx();
    a003startup();
    e("edtcompany")->setText(c.c2comp);
    e("edtcompanyname")->setText(c.c2name);
    e("edttaxyear")->setText(QString::number(c.c2taxyear));
    e("edtupdates")->setText(c.updatescaption);
    e("edtperiod")->setText(QString::number(c.c2period));
    e("edtpdaysleft")->setText(QString::number(c.c2pdaysleft));
    fillList();
    active_ = true;
    // With "N" no row is chosen at opening: number_ stays empty and a preview does nothing until
    // the operator picks someone.
    if (c.c2showfirst != QLatin1String("N") && dbgpmaster->rowCount() > 0)
        showRow(0);
}

// The pay-master list: this company's rows of employees on file, by pay point and number.
void Tqvcontextile::fillList()
{
    dbgpmaster->setRowCount(0);
    // The sort order is also the order of F3 and F4, because step() moves by grid row. Number
    // 99999 is left out because btnblankClick uses it to ask for the blank contract.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select p.P5PPT, p.P5NUMBER, p.P5NAME, m.M1FIRST from QVPMASTER p "
                       "join QVMASTER m on m.M1COMP = p.P5COMP and m.M1NUMBER = p.P5NUMBER "
                       "where p.P5COMP = ? and p.P5NUMBER <> '99999' order by p.P5PPT, p.P5NUMBER"),
        {ctx().c2comp});
    while (q.next()) {
        const int row = dbgpmaster->rowCount();
        dbgpmaster->insertRow(row);
        // Two forms are kept: the cells show trimmed text, while the user data keeps leading
        // blanks for comparing and for printing.
        const QString ppt = withoutTrailingBlanks(q.value(0).toString()), number = withoutTrailingBlanks(q.value(1).toString());
        dbgpmaster->setItem(row, 0, new QTableWidgetItem(ppt.trimmed()));
        dbgpmaster->setItem(row, 1, new QTableWidgetItem(number.trimmed()));
        dbgpmaster->setItem(row, 2, new QTableWidgetItem(q.value(2).toString().trimmed()));
        dbgpmaster->item(row, 0)->setData(Qt::UserRole, ppt);
        dbgpmaster->item(row, 1)->setData(Qt::UserRole, number);
        // The third column shows P5NAME but carries M1FIRST as its user data; showRow takes the
        // first name from there without another query.
        dbgpmaster->item(row, 2)->setData(Qt::UserRole, withoutTrailingBlanks(q.value(3).toString()));
    }
}

void Tqvcontextile::showRow(int row)
{
    if (row < 0 || row >= dbgpmaster->rowCount())
        return;
    // Neither this call nor the setText calls below emit cellClicked or editingFinished, so
    // showing a row does not start the handlers again.
    dbgpmaster->setCurrentCell(row, 1);
    number_ = dbgpmaster->item(row, 1)->data(Qt::UserRole).toString();
    ppt_ = dbgpmaster->item(row, 0)->data(Qt::UserRole).toString();
    e("edtempno")->setText(number_);
    e("edtfirst")->setText(dbgpmaster->item(row, 2)->data(Qt::UserRole).toString());
}

void Tqvcontextile::step(bool next)
{
    // Number and pay point are compared together, since one number may have rows at several pay
    // points. The row stays -1 when no row matches, and the test below then closes the screen.
    int row = -1;
    for (int r = 0; r < dbgpmaster->rowCount(); ++r)
        if (dbgpmaster->item(r, 1)->data(Qt::UserRole).toString() == number_
            && dbgpmaster->item(r, 0)->data(Qt::UserRole).toString() == ppt_)
            row = r;
    const int to = next ? row + 1 : row - 1;
    if (row < 0 || to < 0 || to >= dbgpmaster->rowCount()) {
        close();   // past either end the screen closes
        return;
    }
    showRow(to);
}

void Tqvcontextile::showAgain(const QString& number, const QString& ppt)
{
    // Rows can shift when the list is refilled, so the row is found by its key and not by its old
    // index. If it is gone, no row is selected.
    for (int r = 0; r < dbgpmaster->rowCount(); ++r)
        if (dbgpmaster->item(r, 1)->data(Qt::UserRole).toString() == number
            && dbgpmaster->item(r, 0)->data(Qt::UserRole).toString() == ppt) {
            showRow(r);
            return;
        }
}

void Tqvcontextile::print(const QString& number)
{
    const QString keepNumber = number_, keepPpt = ppt_;
    printTextileLetter(number);
    e27filterallmaster();
    // Refilling empties the grid and loses its current row, which is why the number and pay point
    // were kept beforehand.
    fillList();
    showAgain(keepNumber, keepPpt);
}

void Tqvcontextile::btnpreviewClick()
{
    if (number_.isEmpty())
        return;
    print(number_);
}

// Needs no employee shown; with empty keys showAgain simply finds no row.
void Tqvcontextile::btnblankClick() { print(QStringLiteral("99999")); }

void installTextileContractScreen()
{
    // The screen can be opened by this name only after the registration has run. Each call of the
    // function creates a new dialog with the given parent.
    screens().registerScreen(QStringLiteral("Tqvcontextile"), [](QWidget* parent) -> QDialog* { return new Tqvcontextile(parent); });
}

} // namespace qv
