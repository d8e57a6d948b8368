/*
 * Keeps the account numbers in qvacnt, keyed by department, record type letter and payroll code,
 * and lists them as a report or a CSV file. loadDepartments fills the department list and ends in
 * showDepartment, which loads that department's accounts and shows the first one, or a start code
 * when there are none. dept_ and letter_ hold the current key: the department list sets the first,
 * the record type combo or an account row the second. Where the code itself changes a combo it
 * blocks the signals, so that this chain is not entered again halfway. Edits are noticed when a
 * field loses focus and recorded in changed_, which closeEvent reads to offer a save.
 */
#include "screens/exports/qvcostacntscr.h"

#include "common/context.h"
#include "common/runlock.h"
#include "common/startup.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "exports/accountnumbers.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "reports/engine/reportlayout.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/screenfit.h"
#include "screens/common/screenframe.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenparts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// A list of whole rows (Shift and Ctrl pick several), at least 90 pixels high.
QTableWidget* grid(QWidget* parent, const char* name, const QStringList& heads)
{
    QTableWidget* g = makeGrid(parent, name, heads, GridForm{.oneRow = false});
    g->setMinimumHeight(90);
    return g;
}

// Replaces the contents of a grid; texts beyond the last column are dropped. The click handlers
// read item(r, c) without testing for null, so a row must bring a text for each column. The grid
// owns the items, and setItem deletes the one it replaces.
void fill(QTableWidget* g, const std::vector<QStringList>& rows)
{
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[size_t(r)].size() && c < g->columnCount(); ++c) g->setItem(r, c, new QTableWidgetItem(rows[size_t(r)][c]));
}

} // namespace

