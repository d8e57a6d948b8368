/*
 * Keeps the contribution schemes of medical aid societies: one grid chooses the society, the other
 * a scheme within it. society_ links the two, since parentKey, the table filter, the deletion
 * check and the written row all use it, so it must be set before a scheme is shown. chooseSociety
 * asks about unsaved changes and then showSociety switches over. Amounts go through recompute,
 * which tidies both shares of a row and refreshes their total. Each save also marks the company's
 * pay as not generated.
 */
#include "screens/codes/qvmschemescr.h"

#include "codes/medicalaidsave.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/text.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;
const QString kNonNumeric = QStringLiteral("Non Numeric Field");

} // namespace

Tqvmscheme::Tqvmscheme(QWidget* parent) : RefScreen(parent)
{
    setObjectName(QStringLiteral("qvmscheme"));
    setWindowTitle(QStringLiteral("Medical Aid Schemes"));
    edtcompany = makeEdit(this, QStringLiteral("edtcompany"), false);
    edtcompanyname = makeEdit(this, QStringLiteral("edtcompanyname"), false);
    edtmedaid = makeEdit(this, QStringLiteral("edtmedaid"), false);
    edtmeddesc = makeEdit(this, QStringLiteral("edtmeddesc"), false);
    edtscheme = makeEdit(this, QStringLiteral("edtscheme"), false);
    // Shown only: the society and the scheme are chosen in their grids.
    for (QLineEdit* e : {edtcompany, edtcompanyname, edtmedaid, edtmeddesc, edtscheme}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    edtmscheme = makeEdit(this, QStringLiteral("edtmscheme"), {.maxLength = 1});
    edtdesc = makeEdit(this, QStringLiteral("edtdesc"), {.maxLength = 30});
    edtmedcode = makeEdit(this, QStringLiteral("edtmedcode"), {.maxLength = 7});
    // The index 0 to 3 means self, spouse, kids and deps in all three arrays, and the captions,
    // the field names in loadRow and the assignments in writeRow follow the same order. Row 1, for
    // example, makes edtspouse, edtcspouse and edttspouse.
    const char* rows[4] = {"self", "spouse", "kids", "deps"};
    for (int r = 0; r < 4; ++r) {
        const QString n = QString::fromLatin1(rows[r]);
        employee_[size_t(r)] = makeEdit(this, QStringLiteral("edt") + n, false);
        company_[size_t(r)] = makeEdit(this, QStringLiteral("edtc") + n, false);
        total_[size_t(r)] = makeEdit(this, QStringLiteral("edtt") + n, false);
        total_[size_t(r)]->setReadOnly(true);
        total_[size_t(r)]->setFocusPolicy(Qt::NoFocus);
    }
    cmbnostra = makeCombo(this, "cmbnostra", {kYes, kNo}, listOnly());
    dbgmedaid = makeGrid(this, "dbgmedaid", {QStringLiteral("M/Aid"), QStringLiteral("Name")}, {.rowHeads = true});
    dbgmedaid->setMinimumHeight(217);
    dbgscheme = makeGrid(this, "dbgscheme",
        {QStringLiteral("Scheme"), QStringLiteral("Medaid"), QStringLiteral("Desc")});
    dbgscheme->setMinimumHeight(296);
    btnnew = makeButton(this, QStringLiteral("btnnew"), QStringLiteral("&Take on New Scheme"));
    btnupdate = makeButton(this, QStringLiteral("btnupdate"), QStringLiteral("Save (F9)"));
    btndelete = makeButton(this, QStringLiteral("btndelete"), QStringLiteral("Press F6 to Delete Record"));
    btnexit = makeButton(this, QStringLiteral("btnexit"), QStringLiteral("E&xit Program (Esc)"));
    // The navigators of the two grids: First, Prior, Next, Last.
    auto navigator = [&](const QString& name, const std::function<void(int)>& move) {
        auto* nav = makeNamed<QWidget>(this, name);
        auto* row = new QHBoxLayout(nav);
        row->setContentsMargins(0, 0, 0, 0);
        // The position in this list is the number handed to stepSociety and stepScheme: 0 first, 1
        // prior, 2 next, 3 last. Reordering the buttons would change what they do.
        const char* parts[4] = {"First", "Prior", "Next", "Last"};
        const char* captions[4] = {"|<", "<", ">", ">|"};
        for (int i = 0; i < 4; ++i) {
            QPushButton* b = makeButton(nav, name + QString::fromLatin1(parts[i]), QString::fromLatin1(captions[i]));
            // Both are captured by copy, because the click comes long after the navigator call and
            // its loop have ended.
            connect(b, &QPushButton::clicked, this, [move, i] { move(i); });
            row->addWidget(b);
        }
        return nav;
    };
    QWidget* nav1 = navigator(QStringLiteral("DBNav1"), [this](int how) { stepSociety(how); });
    QWidget* nav2 = navigator(QStringLiteral("DBNavigator1"), [this](int how) { stepScheme(how); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    auto* form = new QGridLayout;
    int row = 0;
    auto label = [this](const QString& caption) { return new QLabel(caption, this); };
    form->addWidget(label(QStringLiteral("Medical Aid")), row, 0);
    form->addWidget(edtmedaid, row, 1);
    form->addWidget(edtmeddesc, row++, 2, 1, 2);
    form->addWidget(label(QStringLiteral("Medical Aid Scheme")), row, 0);
    form->addWidget(edtscheme, row, 1);
    form->addWidget(edtmscheme, row++, 2);
    form->addWidget(label(QStringLiteral("Description")), row, 0);
    form->addWidget(edtdesc, row++, 1, 1, 3);
    form->addWidget(label(QStringLiteral("Employee Contribution")), row, 1);
    form->addWidget(label(QStringLiteral("Company Contribution")), row, 2);
    form->addWidget(label(QStringLiteral("Total Contribution")), row++, 3);
    const char* captions[4] = {"Member", "Spouse", "Children", "Dependents"};
    for (int r = 0; r < 4; ++r) {
        form->addWidget(label(QString::fromLatin1(captions[r])), row, 0);
        form->addWidget(employee_[size_t(r)], row, 1);
        form->addWidget(company_[size_t(r)], row, 2);
        form->addWidget(total_[size_t(r)], row++, 3);
    }
    form->addWidget(label(QStringLiteral("Medical Aid Code")), row, 0);
    form->addWidget(edtmedcode, row++, 1);
    lblnostra = label(QStringLiteral("Paid in US$ "));
    form->addWidget(lblnostra, row, 0);
    form->addWidget(cmbnostra, row++, 1);
    outer->addLayout(form);
    auto* grids = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(dbgmedaid, 1);
    left->addWidget(nav1);
    auto* right = new QVBoxLayout;
    right->addWidget(dbgscheme, 1);
    right->addWidget(nav2);
    grids->addLayout(left);
    grids->addLayout(right, 1);
    outer->addLayout(grids, 1);
    outer->addLayout(buttonRow(btnnew, {btnupdate, btndelete, btnexit}));

    RefShape s;
    s.table = &dm().qvmschemetbl;
    // The first two parts come from parentKey and only the last is typed, which is why the key
    // width is 1.
    s.keyFields = QStringLiteral("m6comp;m6medaid;m6scheme");
    s.justify = KeyJustify::AsTyped;
    s.keyWidth = 1;
    s.duplicateText = [](const QString& typed) {
        return QStringLiteral("Scheme ") + typed + QStringLiteral(" already exists");
    };
    s.missingText = [](const QString&) { return QString(); };
    s.deleteQuestion = [](const QString& key) { return QStringLiteral("Deleting Scheme Number ") + key.trimmed(); };
    s.askOnClose = false;
    s.refuseEnquiry = true;
    // The null stands for a lookup box: edtscheme is read-only and is filled by afterShow and
    // newKeyAccepted.
    setShape(s, nullptr, edtmscheme, dbgscheme, btnexit);

    trackEdit(edtdesc);
    for (int r = 0; r < 4; ++r) {
        for (QLineEdit* e : {employee_[size_t(r)], company_[size_t(r)]}) {
            trackEdit(e);
            numericEdit(e, NumericSet::Amount);
        }
    }
    trackEdit(edtmedcode, Tracking::Colour);
    trackYesNo(cmbnostra);

    // Whichever column is clicked, the code is read from the first one, where fillSocieties keeps
    // it padded to three characters.
    connect(dbgmedaid, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (QTableWidgetItem* item = dbgmedaid->item(r, 0)) chooseSociety(item->data(Qt::UserRole).toString());
    });
    connect(btnnew, &QPushButton::clicked, this, [this] {
        // A scheme belongs to a society: without one there is nothing to take on.
        if (society_.isEmpty()) {
            dbgmedaid->setFocus();
            return;
        }
        takeOn();
    });
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { deleteRow(); });
    btndelete->hide();
    btnexit->hide();
}

// The values stand in the order of keyFields, company and then society. The same scheme letter can
// therefore exist under several societies.
QVariantList Tqvmscheme::parentKey() const { return {ctx().c2comp, society_}; }

// Narrows the scheme table to the company and society_. It can be run repeatedly: the table is
// reopened only if it is closed or its filter differs, as it does after another society is chosen.
void Tqvmscheme::openTables()
{
    Table& t = dm().qvmschemetbl;
    // The schemes follow the society chosen here, not the society table's cursor.
    if (t.masterSource()) {
        // Remembered so that closeTables can give the link back. A later call finds no master
        // source and so leaves the remembered one alone.
        master_ = t.masterSource();
        masterFields_ = t.masterFields();
        t.close();
        t.setMasterSource(nullptr, QString());
    }
    const QString filter = QStringLiteral("m6comp = ") + quoted(ctx().c2comp) + QStringLiteral(" and m6medaid = ")
                           + quoted(society_);
    if (!t.isActive() || t.filter() != filter || !t.filtered()) {
        t.close();
        t.setFilter(filter);
        t.setFiltered(true);
        t.open();
    }
}

// Undoes openTables: the filter is dropped and the master link restored, but the table stays
// closed. Clearing master_ keeps a second call from setting the link again.
void Tqvmscheme::closeTables()
{
    Table& t = dm().qvmschemetbl;
    t.close();
    t.setFiltered(false);
    t.setFilter(QString());
    if (master_) t.setMasterSource(master_, masterFields_);
    master_ = nullptr;
}

// Codes are padded to three characters, so "AB" becomes "AB " and can be found by comparing with
// society_. The order is that of the grid, which makes stepping follow the rows as seen.
QStringList Tqvmscheme::societies() const
{
    QStringList out;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select M4MEDAID from QVMEDAID where M4COMP = ? order by M4MEDAID"),
                                     {ctx().c2comp});
    while (q.next()) out << q.value(0).toString().leftJustified(3, QLatin1Char(' '));
    return out;
}

