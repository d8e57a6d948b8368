/*
 * Builds the lists of employees that reports run over, held in database work tables, and runs the
 * month-to-date listing over all employees. A full build deletes the company's old rows, walks a
 * filtered cursor over the master or month-to-date table, puts the employee in hand into the
 * context and worklistvars(), and inserts a row for those that qualify. Other functions add one
 * row for the employee already set there. Steps supplied from elsewhere are callbacks in
 * workListServices(), tested before each call because they may be unset. Other companies' rows in
 * the work tables are left alone.
 */
#include "common/worktables.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "common/tablehelpers.h"
#include "db/columnvalue.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "platform/settings.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using tablehelpers::reopen;

// Removes the current company's rows of a work table and re-reads the components over it.
void emptyForCompany(const QString& table, const QString& companyColumn, std::initializer_list<Table*> components)
{
    // A component in the middle of an edit or insert gives up its unposted record first, because
    // the rows beneath it are about to be deleted.
    for (Table* t : components)
        if (t->isActive() && (t->state() == TableState::Edit || t->state() == TableState::Insert)) t->cancel();
    // The delete goes straight to the database, so the components do not notice it; the open ones
    // are refreshed afterwards and closed ones stay closed.
    dm().ibquorin.exec(QStringLiteral("delete from ") + table + QStringLiteral(" where ") + companyColumn + QStringLiteral(" = ?"),
                       {ctx().c2comp});
    for (Table* t : components)
        if (t->isActive()) t->refresh();
}

// The routine form as a progress window: start and current time, the employee in hand.
void progressStart()
{
    // The count starts again at 0, so the first progressShow of a run reports 1.
    worklistvars().reccount = 0;
    progress().start(0, QString());
}

void progressShow(const QString& number, const QString& name, const QString& first = QString())
{
    // Each call counts one more employee, so it belongs once in each pass of a loop. Number "
    // 123" with a name and a first name reads "123  Name First"; empty parts are left out.
    WorkListVars& v = worklistvars();
    ++v.reccount;
    QString caption = number.trimmed();
    if (!name.isEmpty()) caption += QStringLiteral("  ") + name.trimmed();
    if (!first.isEmpty()) caption += QStringLiteral(" ") + first.trimmed();
    progress().setCaption(caption);
    progress().setCount(v.reccount);
}

void progressEnd() { progress().finish(); }

void resetPptMarks()
{
    if (workListServices().resetPptMarks) workListServices().resetPptMarks();
}

void markPptUsed(const QString& ppt)
{
    if (workListServices().markPptUsed) workListServices().markPptUsed(ppt);
}

void readEmployeePpt()
{
    // A supplied service takes over the whole lookup, including the setting of foundflag. Without
    // one, the pay point is looked up by company and code and foundflag becomes Y or N, which
    // f201createtmaster tests.
    if (workListServices().readEmployeePpt) {
        workListServices().readEmployeePpt();
        return;
    }
    Context& c = ctx();
    Table& p = dm().qvppttbl.ensureOpen();
    c.foundflag = p.locate(QStringLiteral("P1COMP;P1PPT"), {c.c2comp, c.m1ppt}) ? kY : kN;
}

