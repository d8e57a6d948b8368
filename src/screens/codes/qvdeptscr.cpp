/*
 * Keeps a company's departments, each with a number and a description, on the shared
 * reference-table base. The constructor lays out the boxes and hands over the key rules and texts;
 * the base then calls the overrides to show, empty, write or refuse to delete a row. The current
 * department also goes into the shared context, so loading, clearing and writing a row update the
 * context together with the box.
 */
#include "screens/codes/qvdeptscr.h"

#include "codes/refinuse.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

Tqvdept::Tqvdept(QWidget* parent) : RefScreen(parent)
{
    setObjectName(QStringLiteral("qvdept"));
    setWindowTitle(QStringLiteral("Department Maintenance"));
    const CompanyHeading heading = makeCompanyHeading(this);
    edtcompany = heading.company;
    edtcompanyname = heading.name;
    edtdept = makeEdit(this, "edtdept", {.maxLength = 6});
    edtacno = makeEdit(this, "edtacno", {.maxLength = 6});
    edtdesc = makeEdit(this, "edtdesc", {.maxLength = 20});
    dbgdept = makeGrid(this, "dbgdept", {QStringLiteral("Department"), QStringLiteral("Description")});
    btnnew = makeButton(this, "btnnew", QStringLiteral("&Take On New Department"));
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Update"));
    btndelete = makeButton(this, "btndelete", QStringLiteral("Press F6 to Delete Record"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    btndelete->hide();
    btnexit->hide();

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    auto* form = new QGridLayout;
    auto* keys = new QHBoxLayout;
    keys->setContentsMargins(0, 0, 0, 0);
    keys->addWidget(edtdept);
    keys->addWidget(edtacno);
    form->addWidget(new QLabel(QStringLiteral("Department Number"), this), 0, 0);
    form->addLayout(keys, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Description"), this), 1, 0);
    form->addWidget(edtdesc, 1, 1);
    outer->addLayout(form);
    outer->addWidget(dbgdept, 1);
    outer->addLayout(buttonRow(btnnew, {btnupdate, btndelete, btnexit}));

    RefShape s;
    s.table = &dm().qvdeparttbl;
    s.keyFields = QStringLiteral("d7comp;d7dept");
    // Numbers are right-justified to six characters, so "12" is kept with four blanks before it.
    // The delete question trims the key for that reason.
    s.justify = KeyJustify::RightJustify;
    s.keyWidth = 6;
    s.refusedKey = [](const QString& typed) {
        // Only this exact text is refused, capitals included; an empty answer lets the key
        // through.
        return typed == QLatin1String("One Ac") ? QStringLiteral("Cannot use this Central Clearing Department") : QString();
    };
    s.missingText = [](const QString&) { return QStringLiteral("Department does not exist"); };
    s.deleteQuestion = [](const QString& key) { return QStringLiteral("Deleting Department Number ") + key.trimmed(); };
    s.okCancel = true;
    s.askOnClose = false;
    setShape(s, edtdept, edtacno, dbgdept, btnexit);

    trackEdit(edtdesc);

    connect(btnnew, &QPushButton::clicked, this, [this] { takeOn(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { deleteRow(); });
}

void Tqvdept::loadRow(Table& t)
{
    Context& c = ctx();
    // Loading a row makes it the current department for code that reads the context.
    c.deptcode = t.field("d7dept").asString();
    c.deptdesc = t.field("d7desc").asString();
    edtdesc->setText(c.deptdesc);
}

void Tqvdept::clearRow(bool)
{
    // Empties the description in the context as well as in the box, but leaves the department code
    // there as it was.
    ctx().deptdesc.clear();
    edtdesc->clear();
}

void Tqvdept::writeRow(Table& t)
{
    Context& c = ctx();
    // The cut to 20 characters is made once, and the context and the table then receive the same
    // text.
    c.deptdesc = edtdesc->text().left(20);
    t.field("d7desc").setString(c.deptdesc);
}

// The answer rests wholly on whether the department is in use; no department number is ruled out
// by itself.
QString Tqvdept::undeletable(const QString& key) const { return departmentInUse(key); }

// One value for the "Description" heading; the department number is not returned here.
QStringList Tqvdept::gridColumns(Table& t) const { return {t.field("d7desc").asString()}; }

QWidget* Tqvdept::firstField() const { return edtdesc; }

} // namespace qv