// Builds the widgets, connects them, and only then loads data. The combos get their start values
// before their signals are connected, so no handler runs against empty grids. "Gross Pay" agrees
// with the initial letter_ 'G'.
Tqvcostacnt::Tqvcostacnt(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvcostacnt"));
    setWindowTitle(QStringLiteral("Account Number Maintenance"));
    auto* page = new QWidget(this);
    edtcompany = makeEdit(page, "edtcompany", true);
    edtcompanyname = makeEdit(page, "edtcompanyname", true);
    edtdept = makeEdit(page, "edtdept", false);
    edtname = makeEdit(page, "edtname", true);
    QStringList recordTypes;
    for (const acnos::RecordType& t : acnos::recordTypes()) recordTypes << QString::fromLatin1(t.text);
    cmbad = makeCombo(page, "cmbad", recordTypes, ComboForm{.current = QStringLiteral("Gross Pay")});
    cmball = makeCombo(page, "cmball", {QStringLiteral("Yes"), QStringLiteral("No")}, {.current = QStringLiteral("Yes")});
    edtcode = makeEdit(page, "edtcode", false);
    edtdesc = makeEdit(page, "edtdesc", false);
    edtacno = makeEdit(page, "edtacno", false);
    dbgdepart = grid(page, "dbgdepart", {QStringLiteral("Dept"), QStringLiteral("Description")});
    dbgallow = grid(page, "dbgallow", {QStringLiteral("Code"), QStringLiteral("Description")});
    dbgdedn = grid(page, "dbgdedn", {QStringLiteral("Code"), QStringLiteral("Description")});
    dbgdcomp = grid(page, "dbgdcomp", {QStringLiteral("Code"), QStringLiteral("Description")});
    dbgaacnt = grid(page, "dbgaacnt", {QStringLiteral("Dept"), QStringLiteral("AD"), QStringLiteral("Code"), QStringLiteral("Acnt"), QStringLiteral("Desc")});
    // The filter sees focus and key events before the field does; eventFilter uses them to notice
    // edits and to refuse keys.
    for (QLineEdit* e : {edtdept, edtcode, edtdesc, edtacno}) e->installEventFilter(this);
    // Two captions are named: the all-departments one, and the code one that follows the record type.
    lblall = makeLabel(page, "lblall", QStringLiteral("All Departments"));
    lblcode = makeLabel(page, "lblcode", QStringLiteral("Gross Pay Code"));
    CaptionedGrid rows(page);
    rows.add(QStringLiteral("Company"), edtcompany, edtcompanyname);
    rows.add(QStringLiteral("Department"), edtdept, edtname);
    rows.add(QStringLiteral("Record Type"), cmbad);
    rows.addRow(lblall, cmball);
    rows.addRow(lblcode, edtcode);
    // The description goes into the third column of the row just added, beside the code, hence
    // rows() - 1. Adding another row before this line would move it.
    rows.layout()->addWidget(edtdesc, rows.rows() - 1, 2);
    rows.add(QStringLiteral("Account Number"), edtacno);
    auto* grids = new QHBoxLayout;
    for (QWidget* g : std::initializer_list<QWidget*>{dbgdepart, dbgallow, dbgdedn, dbgdcomp}) grids->addWidget(g);
    auto* fields = new QVBoxLayout(page);
    fields->addLayout(rows.layout());
    fields->addLayout(grids);
    fields->addWidget(dbgaacnt);
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("&Update Record (F9)"));
    btndelete = makeButton(this, "btndelete", QStringLiteral("Press F6 to Delete Record"));
    btndeleteall = makeButton(this, "btndeleteall", QStringLiteral("Press F11 to Delete All Records"));
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("&Preview (F5)"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("&Excel (F8)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnupdate, btndelete, btndeleteall, btnpreview, btnexcel, btnexit}) buttons->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scrollingPage(page), 1);
    outer->addLayout(buttons);
    connect(btnupdate, &QPushButton::clicked, this, &Tqvcostacnt::btnupdateClick);
    connect(btndelete, &QPushButton::clicked, this, &Tqvcostacnt::btndeleteClick);
    connect(btndeleteall, &QPushButton::clicked, this, &Tqvcostacnt::btndeleteallClick);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvcostacnt::btnpreviewClick);
    connect(btnexcel, &QPushButton::clicked, this, &Tqvcostacnt::btnexcelClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvcostacnt::btnexitClick);
    connect(cmbad, &QComboBox::currentTextChanged, this, &Tqvcostacnt::cmbadChange);
    connect(cmball, &QComboBox::currentTextChanged, this, [this] { loadDepartments(); });
    // Passes the code as the grid holds it, leading blanks included, because showDepartment and
    // the queries compare the whole padded text.
    connect(dbgdepart, &QTableWidget::cellClicked, this, [this](int r, int) { showDepartment(dbgdepart->item(r, 0)->text()); });
    // The three code lists share one handler: a click takes over code and description, then looks
    // for an account already stored for them.
    for (QTableWidget* g : {dbgallow, dbgdedn, dbgdcomp})
        connect(g, &QTableWidget::cellClicked, this, [this, g](int r, int) {
            edtcode->setText(g->item(r, 0)->text());
            edtdesc->setText(g->item(r, 1)->text());
            // The account of the department, type and code, when there is one.
            edtacno->clear();
            // dbgaacnt holds only the rows of the department shown, so letter and code are enough
            // to find the account. With no match the field stays blank for a new number.
            for (int i = 0; i < dbgaacnt->rowCount(); ++i)
                if (dbgaacnt->item(i, 1)->text() == QString(letter_) && dbgaacnt->item(i, 2)->text() == edtcode->text())
                    edtacno->setText(dbgaacnt->item(i, 3)->text());
        });
    connect(dbgaacnt, &QTableWidget::cellClicked, this, [this](int r, int) { showAccountRow(r); });

    Context& c = ctx();
    // Runs before the company fields are read; c is a reference, so the lines below see whatever
    // startup put in the context.
    retscr::guarded([&] { a003startup(); });
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    // Has to come before loadDepartments, whose chain makes the first read of qvacnt.
    retscr::guarded([&] { acnos::prepareAccounts(dm().ibquorin, c.c2comp); });
    // The code lists are loaded before the departments because showStartCode takes its code from
    // their first row. The limits apply to the lists only: a code typed by hand is looked up by
    // codeDescription without them.
    loadCodeGrid(dbgallow, QStringLiteral("select a1allow, a1desc from qvallow where a1comp = ? and a1allow < 100 order by a1allow"));
    loadCodeGrid(dbgdedn, QStringLiteral("select d1dedn, d1desc from qvdedn where d1comp = ? and d1dedn < 199 order by d1dedn"));
    loadCodeGrid(dbgdcomp, QStringLiteral("select d6code, d6desc from qvdcomp where d6comp = ? and d6code <= 101 order by d6code"));
    loadDepartments();
    // Loading the first department may have set the combo with its signals blocked, so the code
    // grids and fields are shown or hidden here to suit the record type now selected.
    cmbadChange();
}