// Full years between a "dd/mm/yyyy" birth date and the pay date (today when there is none);
// -1 when the birth date is not a date.
int ageAtPayDate(const QString& birth, const QString& paydate)
{
    QDate b = QDate::fromString(birth.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // The -1 fails any minimum-age test, so an unreadable birth date never earns an age-based
    // mark.
    if (!b.isValid()) return -1;
    QDate on = QDate::fromString(paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!on.isValid()) on = QDate::currentDate();
    int age = on.year() - b.year();
    // The year is taken off again while the birthday is still to come: born 15/06/1960, a pay date
    // of 14/06/2020 gives 59 and 15/06/2020 gives 60.
    if (on.month() < b.month() || (on.month() == b.month() && on.day() < b.day())) --age;
    return age;
}

// Negative amounts count too, so a correction below zero still brings its employee into a list.
bool nonZero(Table& t, const char* field) { return t.field(QString::fromLatin1(field)).asFloat() != 0; }

QString companyCondition(const char* column)
{
    // A filter is plain text without binds, so the company code is put in quoted. The outer
    // brackets let callers join the condition to others with "and".
    return QStringLiteral("(") + QString::fromLatin1(column) + QStringLiteral(" = ") + quoted(ctx().c2comp) + QStringLiteral(")");
}

void setFilter(Table& t, const QString& filter)
{
    // The filter is off while its text changes and on afterwards, whether or not the table was
    // filtered before.
    t.setFiltered(false);
    t.setFilter(filter);
    t.setFiltered(true);
}

// Sets a one-letter print mark on one row (or every row) of the company's cost centres or grades.
void setPrintMark(const QString& table, const QString& markColumn, const QString& compColumn, const QString& keyColumn,
                  const QString& mark, const QString* key)
{
    QString sql = QStringLiteral("update ") + table + QStringLiteral(" set ") + markColumn + QStringLiteral(" = ? where ") +
                  compColumn + QStringLiteral(" = ?");
    // The mark is bound first because "set" precedes "where" in the statement.
    QVariantList binds{mark, ctx().c2comp};
    // A null key leaves the key condition out, so the mark goes to every row of the company.
    // f202startcmaster uses that to clear marks, and f203writecmaster passes a key to set one.
    if (key) {
        sql += QStringLiteral(" and ") + keyColumn + QStringLiteral(" = ?");
        binds << *key;
    }
    dm().ibquorin.exec(sql, binds);
}

// These reports group by cost centre; report 36 groups by grade and is tested separately wherever
// this is used.
bool isCostReport(int r) { return r == 35 || r == 66; }

} // namespace

// The values belong to the current session, and callers get a reference, so a change made through
// it is seen by every later step of that session.
WorkListVars& worklistvars() { return currentSession().workListVars(); }

void resetWorkListVars() { worklistvars() = WorkListVars{}; }

WorkListServices& workListServices() { return currentSession().workListServices(); }

// Empty when the setting is absent, which f201createtmaster takes to mean that no company gets the
// senior mark.
QString seniorCitizenCompany() { return setting(QStringLiteral("SeniorCitizenCompany"), QString()).toString().trimmed(); }

// ---------------------------------------------------------------------------------------------
// QVQPMASTER

void f190qpmastertbl()
{
    // Fills the list from the month-to-date rows with company, pay point and number only; the name
    // columns are left to f191createqpmaster. The pay-point marks are reset before the loop, so
    // that afterwards only pay points met in it are marked. The context's c7ppt and m1number end
    // on the last row read.
    Context& c = ctx();
    Tqvdtm& d = dm();
    resetPptMarks();
    emptyForCompany(QStringLiteral("QVQPMASTER"), QStringLiteral("Q2COMP"), {&d.qvqpmastertbl, &d.qvqpcmastertbl});
    Table& list = d.qvqpcmastertbl.ensureOpen();
    progressStart();
    // Every month-to-date row of the company (the unlinked view: not only the current employee's).
    Table& mtd = d.qvmtdctbl.ensureOpen();
    setFilter(mtd, companyCondition("m3comp"));
    for (mtd.first(); !mtd.eof(); mtd.next()) {
        c.c7ppt = mtd.field("m3ppt").asString();
        c.m1number = mtd.field("m3number").asString();
        progressShow(c.m1number, QString());
        markPptUsed(c.c7ppt);
        list.insert();
        list.field("q2comp").set(c.c2comp);
        list.field("q2ppt").set(c.c7ppt);
        list.field("q2number").set(c.m1number);
        list.post();
    }
    // The rows were inserted through one component, so the other one over QVQPMASTER is reopened
    // as well to show them.
    reopen(d.qvmtdtbl);
    reopen(mtd);
    reopen(d.qvqpmastertbl);
    reopen(list);
    progressEnd();
}

void f192makeqptbl()
{
    Context& c = ctx();
    // foundflag reports whether the list was there beforehand: Y when rows existed, and this
    // function does not raise it after a build.
    c.foundflag = kN;
    QVariant n = dm().ibquorin.scalar(QStringLiteral("select count(*) from QVQPMASTER where Q2COMP = ?"), {c.c2comp});
    if (n.toLongLong() > 0) c.foundflag = kY;
    // An existing list is kept as it is, even if the month-to-date rows have changed since;
    // f190qpmastertbl has to be called directly to force a new one.
    if (c.foundflag == kN) f190qpmastertbl();
}

