// The details of a contract letter.
#include "employees/contracts.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/passwords.h"
#include "common/paystate.h"
#include "common/sharedvars.h"
#include "common/runlock.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "employees/employeehelpers.h"
#include "employees/employeenames.h"
#include "employees/employeesave.h"
#include "employees/employeetakeon.h"
#include "employees/idindexes.h"
#include "employees/lasttransactions.h"
#include "employees/paymaster.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

// Checks the corrected details of a contract and stores them in one run. saveContract asks
// checkContract and checkContractDates for a refusal, tests a new end date and the run lock, and
// only then passes writeContract to runEmployeeSave. writeContract updates the master, personal
// and dates rows in that order and regenerates pay last, when a change calls for it. It signals
// failure by throwing; saveContract receives that as a text. The helpers share the context, so its
// fields must be filled before each call.
QString leftCut(const QString& text, int n) { return text.left(n); }

void writeContract(const ContractEntry& e)
{
    Context& c = ctx();
    Tqvdtm& d = dm();
    c.m1number = e.number;
    e49justrdmaster();
    if (c.foundflag != Y)
        throw DbError(kInvalidEmployeeNumber + QStringLiteral(" ") + e.number);
    // Taken after e49justrdmaster has put the stored names in the context and before the entry
    // overwrites them; the comparisons after the post need the old values.
    const QString oldName = c.m1name, oldFirst = c.m1first, oldIdno = c.m1idno;
    bool payData = false;

    // The master row.
    QString surname;
    a79smallname(e.surname, surname, 35);
    QString job;
    a79smallname(e.job, job, 30);
    c.m1name = surname;
    c.m1first = e.first;
    c.m1inits = e.inits;
    c.m1grade = e.grade;
    c.m1job = job;
    // Compared with the ID shown to the operator, so an untouched ID skips the index update.
    // oldidno and longidno are filled before d38updateidno runs, and its refusal abandons the
    // whole save.
    if (e.idno != e.shownIdno && c.p7flag39 != QLatin1String("I")) {
        c.oldidno = e.shownIdno;
        c.longidno = e.idno;
        if (!d38updateidno())
            throw EmployeeSaveStopped();
    }
    c.m1idno = e.idno;
    Table& m = d.qvmastertbl.ensureOpen();
    // Located again because the helpers called in between may have moved the table; the edit must
    // fall on this employee.
    if (!m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, e.number}, Locate::CaseInsensitive))
        throw DbError(kInvalidEmployeeNumber + QStringLiteral(" ") + e.number);
    m.edit();
    m.field("m1name").setString(c.m1name);
    m.field("m1first").setString(c.m1first);
    m.field("m1inits").setString(c.m1inits);
    m.field("m1grade").setString(c.m1grade);
    // The row takes 15 characters, while the context keeps the whole ID for the comparison below.
    m.field("m1idno").setString(c.m1idno.left(15));
    m.field("m1job").setString(c.m1job);
    m.post();
    if (c.m1name != oldName || c.m1first != oldFirst) {
        vars().displayname = c.m1name.left(25);
        c.pmfirst = c.m1first.left(20);
        c.pmcost = c.m1cost;
        b83newsurname();
        payData = true;
    }
    if (c.m1idno != oldIdno)
        payData = true;

    // The personal row.
    Table& p = d.qvpersonaltbl.ensureOpen();
    if (p.locate(QStringLiteral("p6comp;p6number"), {c.c2comp, e.number}, Locate::CaseInsensitive)) {
        p.edit();
    } else {
        p.append();
        p.field("p6comp").setString(c.c2comp);
        p.field("p6number").setString(e.number);
    }
    p.field("p6cell").setString(leftCut(e.cell, 12));
    p.field("p6kin").setString(leftCut(e.kin, 30));
    p.field("p6birthplace").setString(leftCut(e.birthplace, 20));
    // The same entry field goes to a different column by mode. The column not chosen keeps its
    // stored value.
    if (e.mode == 4) {
        p.field("p6exemployer").setString(leftCut(e.village, 20));
        p.field("p6exjobfrom").setString(e.exjobfrom);
        p.field("p6exjobto").setString(e.exjobto);
    } else {
        p.field("p6musha").setString(leftCut(e.village, 20));
    }
    p.post();

    // The dates row: a birth date only when one was entered, the new contract only when its dates
    // were set here.
    d05readdates();
    // With no birth date entered, d3birth stays as read, and the age is still worked out afresh
    // from it. A blank date gives age 0.
    if (!e.birth.isEmpty())
        c.d3birth = e.birth;
    int age = 0;
    if (!c.d3birth.trimmed().isEmpty())
        d20age(c.d3birth, age);
    c.empage = age;
    const bool newStart = e.useNewDates && e.newStartSet, newEnd = e.useNewDates && e.newEndSet;
    if (newStart)
        c.d3contract = e.newStart;
    if (newEnd)
        c.d3end = e.newEnd;
    Table& t = d.qvdatestbl.ensureOpen();
    if (t.locate(QStringLiteral("d3comp;d3number"), {c.c2comp, e.number}, Locate::CaseInsensitive)) {
        t.edit();
    } else {
        t.append();
        t.field("d3comp").setString(c.c2comp);
        t.field("d3number").setString(e.number);
    }
    t.field("d3birth").setString(c.d3birth);
    t.field("d3age").setInteger(c.empage);
    // The contract columns are written only when set here, unlike birth date and age, which each
    // save writes.
    if (newStart)
        t.field("d3contract").setString(c.d3contract);
    if (newEnd)
        t.field("d3end").setString(c.d3end);
    t.post();
    if (newEnd) {
        // The end of the contract is the employee's end date: the master and pay-point rows take
        // it with the leaver data, and pay must be generated again.
        m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, e.number}, Locate::CaseInsensitive);
        d87storedate();
        payData = true;
    }
    // Done last, once the rows hold the new values. A change of cell number or grade alone leaves
    // payData false and the generated pay as it is.
    if (payData) {
        c.p7flag87 = N;
        a70salgen();
    }
}

} // namespace