// The statement must take the company as its single parameter and return code and description in
// that order. Codes are turned into plain integers as text, which is how edtcode shows them and
// how the click handler compares them.
void Tqvcostacnt::loadCodeGrid(QTableWidget* g, const QString& sql)
{
    std::vector<QStringList> rows;
    retscr::guarded([&] {
        QSqlQuery q = dm().ibquorin.exec(sql, {ctx().c2comp});
        while (q.next()) rows.push_back({QString::number(q.value(0).toInt()), withoutTrailingBlanks(q.value(1).toString())});
    });
    fill(g, rows);
}

// Rebuilds the department list for the current choice in cmball and moves to its first entry, so
// the department shown before is not kept. With no departments showDepartment gets an empty code,
// and btndeleteClick then does nothing.
void Tqvcostacnt::loadDepartments()
{
    const bool all = cmball->currentText() == QLatin1String("Yes");
    std::vector<QStringList> rows;
    retscr::guarded([&] {
        for (const QString& d : acnos::listedDepartments(dm().ibquorin, ctx().c2comp, all))
            rows.push_back({d, withoutTrailingBlanks(dm().ibquorin.scalar(QStringLiteral("select d7desc from qvdepart where d7comp = ? and d7dept = ?"), {ctx().c2comp, d})
                                         .toString())});
    });
    fill(dbgdepart, rows);
    showDepartment(rows.empty() ? QString() : rows.front().front());
}

// Makes a department current. dept_ keeps the padded code for the queries while the field shows it
// trimmed: "    12" appears as "12". The name comes from the list, so it stays blank for a
// department that is on file but not listed.
void Tqvcostacnt::showDepartment(const QString& dept)
{
    dept_ = dept;
    edtdept->setText(dept.trimmed());
    edtname->clear();
    for (int r = 0; r < dbgdepart->rowCount(); ++r)
        if (dbgdepart->item(r, 0)->text() == dept) edtname->setText(dbgdepart->item(r, 1)->text());
    // Reads by dept_, which must therefore be set first.
    loadAccounts();
    if (dbgaacnt->rowCount() > 0)
        showAccountRow(0);
    else
        showStartCode();
}

// Other methods read this grid by column number: 1 letter, 2 code, 3 account, 4 description, so
// the select order must not change. Only trailing blanks are removed; the leading ones that
// right-justify an account number stay. Sorting by letter and code decides which account
// showDepartment displays first.
void Tqvcostacnt::loadAccounts()
{
    std::vector<QStringList> rows;
    retscr::guarded([&] {
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select a2cost, a2ad, a2code, a2acnt, a2desc from qvacnt where a2comp = ? and a2cost = ? order by a2ad, a2code"),
            {ctx().c2comp, dept_});
        while (q.next())
            rows.push_back({withoutTrailingBlanks(q.value(0).toString()), withoutTrailingBlanks(q.value(1).toString()), QString::number(q.value(2).toInt()), withoutTrailingBlanks(q.value(3).toString()),
                            withoutTrailingBlanks(q.value(4).toString())});
    });
    fill(dbgaacnt, rows);
}