void f191createqpmaster()
{
    Context& c = ctx();
    WorkListVars& v = worklistvars();
    Tqvdtm& d = dm();
    c.foundflag = kN;
    // At most 20 characters of the first name go into the list.
    const QString first = v.m1first.left(20);
    Table& list = d.qvqpcmastertbl.ensureOpen();
    // An earlier row of the same company, pay point and employee is removed first, so a repeated
    // call replaces it with the current names and does not add a second one.
    if (list.locate(QStringLiteral("Q2COMP;Q2PPT;Q2NUMBER"), {c.c2comp, c.m1ppt, c.m1number})) {
        list.remove();
        reopen(list);
        if (d.qvqpmastertbl.isActive()) reopen(d.qvqpmastertbl);
    }
    list.insert();
    list.field("q2comp").set(c.c2comp);
    list.field("q2ppt").set(c.m1ppt);
    list.field("q2number").set(c.m1number);
    list.field("q2name").set(v.m1name);
    list.field("q2fullname").set(v.empfullname);
    list.field("q2first").set(first);
    list.post();
}

// ---------------------------------------------------------------------------------------------
// QVTPMASTER and QVTMASTER

void f195createtpmaster()
{
    Context& c = ctx();
    WorkListVars& v = worklistvars();
    Tqvdtm& d = dm();
    c.foundflag = kN;
    // The outcome stays in foundflag for the caller; the row is written whether or not the pay
    // point was found. f201createtmaster, by contrast, stops when it was not.
    readEmployeePpt();
    const QString first = v.m1first.left(20);
    Table& list = d.qvtpcmastertbl.ensureOpen();
    // The same replacement as in f191createqpmaster: the old row goes before the new one is
    // inserted.
    if (list.locate(QStringLiteral("T7COMP;T7PPT;T7NUMBER"), {c.c2comp, c.m1ppt, c.m1number})) {
        list.remove();
        reopen(list);
        if (d.qvtpmastertbl.isActive()) reopen(d.qvtpmastertbl);
    }
    list.insert();
    list.field("t7comp").set(c.c2comp);
    list.field("t7ppt").set(c.m1ppt);
    list.field("t7number").set(c.m1number);
    list.field("t7name").set(v.m1name);
    list.field("t7first").set(first);
    list.field("t7bank").set(v.m1bank);
    list.field("t7fullname").set(v.empfullname);
    try {
        list.post();
    } catch (const DbError&) {
        // The cancel takes the cursor out of its insert, so that the run can go on to the next
        // employee after the message.
        list.cancel();
        dialogs().message(QStringLiteral("Duplicate Tmaster for Employee ") + c.m1number + QStringLiteral(" pay point ") + c.m1ppt);
    }
}

namespace {

// A new row of a work list written straight to its table, its values converted as a cursor
// converts assigned ones and the null ones left to the column's default. The run adds one row per
// employee and reads none of them back: through the cursor, each would make it read its rows again.
void insertListRow(Database& db, const QString& table, const std::vector<std::pair<const char*, QVariant>>& values)
{
    const TableMeta& meta = db.meta(table);
    QStringList names, marks;
    QVariantList binds;
    for (const auto& [name, value] : values) {
        const int k = meta.find(QLatin1String(name));
        // A name that is not a column of the table stops the insert before anything is sent to the
        // database.
        if (k < 0)
            throw DbError(QStringLiteral("%1: Field '%2' not found").arg(table, QLatin1String(name)));
        const ColumnMeta& column = meta.columns[size_t(k)];
        const QVariant stored = valueForColumn(column, value, QLatin1String(name));
        // A null value drops out of names, marks and binds together, which keeps the three lists
        // in step. If one of eight values is null, the statement has seven columns and seven
        // marks.
        if (!stored.isValid() || stored.isNull())
            continue;
        names << column.name;
        marks << QStringLiteral("?");
        binds << stored;
    }
    // The statement text depends on which values are null, so rows with different gaps use
    // different statements.
    QSqlQuery& q = db.prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QStringLiteral(", ")),
                                                                                    marks.join(QStringLiteral(", "))));
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds[i]);
    if (!q.exec())
        throw queryError(q, table.toLower() + QStringLiteral("tbl"));
    // Frees the statement, which belongs to the database object and not to this function, for its
    // next use.
    q.finish();
}

} // namespace