QString checkContract(const ContractEntry& e)
{
    if (ctx().accesslevel == QLatin1String("E"))
        return kEnquireOnly;
    if (!e.idAccepted)
        return kTakeOnIdDuplicated;
    if (e.number.trimmed().isEmpty())
        return kTakeOnNoNumber;
    if (e.surname.trimmed().isEmpty())
        return kTakeOnNoName;
    return QString();
}

QString checkContractDates(const ContractEntry& e)
{
    const bool newStart = e.useNewDates && e.newStartSet, newEnd = e.useNewDates && e.newEndSet;
    if (!newStart && !newEnd)
        return QString();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select D3START, D3CONTRACT, D3END from QVDATES where D3COMP = ? and D3NUMBER = ?"),
                                     {ctx().c2comp, e.number});
    const bool found = q.next();
    // A missing row or an empty column gives "", and the comparisons below skip an empty date.
    const auto stored = [&](int i) { return found ? q.value(i).toString().trimmed() : QString(); };
    // Each new date replaces its stored counterpart before the comparison. If only the end is new,
    // it is tested against the stored D3START and then the stored D3CONTRACT; if only the start is
    // new, it is tested against the stored D3END.
    const QString start = stored(0), contract = newStart ? e.newStart : stored(1), end = newEnd ? e.newEnd : stored(2);
    if (newEnd && !start.isEmpty() && employeehelpers::earlierDate(e.newEnd, start))
        return QStringLiteral("The End of Contract ") + e.newEnd + QStringLiteral(" is before the employee's Start Date ") + start;
    if (!contract.isEmpty() && !end.isEmpty() && employeehelpers::earlierDate(end, contract))
        return QStringLiteral("The End of Contract ") + end + QStringLiteral(" is before the Start of Contract Date ") + contract;
    return QString();
}

bool saveContract(const ContractEntry& entry)
{
    QString refusal = checkContract(entry);
    if (refusal.isEmpty())
        refusal = checkContractDates(entry);
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        return false;
    }
    // A new end of contract is the employee's termination date: the dates screen's test of one
    // (not before his last paid period), which says why it refuses.
    if (entry.useNewDates && entry.newEndSet) {
        Context& c = ctx();
        c.m1number = entry.number;
        // Needs m1number set: it reads the master row for the pay point, then finds the pay-master
        // row by it, creating one when there is none.
        e48justreadpm();
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select D3END from QVDATES where D3COMP = ? and D3NUMBER = ?"), {c.c2comp, entry.number});
        c.entrytext = q.next() ? q.value(0).toString().trimmed() : QString();
        q.finish();
        QString current;
        if (!d295validend(entry.newEnd, current)) {
            // Puts the employee's number back, as the checks work on the same context field.
            c.m1number = entry.number;
            return false;
        }
    }
    // Tested after the checks and before the first write of the contract details.
    if (majorRunLocked())
        return false;
    const QString failure = runEmployeeSave([&] { writeContract(entry); });
    if (!failure.isEmpty()) {
        // A deliberately stopped save gets no message here; other failures are shown with the
        // employee's number.
        if (failure != kEmployeeSaveStopped)
            dialogs().message(QStringLiteral("Employee Number ") + entry.number.trimmed()
                              + QStringLiteral(" could not be saved: ") + failure);
        ctx().m1number = entry.number;
        return false;
    }
    ctx().m1number = entry.number;
    // Reloads the context from the stored row, because writeContract has left its own working
    // values there.
    a80readmaster();
    return true;
}

} // namespace qv