// Chooses the table by letter: A and G read the allowances, D and P the deductions, B and C
// qvdcomp. Any other letter gives "PAYE" without a query. The result is empty when the lookup
// fails.
QString Tqvcostacnt::codeDescription(QChar letter, int code) const
{
    QString sql;
    if (letter == QLatin1Char('A') || letter == QLatin1Char('G'))
        sql = QStringLiteral("select a1desc from qvallow where a1comp = ? and a1allow = ?");
    else if (letter == QLatin1Char('D') || letter == QLatin1Char('P'))
        sql = QStringLiteral("select d1desc from qvdedn where d1comp = ? and d1dedn = ?");
    else if (letter == QLatin1Char('B') || letter == QLatin1Char('C'))
        sql = QStringLiteral("select d6desc from qvdcomp where d6comp = ? and d6code = ?");
    else
        return QStringLiteral("PAYE");
    QString d;
    retscr::guarded([&] { d = withoutTrailingBlanks(dm().ibquorin.scalar(sql, {ctx().c2comp, code}).toString()); });
    return d;
}

// Copies one row of the accounts grid into the fields. The row must exist; callers check the row
// count or pass a clicked or looped row.
void Tqvcostacnt::showAccountRow(int row)
{
    const QString stored = dbgaacnt->item(row, 1)->text();
    const int code = dbgaacnt->item(row, 2)->text().toInt();
    // The type displayed depends on the stored letter and the code together, so it can differ from
    // a2ad. An empty letter is passed as a blank, since at(0) needs at least one character.
    const QChar shown = acnos::shownLetter(stored.isEmpty() ? QLatin1Char(' ') : stored.at(0), code);
    // Without the block cmbadChange would run in the middle of this method. For P or T it can
    // switch to all departments and refill dbgaacnt, and row would then no longer point at the
    // account being shown.
    cmbad->blockSignals(true);
    cmbad->setCurrentText(acnos::recordTypeText(shown));
    cmbad->blockSignals(false);
    letter_ = shown;
    lblcode->setText(cmbad->currentText() + QStringLiteral(" Code"));
    edtcode->setText(QString::number(code));
    edtdesc->setText(dbgaacnt->item(row, 4)->text());
    edtacno->setText(dbgaacnt->item(row, 3)->text());
}

// Prepares the fields for a type that has no account yet in this department. A, D, B and C start
// with the first, and so lowest, code of their list, or 0 when that list is empty; T starts at
// 120, G and P at 200.
void Tqvcostacnt::showStartCode()
{
    edtacno->clear();
    edtdesc->clear();
    QTableWidget* g = letter_ == QLatin1Char('A') ? dbgallow : letter_ == QLatin1Char('D') ? dbgdedn
                                                  : (letter_ == QLatin1Char('C') || letter_ == QLatin1Char('B')) ? dbgdcomp
                                                                                                                  : nullptr;
    int code = letter_ == QLatin1Char('T') ? 120 : 200;
    if (g) code = g->rowCount() > 0 ? g->item(0, 0)->text().toInt() : 0;
    edtcode->setText(QString::number(code));
    edtdesc->setText(codeDescription(letter_, code));
}