void f201createtmaster()
{
    Context& c = ctx();
    WorkListVars& v = worklistvars();
    Tqvdtm& d = dm();
    // Starting from N means that a pay-point service which sets nothing counts as not found, and
    // then no row is written.
    c.foundflag = kN;
    readEmployeePpt();
    if (c.foundflag != kY) return;
    QVariant n = d.ibquorin.scalar(QStringLiteral("select count(*) from QVTMASTER where T6COMP = ? and T6PPT = ? and T6NUMBER = ?"),
                                   {c.c2comp, c.m1ppt, c.m1number});
    // An employee already listed keeps his existing row unchanged; unlike in f195createtpmaster it
    // is not replaced.
    if (n.toLongLong() > 0) return;
    std::vector<std::pair<const char*, QVariant>> row = {
        {"t6comp", c.c2comp},          {"t6ppt", c.m1ppt},           {"t6number", c.m1number},
        {"t6name", v.m1name},          {"t6firstname", v.m1first},   {"t6fullname", v.empfullname},
        {"t6medaid", v.medaidkey},     {"t6psliptype", v.psliptype},
    };
    const QString sc = seniorCitizenCompany();
    // The mark needs a configured company, a match with the open one regardless of case, and an
    // age of at least 60 on the pay date. With no match the column is not named in the insert at
    // all.
    if (!sc.isEmpty() && c.c2comp.trimmed().compare(sc, Qt::CaseInsensitive) == 0 && ageAtPayDate(c.d3birth, c.c2paydate) >= 60)
        row.emplace_back("t6sc", QStringLiteral("SC"));
    insertListRow(d.ibquorin, QStringLiteral("QVTMASTER"), row);
    // A cursor open on the list reads it afresh, in its order, when it is next used.
    if (d.qvtmastertbl.isActive())
        d.qvtmastertbl.close();
}

void f197locatetmaster() {}

// ---------------------------------------------------------------------------------------------
// QVCMASTER

void f202startcmaster()
{
    // Has to run before the first f203writecmaster of a list: it clears the failure flag, empties
    // the company's rows and starts the progress window. The progress is ended by whoever drives
    // the loop, as f200createcmaster and f202cmastermtd do.
    Context& c = ctx();
    Tqvdtm& d = dm();
    worklistvars().cmasterfailed = false;
    emptyForCompany(QStringLiteral("QVCMASTER"), QStringLiteral("E3COMP"), {&d.qvcmastertbl});
    d.qvcmastertbl.ensureOpen();
    // All marks go to N here, and f203writecmaster sets Y on each cost centre or grade it meets,
    // so afterwards Y shows which ones the list uses. Other report numbers leave the marks alone.
    if (isCostReport(c.reportno))
        setPrintMark(QStringLiteral("QVCOST"), QStringLiteral("C1PRINT"), QStringLiteral("C1COMP"), QStringLiteral("C1COST"), kN, nullptr);
    else if (c.reportno == 36)
        setPrintMark(QStringLiteral("QVGRADE"), QStringLiteral("G1PRINT"), QStringLiteral("G1COMP"), QStringLiteral("G1GRADE"), kN, nullptr);
    progressStart();
}

void f203writecmaster()
{
    Context& c = ctx();
    WorkListVars& v = worklistvars();
    Tqvdtm& d = dm();
    // For report 36 m1cost holds a grade and not a cost centre, so it serves as the key of QVGRADE
    // here and still goes into e3cost below.
    if (isCostReport(c.reportno))
        setPrintMark(QStringLiteral("QVCOST"), QStringLiteral("C1PRINT"), QStringLiteral("C1COMP"), QStringLiteral("C1COST"), kY, &v.m1cost);
    else if (c.reportno == 36)
        setPrintMark(QStringLiteral("QVGRADE"), QStringLiteral("G1PRINT"), QStringLiteral("G1COMP"), QStringLiteral("G1GRADE"), kY, &v.m1cost);
    c.foundflag = kN;
    Table& list = d.qvcmastertbl.ensureOpen();
    list.insert();
    list.field("e3comp").set(c.c2comp);
    list.field("e3cost").set(v.m1cost);
    list.field("e3number").set(c.m1number);
    try {
        list.post();
    } catch (const DbError&) {
        list.cancel();
        // The flag stays set until the next f202startcmaster, so a caller can tell after the loop
        // that some employee was left out.
        v.cmasterfailed = true;
        dialogs().message(QStringLiteral("Error posting Cost Centre ") + v.m1cost + QStringLiteral(" for Employee ") + c.m1number);
    }
}