// Rebuilds the society grid and selects the row of society_. Filling and selecting do not raise
// cellClicked, so this cannot start another change of society.
void Tqvmscheme::fillSocieties()
{
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select M4MEDAID, M4NAME from QVMEDAID where M4COMP = ? order by M4MEDAID"), {ctx().c2comp});
    QList<QStringList> rows;
    while (q.next()) rows << QStringList{q.value(0).toString().leftJustified(3, QLatin1Char(' ')), q.value(1).toString().trimmed()};
    dbgmedaid->clearContents();
    dbgmedaid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto* key = new QTableWidgetItem(rows[r][0].trimmed());
        // The cell shows the trimmed code but carries the padded one, which is the form that
        // society_ and the queries use.
        key->setData(Qt::UserRole, rows[r][0]);
        dbgmedaid->setItem(r, 0, key);
        dbgmedaid->setItem(r, 1, new QTableWidgetItem(rows[r][1]));
        if (rows[r][0] == society_) dbgmedaid->selectRow(r);
    }
}

void Tqvmscheme::showSociety(const QString& code)
{
    Context& c = ctx();
    // Set before showKey at the end, because the scheme's key and filter are built from it.
    society_ = code;
    c.medaidcode = code;
    // Cleared first, so that an empty code or a society that is not found leaves no name from the
    // one before.
    c.medaidname.clear();
    if (!code.isEmpty()) {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select M4NAME from QVMEDAID where M4COMP = ? and M4MEDAID = ?"),
                                         {c.c2comp, code});
        if (q.next()) c.medaidname = q.value(0).toString().trimmed();
    }
    edtmedaid->setText(code.trimmed());
    edtmeddesc->setText(c.medaidname);
    fillSocieties();
    showKey(QString());   // the society's first scheme, or none
}