// Brings letter_, the captions and the visible grids into line with the chosen record type, then
// shows the department's first account of that type, or a start code.
void Tqvcostacnt::cmbadChange()
{
    QString text = cmbad->currentText();
    bool known = false;
    for (const acnos::RecordType& t : acnos::recordTypes())
        if (text == QLatin1String(t.text)) {
            letter_ = QLatin1Char(t.letter);
            known = true;
        }
    if (!known) {
        // If the combo takes this text, its change signal calls this method again and that inner
        // call does the work, so the outer one returns at once.
        cmbad->setCurrentText(QStringLiteral("Allowance"));
        return;
    }
    lblcode->setText(text + QStringLiteral(" Code"));
    dbgallow->setVisible(letter_ == QLatin1Char('A'));
    dbgdedn->setVisible(letter_ == QLatin1Char('D'));
    dbgdcomp->setVisible(letter_ == QLatin1Char('C') || letter_ == QLatin1Char('B'));
    // G, P and T have no code to choose. The hidden edtcode still holds one, from showStartCode or
    // the account row, and btnupdateClick saves that value.
    const bool fixedCode = letter_ == QLatin1Char('G') || letter_ == QLatin1Char('P') || letter_ == QLatin1Char('T');
    edtcode->setVisible(!fixedCode);
    edtdesc->setVisible(!fixedCode);
    // P and T are held for all departments, so choosing either turns cmball back to "Yes".
    if (letter_ == QLatin1Char('P') || letter_ == QLatin1Char('T')) {
        if (cmball->currentText() != QLatin1String("Yes")) {
            // Blocked so that the departments are loaded once, by the explicit call below, and not
            // a second time by the signal of cmball.
            cmball->blockSignals(true);
            cmball->setCurrentText(QStringLiteral("Yes"));
            cmball->blockSignals(false);
            loadDepartments();
            // loadDepartments shows the first account it finds, which may have changed both the
            // combo and letter_. For example, choosing PAYE could leave an allowance selected;
            // text still holds the user's choice, and both are put back from it.
            cmbad->blockSignals(true);
            cmbad->setCurrentText(text);
            cmbad->blockSignals(false);
            letter_ = text == QLatin1String("PAYE") ? QLatin1Char('T') : QLatin1Char('P');
        }
    }
    edtacno->clear();
    // Compares the displayed letter, not the stored one, so that a row is found under the same
    // type that showAccountRow gives it. The first match wins.
    for (int r = 0; r < dbgaacnt->rowCount(); ++r)
        if (acnos::shownLetter(dbgaacnt->item(r, 1)->text().isEmpty() ? QLatin1Char(' ') : dbgaacnt->item(r, 1)->text().at(0),
                               dbgaacnt->item(r, 2)->text().toInt())
            == letter_) {
            const QChar keep = letter_;
            showAccountRow(r);
            letter_ = keep;
            return;
        }
    showStartCode();
}

// A typed department: right-justified in six characters; one not on file is refused and the
// previous one restored.
bool Tqvcostacnt::deptTyped()
{
    const QString typed = edtdept->text().trimmed();
    // An emptied field is no error: the current department is put back and nothing is reloaded.
    if (typed.isEmpty()) {
        edtdept->setText(dept_.trimmed());
        return true;
    }
    // Stored codes are six wide, so "12" becomes four blanks and "12"; a text of six characters or
    // more is taken as it is.
    const QString code = typed.size() >= 6 ? typed : QString(6 - typed.size(), QLatin1Char(' ')) + typed;
    bool found = false;
    retscr::guarded([&] {
        found = dm().ibquorin.scalar(QStringLiteral("select count(*) from qvdepart where d7comp = ? and d7dept = ?"), {ctx().c2comp, code}).toInt() > 0;
    });
    // found also stays false when the query fails, so that case is refused like an unknown code.
    if (!found) {
        edtdept->setText(dept_.trimmed());
        edtdept->setFocus();
        return false;
    }
    showDepartment(code);
    return true;
}