namespace {

// The marks of the cost centres and grades were written past the components: re-read them.
void refreshMarkedTables()
{
    // Both tables are tried whichever report ran; one that is not open has nothing stale to show.
    for (Table* t : {&dm().qvcosttbl, &dm().qvgradetbl})
        if (t->isActive()) t->refresh();
}

} // namespace

void f200createcmaster()
{
    Context& c = ctx();
    WorkListVars& v = worklistvars();
    Tqvdtm& d = dm();
    // Empties the list and clears the marks first; the loop below then adds employees from the
    // master table.
    f202startcmaster();
    Table& m = d.qvmastertbl.ensureOpen();
    // With prefiltered at Y the caller has already narrowed the master table, and its filter is
    // used untouched.
    if (v.prefiltered != kY) {
        WorkListServices& s = workListServices();
        // Scope C and scope Y each have their own narrowing step, and any other value takes the
        // current employees. If the chosen step is not supplied, the fallback takes the whole
        // company except number 99999.
        const std::function<void()>& narrow = c.staffscope == QLatin1String("C")   ? s.e33fpptandmaster
                                              : c.staffscope == QLatin1String("Y") ? s.e32filterpptman
                                                                                   : s.e28filtercurrentmaster;
        if (narrow)
            narrow();
        else
            setFilter(m, QStringLiteral("(m1number <> ") + quoted(QStringLiteral("99999")) + QStringLiteral(") and ") +
                             companyCondition("m1comp"));
    }
    for (m.first(); !m.eof(); m.next()) {
        c.m1number = m.field("m1number").asString();
        v.m1name = m.field("m1name").asString();
        v.m1first = m.field("m1first").asString();
        progressShow(c.m1number, v.m1name, v.m1first);
        v.m1gross = m.field("m1gross").asFloat();
        v.m1net = m.field("m1net").asFloat();
        v.m1paye = m.field("m1paye").asFloat();
        v.m1absent = m.field("m1absent").asString();
        v.m1cost = m.field("m1cost").asString();
        // With paidonly at N everyone is listed. Otherwise the employee must have m1absent at N
        // and a positive gross or net: gross 0 with net 50 is listed, but gross 500 with m1absent
        // at Y is not.
        if (v.paidonly == kN || (v.m1absent == kN && (v.m1gross > 0 || v.m1net > 0))) f203writecmaster();
    }
    reopen(m);
    reopen(d.qvcmastertbl);
    refreshMarkedTables();
    progressEnd();
}

void f202cmastermtd()
{
    Context& c = ctx();
    WorkListVars& v = worklistvars();
    Tqvdtm& d = dm();
    f202startcmaster();
    Table& mtd = d.qvmtdctbl.ensureOpen();
    // Only N selects the local amounts; any other value, an empty one included, selects the US$
    // columns.
    const bool usd = v.medaidcurrency != kN;
    QString amounts;
    if (c.reportno == 66)
        amounts = usd ? QStringLiteral("(m3nstmedaide <> 0) or (m3nstmedaidc <> 0) or (m3umedaiddep <> 0)")
                      : QStringLiteral("(m3medaide <> 0) or (m3medaidc <> 0) or (m3medaiddep <> 0)");
    else if (c.reportno == 35 || c.reportno == 36)
        amounts = QStringLiteral("(m3nece <> 0) or (m3necc <> 0) or (m3usdnece <> 0) or (m3usdnecc <> 0)");
    // A report other than 35, 36 and 66 gets no amount condition, so it reads all of the company's
    // rows but writes none, because write stays false.
    QString filter = companyCondition("m3comp");
    // The amounts are joined by "or", so they are bracketed before the company condition is added;
    // otherwise rows of other companies could pass.
    if (!amounts.isEmpty()) filter = QStringLiteral("(") + amounts + QStringLiteral(") and ") + filter;
    setFilter(mtd, filter);
    for (mtd.first(); !mtd.eof(); mtd.next()) {
        // The grouping value goes into m1cost, where f203writecmaster expects it: the cost centre
        // for reports 35 and 66, the grade for 36.
        v.m1cost = isCostReport(c.reportno) ? mtd.field("m3cost").asString() : mtd.field("m3grade").asString();
        c.m1number = mtd.field("m3number").asString();
        progressShow(c.m1number, QString());
        bool write = false;
        if (c.reportno == 66) {
            if (!usd)
                write = nonZero(mtd, "m3medaide") || nonZero(mtd, "m3medaidc") || nonZero(mtd, "m3medaiddep");
            else
                write = nonZero(mtd, "m3nstmedaide") || nonZero(mtd, "m3nstmedaidc") || nonZero(mtd, "m3umedaiddep");
        } else if (c.reportno == 35 || c.reportno == 36) {
            write = nonZero(mtd, "m3nece") || nonZero(mtd, "m3necc");
        }
        if (write) f203writecmaster();
    }
    reopen(mtd);
    reopen(d.qvcmastertbl);
    refreshMarkedTables();
    progressEnd();
}