// Returns false when the operator does not go on from the save question; the society then stays as
// it was.
bool Tqvmscheme::chooseSociety(const QString& code)
{
    if (!askSave()) {
        // The click has already moved the selection in the grid, so it is filled again to put the
        // selection back on society_.
        fillSocieties();
        return false;
    }
    showSociety(code);
    return true;
}

// The society list is read afresh for each step. With three societies and the last one shown, Next
// gives 3, which is held to 2, so the last one is chosen again. If society_ is no longer in the
// list, Prior and Next go to the first.
void Tqvmscheme::stepSociety(int how)
{
    const QStringList all = societies();
    if (all.isEmpty()) return;
    int at = int(all.indexOf(society_));
    if (how == 0) at = 0;
    else if (how == 3) at = int(all.size()) - 1;
    else if (at < 0) at = 0;
    else at = qBound(0, at + (how == 2 ? 1 : -1), int(all.size()) - 1);
    chooseSociety(all[at]);
}

// Prior and Next are left to the base class; First and Last read the key held in the first column
// of the scheme grid. An empty grid is left alone.
void Tqvmscheme::stepScheme(int how)
{
    if (how == 1 || how == 2) {
        step(how == 2);
        return;
    }
    const int rows = dbgscheme->rowCount();
    if (rows == 0) return;
    QTableWidgetItem* item = dbgscheme->item(how == 0 ? 0 : rows - 1, 0);
    if (item) chooseKey(item->data(Qt::UserRole).toString());
}