// Saves what the fields show. Each check returns before anything is written, with the focus on the
// field to correct where one is at fault.
void Tqvcostacnt::btnupdateClick()
{
    Context& c = ctx();
    const QString typed = edtdept->text().trimmed();
    // A blank department is accepted only when the account is meant for all departments.
    if (typed.isEmpty() && cmball->currentText() != QLatin1String("Yes")) {
        dialogs().message(QStringLiteral("Please enter a valid Department"));
        edtdept->setFocus();
        return;
    }
    if (edtacno->text().trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Please enter an Account Number"));
        edtacno->setFocus();
        return;
    }
    // With p7flag89 at "N" the lock is not even asked for; with any other value a locked major run
    // stops the save.
    if (c.p7flag89 != QLatin1String("N") && majorRunLocked()) return;
    acnos::AccountEntry e;
    // The trimmed text of the field is passed, not the padded dept_; allDepartments travels beside
    // it and tells saveAccount how wide the entry applies.
    e.dept = typed;
    e.letter = letter_;
    e.code = edtcode->text().toInt();
    e.account = edtacno->text();
    e.desc = edtdesc->text();
    e.allDepartments = cmball->currentText() == QLatin1String("Yes");
    QString error;
    // A save can fail in two ways: guarded returns false, or saveAccount returns a message. Both
    // leave changed_ as it was, so unsaved edits are still offered for saving on closing.
    if (!retscr::guarded([&] { error = acnos::saveAccount(dm().ibquorin, c.c2comp, e); })) return;
    if (!error.isEmpty()) {
        dialogs().message(error);
        edtdept->setFocus();
        return;
    }
    changed_ = false;
    const QChar keep = letter_;
    // Only the grid is refreshed. Going through showDepartment would jump to the first account and
    // replace the entry the user has just saved.
    loadAccounts();
    letter_ = keep;
}

// Deletes the account given by dept_, letter_ and the code in the field, after the user agrees.
// The department is then shown afresh, which moves to its first remaining account or to a start
// code.
void Tqvcostacnt::btndeleteClick()
{
    if (dept_.isEmpty()) return;
    const QString code = edtcode->text();
    if (!dialogs().okCancel(QStringLiteral("Deleting Account for Department ") + dept_ + QStringLiteral(" and Code ") + code)) return;
    retscr::guarded([&] { acnos::deleteAccount(dm().ibquorin, ctx().c2comp, dept_, letter_, code.toInt()); });
    showDepartment(dept_);
    btnexit->setFocus();
}

// Acts on the whole company, not only on the department shown; the reload afterwards empties the
// grid and brings up a start code when the deletion succeeded.
void Tqvcostacnt::btndeleteallClick()
{
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to delete all combinations? "))) return;
    retscr::guarded([&] { acnos::deleteAllAccounts(dm().ibquorin, ctx().c2comp); });
    showDepartment(dept_);
}

// For a company 001 this gives 001/csv/001costacnts .csv below filesFolder(). The blank before the
// dot belongs to the name, as it does in the name passed for the preview.
QString Tqvcostacnt::spreadsheetPath() const
{
    const QString comp = ctx().c2comp;
    return QDir(filesFolder()).filePath(comp + QStringLiteral("/csv/") + comp + QStringLiteral("costacnts .csv"));
}