// ---------------------------------------------------------------------------------------------
// QVASTD

void f222tpmastermtd()
{
    // Lists employees with local medical aid amounts in a range of pay points. The marks are reset
    // first, so that afterwards only pay points with a listed employee are marked.
    Context& c = ctx();
    Tqvdtm& d = dm();
    resetPptMarks();
    emptyForCompany(QStringLiteral("QVASTD"), QStringLiteral("A7COMP"), {&d.qvastdptbl, &d.qvastdtbl});
    Table& list = d.qvastdptbl.ensureOpen();
    progressStart();
    Table& mtd = d.qvmtdctbl.ensureOpen();
    // Both ends of the pay-point range are included, so equal fromppt and toppt select a single
    // pay point.
    QString filter = QStringLiteral("((m3medaide <> 0) or (m3medaidc <> 0) or (m3medaiddep <> 0))") + QStringLiteral(" and (m3ppt >= ") +
                     quoted(c.fromppt) + QStringLiteral(")") + QStringLiteral(" and (m3ppt <= ") + quoted(c.toppt) + QStringLiteral(")");
    // With bymedaid at Y only employees of the scheme in medaidcode remain.
    if (worklistvars().bymedaid == kY) filter += QStringLiteral(" and (m3empmedaid = ") + quoted(c.medaidcode) + QStringLiteral(")");
    filter += QStringLiteral(" and ") + companyCondition("m3comp");
    setFilter(mtd, filter);
    for (mtd.first(); !mtd.eof(); mtd.next()) {
        c.m1number = mtd.field("m3number").asString();
        progressShow(c.m1number, QString());
        // A row without amounts is still counted in the progress, but it adds no list entry and
        // marks no pay point.
        if (!(nonZero(mtd, "m3medaide") || nonZero(mtd, "m3medaidc") || nonZero(mtd, "m3medaiddep"))) continue;
        const QString ppt = mtd.field("m3ppt").asString();
        markPptUsed(ppt);
        list.insert();
        list.field("a7comp").set(c.c2comp);
        list.field("a7ppt").set(ppt);
        list.field("a7number").set(c.m1number);
        list.post();
    }
    reopen(mtd);
    reopen(list);
    progressEnd();
}

// ---------------------------------------------------------------------------------------------
// The month-to-date listing over all employees

QString shapeNecCode(const QString& code)
{
    // Moves all blanks to the front, pads on the left to three characters and turns each blank
    // into "A", so that codes differing only in where their blanks stand compare equal. "5" gives
    // "AA5", "12 " and "1 2" both give "A12", and an empty code gives "AAA". Longer codes are not
    // cut.
    QString blanks, rest;
    for (QChar ch : code)
        (ch == QLatin1Char(' ') ? blanks : rest) += ch;
    QString shaped = blanks + rest;
    if (shaped.size() < 3) shaped = QString(3 - shaped.size(), QLatin1Char(' ')) + shaped;
    shaped.replace(QLatin1Char(' '), QLatin1Char('A'));
    return shaped;
}