void Tqvmscheme::onActivate()
{
    const Context& c = ctx();
    btnnew->setVisible(c.accesslevel != QLatin1String("E"));
    // The US$ box is offered where the company pays in both currencies or a share in US$; hidden,
    // a scheme keeps what is stored.
    const bool usd = c.p7flag122 == QLatin1String("E") || c.p7flag122 == QLatin1String("C");
    lblnostra->setVisible(usd);
    cmbnostra->setVisible(usd);
    // A company without societies gets an empty code, which leaves society_ empty; taking on a
    // scheme and saving are then both turned away.
    const QStringList all = societies();
    showSociety(all.isEmpty() ? QString() : all.first());
}

void Tqvmscheme::loadRow(Table& t)
{
    edtdesc->setText(t.field("m6desc").asString().trimmed());
    edtmedcode->setText(t.field("m6medcode").asString());
    const QString curr = t.field("m6curr").asString().trimmed();
    // An empty currency counts as No, like N; any other letter is shown as Yes.
    cmbnostra->setCurrentText(curr.isEmpty() || curr == QLatin1String("N") ? kNo : kYes);
    const char* employee[4] = {"m6self", "m6spouse", "m6kids", "m6deps"};
    const char* company[4] = {"m6cself", "m6cspouse", "m6ckids", "m6cdeps"};
    for (int r = 0; r < 4; ++r) {
        employee_[size_t(r)]->setText(contributionText(t.field(employee[r]).asFloat()));
        company_[size_t(r)]->setText(contributionText(t.field(company[r]).asFloat()));
        // Comes after both boxes of the row are set, because recompute reads the two together. It
        // also records the texts to go back to if a later entry is refused.
        recompute(r);
    }
}

void Tqvmscheme::clearRow(bool)
{
    edtdesc->clear();
    edtmedcode->clear();
    edtscheme->clear();
    // A new scheme starts as paid in US$ under the same two settings for which onActivate shows
    // the box.
    const bool usd = ctx().p7flag122 == QLatin1String("E") || ctx().p7flag122 == QLatin1String("C");
    cmbnostra->setCurrentText(usd ? kYes : kNo);
    for (int r = 0; r < 4; ++r) {
        employee_[size_t(r)]->setText(QStringLiteral("0"));
        company_[size_t(r)]->setText(QStringLiteral("0"));
        recompute(r);
    }
}

// Keeps the read-only box and the Context in step with the scheme shown; the Context takes the key
// untrimmed.
void Tqvmscheme::afterShow()
{
    edtscheme->setText(shownKey().trimmed());
    ctx().m1mscheme = shownKey();
}

void Tqvmscheme::newKeyAccepted(const QString& key) { edtscheme->setText(key.trimmed()); }

QWidget* Tqvmscheme::firstField() const { return edtdesc; }

void Tqvmscheme::afterDelete() { dbgmedaid->setFocus(); }