// Collects the rows in memory, lays out four bands and sends the result to the preview. A
// department without accounts adds no row and so does not appear.
void Tqvcostacnt::btnpreviewClick()
{
    Context& c = ctx();
    // "Accounts by Department": each listed department with its accounts.
    rep::MemoryRows rows({"dept", "ddesc", "type", "code", "cdesc", "acnt", "desc"});
    retscr::guarded([&] {
        for (int r = 0; r < dbgdepart->rowCount(); ++r) {
            const QString d = dbgdepart->item(r, 0)->text();
            // Read from the table because dbgaacnt holds a single department. The d of this loop
            // is the padded code from the list, as a2cost needs it.
            QSqlQuery q = dm().ibquorin.exec(
                QStringLiteral("select a2ad, a2code, a2acnt, a2desc from qvacnt where a2comp = ? and a2cost = ? order by a2ad, a2code"), {c.c2comp, d});
            while (q.next()) {
                const QString l = withoutTrailingBlanks(q.value(0).toString());
                const QChar letter = l.isEmpty() ? QLatin1Char(' ') : l.at(0);
                // The values follow the order of the column names given to rows above; the text
                // elements of the bands find them by those names.
                rows.append({d, dbgdepart->item(r, 1)->text(), acnos::recordTypeText(letter), q.value(1).toInt(),
                             codeDescription(letter, q.value(1).toInt()), withoutTrailingBlanks(q.value(2).toString()), withoutTrailingBlanks(q.value(3).toString())});
            }
        }
    });
    rep::Layout l(QStringLiteral("QuickRep1"));
    l.title = QStringLiteral("Accounts by Department");
    // addBand returns references into this container. Reserving room for all four keeps ph, g and
    // d valid while later bands are added; raise the number when adding a band.
    l.bands.reserve(4);
    rep::Band& ph = l.addBand(QStringLiteral("phb"), rep::BandKind::PageHeader, 40);
    ph.add(rep::Element::label(QStringLiteral("qrlcomp"), 0, 0, c.c2name.trimmed(), 250)).bold();
    ph.add(rep::Element::label(QStringLiteral("qrltitle"), 260, 0, QStringLiteral("Accounts by Department"), 150)).bold();
    ph.add(rep::Element::label(QStringLiteral("qrlrun"), 0, 12,
                               QStringLiteral("Run on ") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")), 150));
    ph.add(rep::Element::label(QStringLiteral("qrlversion"), 160, 12, c.versioncaption, 150));
    ph.add(rep::Element::label(QStringLiteral("qrlyear"), 320, 12, QStringLiteral("Tax Year ") + QString::number(c.c2taxyear), 100));
    rep::Band& g = l.addBand(QStringLiteral("gh"), rep::BandKind::GroupHeader, 14);
    // The rows were appended department by department, so each department forms one unbroken
    // group.
    g.groupField = QStringLiteral("dept");
    g.add(rep::Element::text(QStringLiteral("qrddept"), 0, 2, QStringLiteral("dept"), 50)).bold();
    g.add(rep::Element::text(QStringLiteral("qrdddesc"), 55, 2, QStringLiteral("ddesc"), 150)).bold();
    rep::Band& d = l.addBand(QStringLiteral("dtb"), rep::BandKind::Detail, 11);
    d.add(rep::Element::text(QStringLiteral("qrdtype"), 10, 0, QStringLiteral("type"), 110));
    d.add(rep::Element::text(QStringLiteral("qrdcode"), 125, 0, QStringLiteral("code"), 30));
    d.add(rep::Element::text(QStringLiteral("qrdcdesc"), 160, 0, QStringLiteral("cdesc"), 120));
    d.add(rep::Element::text(QStringLiteral("qrdacnt"), 285, 0, QStringLiteral("acnt"), 70));
    d.add(rep::Element::text(QStringLiteral("qrddesc"), 360, 0, QStringLiteral("desc"), 130));
    rep::Band& s = l.addBand(QStringLiteral("sb"), rep::BandKind::Summary, 30);
    s.add(rep::Element::count(QStringLiteral("qrcount"), 0, 2, 40)).right();
    s.add(rep::Element::label(QStringLiteral("qrlcount"), 45, 2, QStringLiteral("Accounts"), 60));
    s.add(rep::Element::label(QStringLiteral("qrlend"), 0, 16,
                              QString(30, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(30, QLatin1Char('*')), 400));
    // The layout holds only a pointer to the local rows, which must therefore live until
    // sendLayout has returned.
    l.rows = &rows;
    retscr::sendLayout(QStringLiteral("P"), l, nullptr, c.c2comp + QStringLiteral("costacnts "));
}

// Writes the accounts of the departments now listed, so the choice in cmball decides what the file
// covers.
void Tqvcostacnt::btnexcelClick()
{
    Context& c = ctx();
    QStringList depts;
    for (int r = 0; r < dbgdepart->rowCount(); ++r) depts << dbgdepart->item(r, 0)->text();
    const QString path = spreadsheetPath();
    QByteArray bytes;
    // The whole text is built before the disk is touched; when that fails, an earlier spreadsheet
    // stays as it was.
    if (!retscr::guarded([&] {
            bytes = acnos::accountListCsv(dm().ibquorin, c.c2comp, depts, c.versioncaption,
                                          QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        }))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit. If opening,
    // writing in full or committing fails, the previous file is kept and the message appears.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        dialogs().error(QStringLiteral("Cannot Create Excel  File ") + path + QStringLiteral(" Please Press Enter to continue without it"));
}

// Goes through closeEvent, so the question about unsaved changes is asked here too.
void Tqvcostacnt::btnexitClick() { close(); }

// Offers to save pending edits before the window goes. changed_ is cleared so that another close
// does not ask again.
void Tqvcostacnt::closeEvent(QCloseEvent* e)
{
    if (changed_ && dialogs().confirm(QStringLiteral("Do you want to save the changes you made? "))) btnupdateClick();
    changed_ = false;
    QDialog::closeEvent(e);
}

// Compares each field on leaving with its text on entry. Texts the program sets while the field is
// without focus therefore do not count as edits.
bool Tqvcostacnt::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (watched == edtdept) deptOnEntry_ = edtdept->text();
        if (watched == edtcode) codeOnEntry_ = edtcode->text();
        if (watched == edtacno) acnoOnEntry_ = edtacno->text();
    } else if (e->type() == QEvent::FocusOut) {
        if (watched == edtdept && edtdept->text() != deptOnEntry_) {
            changed_ = true;
            // Checks the new code and either loads that department or puts the old one back.
            deptTyped();
        }
        if (watched == edtcode && edtcode->text() != codeOnEntry_) {
            changed_ = true;
            // The description follows the code at once, replacing whatever stood there; text that
            // is not a number counts as code 0.
            edtdesc->setText(codeDescription(letter_, edtcode->text().toInt()));
        }
        if (watched == edtacno) {
            // An account number cannot be blanked out: leaving the field empty brings back the
            // text it had on entry.
            if (edtacno->text().trimmed().isEmpty())
                edtacno->setText(acnoOnEntry_);
            else if (edtacno->text() != acnoOnEntry_) {
                changed_ = true;
                const QString t = edtacno->text().trimmed();
                // Account numbers are right-justified in ten characters: "12345" gets five blanks
                // in front, while ten characters or more stay unpadded.
                edtacno->setText(t.size() >= 10 ? t : QString(10 - t.size(), QLatin1Char(' ')) + t);
            }
        }
    } else if (e->type() == QEvent::KeyPress && (watched == edtdept || watched == edtcode)) {
        // Returning true swallows the refused key, so it never reaches the field. Description and
        // account number take any text.
        if (refuseNumberKey(static_cast<QKeyEvent*>(e), NumericSet::Amount)) return true;
    }
    return QDialog::eventFilter(watched, e);
}

// The function keys press the buttons instead of calling the handlers, so a disabled button also
// disables its key.
void Tqvcostacnt::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F9: btnupdate->click(); return;
    case Qt::Key_F6: btndelete->click(); return;
    case Qt::Key_F11: btndeleteall->click(); return;
    case Qt::Key_F5: btnpreview->click(); return;
    case Qt::Key_F8: btnexcel->click(); return;
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_Return:
    // Enter moves to the next field, which also triggers the focus checks in eventFilter; the base
    // class would press the dialog's default button instead.
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// Registers a factory under the class name; each call makes a new screen, owned by the parent it
// is given.
void installAccountNumberScreen()
{
    screens().registerScreen(QStringLiteral("Tqvcostacnt"), [](QWidget* parent) -> QDialog* { return new Tqvcostacnt(parent); });
}

} // namespace qv