void f01readmaster()
{
    Context& c = ctx();
    WorkListVars& v = worklistvars();
    WorkListServices& s = workListServices();
    Tqvdtm& d = dm();
    Table& m = d.qvmastertbl.ensureOpen();
    // The tables are opened before the loop because the supplied steps work on them for every
    // employee.
    for (Table* t : {&d.qvppttbl, &d.qvpmasterptbl, &d.qvmtdtbl, &d.qvytdtotalstbl, &d.qvmoneytbl, &d.qvearntbl}) t->ensureOpen();
    emptyForCompany(QStringLiteral("QVYTDTOTALS"), QStringLiteral("Y10COMP"), {&d.qvytdtotalstbl});
    if (s.e00readppts) s.e00readppts();
    setFilter(m, QStringLiteral("(m1number <> ") + quoted(QStringLiteral("99999")) + QStringLiteral(") and ") + companyCondition("m1comp"));

    // The step compares the employee's shaped code with c2nec: shape the company's the same way
    // for the run and give the stored one back afterwards.
    const QString storedNec = c.c2nec;
    // Both sides of the comparison must go through shapeNecCode: shaping only the employee's code
    // would make a stored "12 " differ from his "A12".
    c.c2nec = shapeNecCode(storedNec);
    progressStart();
    // The destructor ends the progress window on a normal return as well as when a step throws.
    struct ProgressEnd {
        ~ProgressEnd() { progressEnd(); }
    } progressEnds;
    try {
        for (m.first(); !m.eof(); m.next()) {
            c.m1number = m.field("m1number").asString();
            c.m1ppt = m.field("m1ppt").asString();
            v.m1name = m.field("m1name").asString();
            v.m1first = m.field("m1first").asString();
            v.m1current = m.field("m1current").asString();
            v.empnec = shapeNecCode(m.field("m1nec").asString());
            progressShow(c.m1number, v.m1name, v.m1first);
            // Mode M runs only the f10readstd step and goes straight on to the next employee. Mode
            // A runs f13readearn for employees marked current, then f20pmaster; any other mode
            // runs f20pmaster alone.
            if (v.readmode == QLatin1String("M")) {
                if (s.f10readstd) s.f10readstd();
                continue;
            }
            if (v.readmode == QLatin1String("A") && v.m1current == kY && s.f13readearn) s.f13readearn();
            if (s.f20pmaster) s.f20pmaster();
        }
    } catch (...) {
        // Without this, a step that throws would leave the shaped code in the context for
        // everything that runs later.
        c.c2nec = storedNec;
        throw;
    }
    // The stored code is back in place before e04updateppt runs, so that step sees the company's
    // code as it was.
    c.c2nec = storedNec;
    if (s.e04updateppt) s.e04updateppt();
    for (Table* t : {&m, &d.qvppttbl, &d.qvpmasterptbl, &d.qvmtdtbl, &d.qvytdtotalstbl, &d.qvmoneytbl, &d.qvearntbl}) t->close();
}

// ---------------------------------------------------------------------------------------------
// Report work values

void f00clearcodes()
{
    // Zeroes the counters, sums and amounts that reports accumulate in, so that one report does
    // not start from the totals of the one before. A work value added to SharedVars has to be
    // added here too.
    SharedVars& w = vars();
    for (int* n : {&w.repcount1, &w.repcount2, &w.repcount3, &w.repcount4, &w.repcount5, &w.repcount6, &w.repcount7, &w.repcount8})
        *n = 0;
    w.repsum1 = 0;
    // This sum lives in sqlvars() and not with its neighbours, because n415addsql leaves its
    // result there for n455addfield.
    sqlvars().repsum2 = 0;
    w.repsum3 = 0;
    w.repsum4 = 0;
    for (long double* a : {&w.repwork1, &w.repwork2, &w.repwork3, &w.repwork4}) *a = 0;
    for (long double* a : {&w.repamt1,  &w.repamt2,  &w.repamt3,  &w.repamt4,  &w.repamt5,  &w.repamt6,  &w.repamt7,
                           &w.repamt8,  &w.repamt9,  &w.repamt10, &w.repamt11, &w.repamt12, &w.repamt13, &w.repamt14,
                           &w.repamt15, &w.repamt16, &w.repamt17, &w.repamt18, &w.repamt19, &w.repamt20})
        *a = 0;
}

} // namespace qv