// Reads both shares of one row again, even if only one was left, since the total needs both. With
// 100 from the employee and 50 from the company, typing "5x" over the 50 brings a message, puts
// the 50 back and leaves the total at 150.
void Tqvmscheme::recompute(int row)
{
    const size_t r = size_t(row);
    double amounts[2] = {0, 0};
    // Company comes first here, so index 0 is the company's share and index 1 the employee's.
    // contributionTotalText takes them the other way round.
    QLineEdit* edits[2] = {company_[r], employee_[r]};
    QString* shown[2] = {&companyShown_[r], &employeeShown_[r]};
    for (int i = 0; i < 2; ++i) {
        const std::optional<double> v = contributionValue(edits[i]->text());
        if (!v) {
            QApplication::beep();
            dialogs().message(kNonNumeric);
            edits[i]->setText(*shown[i]);
            // If no valid text has been recorded for this box yet, the amount counts as 0.
            amounts[i] = contributionValue(*shown[i]).value_or(0);
            continue;
        }
        amounts[i] = *v;
        // The box gets the standard form of the amount, and that form is what is recorded for
        // going back to.
        edits[i]->setText(contributionText(*v));
        *shown[i] = edits[i]->text();
    }
    total_[r]->setText(contributionTotalText(amounts[1], amounts[0]));
}

// Gives the code as it is stored: empty for a blank box, otherwise right-justified to seven
// characters. writeRow uses it too, so the stored form does not depend on the box having been
// left.
QString Tqvmscheme::medCode() const
{
    const QString typed = edtmedcode->text();
    return typed.trimmed().isEmpty() ? QString() : a22rightjustify(typed, 7);
}

void Tqvmscheme::fieldLeft(QLineEdit* edit)
{
    if (edit == edtmedcode) {
        // Set only if different, since setting a text again would move the cursor for nothing.
        if (edtmedcode->text() != medCode()) edtmedcode->setText(medCode());
        return;
    }
    for (int r = 0; r < 4; ++r)
        if (edit == employee_[size_t(r)] || edit == company_[size_t(r)]) recompute(r);
}

// Each press empties the box, even when a code has been partly typed. Leaving it without typing
// keeps it empty, and a save then stores no code. The event still goes on to the base class.
bool Tqvmscheme::eventFilter(QObject* watched, QEvent* e)
{
    // A click in the society's code of the scheme empties it for a new one.
    if (watched == edtmedcode && e->type() == QEvent::MouseButtonPress) edtmedcode->clear();
    return RefScreen::eventFilter(watched, e);
}

// Stops a save that has no society or has an amount that is not a number. Unlike recompute, it
// leaves the wrong text in place and puts the cursor there for the operator to correct.
bool Tqvmscheme::checkRow()
{
    if (society_.isEmpty()) {
        dbgmedaid->setFocus();
        return false;
    }
    // What the amounts show is what is saved, also when Save is pressed inside an amount.
    for (int r = 0; r < 4; ++r) {
        for (QLineEdit* e : {employee_[size_t(r)], company_[size_t(r)]}) {
            if (!contributionValue(e->text())) {
                QApplication::beep();
                dialogs().message(kNonNumeric);
                e->setFocus();
                return false;
            }
        }
    }
    return true;
}

// Collects the boxes into one record for writeSchemeRow. The totals are not part of it, as they
// are worked out from the two shares.
void Tqvmscheme::writeRow(Table& t)
{
    MedicalAidScheme s;
    s.society = society_;
    s.scheme = shownKey();
    s.desc = edtdesc->text();
    // The 0 is only a fallback: checkRow has already refused amounts that cannot be read, so a bad
    // entry is not stored as nothing.
    auto value = [](QLineEdit* e) { return contributionValue(e->text()).value_or(0); };
    s.self = value(employee_[0]);
    s.spouse = value(employee_[1]);
    s.kids = value(employee_[2]);
    s.deps = value(employee_[3]);
    s.cself = value(company_[0]);
    s.cspouse = value(company_[1]);
    s.ckids = value(company_[2]);
    s.cdeps = value(company_[3]);
    s.medcode = medCode();
    s.curr = cmbnostra->currentText() == kYes ? QStringLiteral("Y") : QStringLiteral("N");
    writeSchemeRow(t, s);
}

// Marks the pay on each save, whatever was changed, with no test such as the society screen makes
// for its US$ flag.
void Tqvmscheme::writeOther(const QString&) { markPayNotGenerated(ctx().c2comp); }

void Tqvmscheme::rowSaved(const QString&) { payNotGeneratedApplied(); }

// The society goes along with the key, because a scheme letter alone does not say which scheme is
// meant.
QString Tqvmscheme::undeletable(const QString& key) const { return schemeUndeletable(society_, key); }

// Fills the Medaid and Desc columns in that order; the scheme letter in the first column is not
// returned here.
QStringList Tqvmscheme::gridColumns(Table& t) const
{
    return {t.field("m6medaid").asString().trimmed(), t.field("m6desc").asString().trimmed()};
}

} // namespace qv
