/*
 * Saves an employee's termination and other dates after checking them against what is on file. The
 * checks run before the transaction opens, so a refusal leaves the tables untouched. Inside
 * runEmployeeSave the personal row is written first, then d87storedate stores the leaver data,
 * then the dates and master rows are completed. The called routines exchange values through the
 * shared context, so its fields must be filled just before each call.
 */
#include "employees/personaldates.h"

#include "common/context.h"
#include "common/paystate.h"
#include "db/qvdtmscr.h"
#include "employees/codedescriptions.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "employees/employeenames.h"
#include "employees/employeesave.h"
#include "employees/employeehelpers.h"
#include "employees/lasttransactions.h"

#include <stdexcept>

namespace qv {

namespace {

using employeehelpers::cut;

} // namespace

// Without d.full only the termination side is written, and the other dates keep their stored
// values. An error text already in msgtext is preferred to the general one when the employee is
// not found.
QString saveEmployeeDates(const QString& number, const PersonalDates& d, bool payChanged)
{
    Context& c = ctx();
    Tqvdtm& dm_ = dm();
    const QString comp = c.c2comp;
    c.m1number = number;
    e48justreadpm();
    if (c.foundflag != QLatin1String("Y"))
        return c.msgtext.isEmpty() ? QStringLiteral("Employee ") + number + QStringLiteral(" is not on file") : c.msgtext;

    Table& t = dm_.qvdatestbl.ensureOpen();
    const bool hasDates = t.locate(QStringLiteral("d3comp;d3number"), {comp, number});
    const QString storedEnd = hasDates ? t.field("d3end").asString() : QString();
    // "Termination Date Known" without a date is no termination.
    const bool ended = d.terminated && !d.end.trimmed().isEmpty();
    if (ended) {
        // An unchanged termination date is not checked again, so a leaver's other details can
        // still be saved later.
        if (d.end != storedEnd) {
            QString current;
            c.entrytext = storedEnd;
            if (!d295validend(d.end, current))
                return kEmployeeSaveStopped;
        }
        c.entrytext = d.lastworked;
        if (!d.lastworked.isEmpty() && !d298cflastworking(d.end, d.lastworked))
            return kEmployeeSaveStopped;
    }
    // Reads the employee again after the checks, so the save starts from his values in the
    // context.
    c.m1number = number;
    e48justreadpm();

    return runEmployeeSave([&] {
        Table& m = dm_.qvmastertbl.ensureOpen();
        if (!m.locate(QStringLiteral("m1comp;m1number"), {comp, number}, Locate::CaseInsensitive))
            throw std::runtime_error("the employee's master row is no longer there");
        c.m1absent = m.field("m1absent").asString();

        if (d.full) {
            Table& p = dm_.qvpersonaltbl.ensureOpen();
            if (p.locate(QStringLiteral("p6comp;p6number"), {comp, number}, Locate::CaseInsensitive)) {
                p.edit();
            } else {
                p.append();
                p.field("p6comp").setString(comp);
                p.field("p6number").setString(number);
            }
            p.field("p6ldate").setString(d.ldate);
            p.field("p6lexpiry").setString(d.lexpiry);
            p.field("p6reason").setString(cut(d.comment, 30));
            p.field("p6reasonb").setString(cut(d.commentb, 50));
            p.field("p6birthplace").setString(cut(d.birthplace, 20));
            p.field("p6musha").setString(cut(d.musha, 20));
            p.post();
        }

        // The leaver data follows the end date.
        Table& dt = dm_.qvdatestbl.ensureOpen();
        const bool found = dt.locate(QStringLiteral("d3comp;d3number"), {comp, number});
        c.d3end = ended ? d.end : QString();
        // The short screen hands over no start date, so the stored one is used; without it
        // d87storedate and the service calculation would get an empty date.
        c.d3start = d.full ? d.start : (found ? dt.field("d3start").asString() : QString());
        m.locate(QStringLiteral("m1comp;m1number"), {comp, number}, Locate::CaseInsensitive);
        d87storedate();

        dt.ensureOpen();
        // Located afresh, since d87storedate also writes this table and may have moved it or added
        // the row.
        if (dt.locate(QStringLiteral("d3comp;d3number"), {comp, number})) {
            dt.edit();
        } else {
            dt.append();
            dt.field("d3comp").setString(comp);
            dt.field("d3number").setString(number);
        }
        // Age and service are worked out on both screens, so the short one falls back on the
        // stored birth date.
        const QString birth = d.full ? d.birth : dt.field("d3birth").asString();
        int age = 0, worked = 0;
        d20age(birth, age);
        d20age(c.d3start, worked);
        if (d.full) {
            dt.field("d3birth").setString(d.birth);
            dt.field("d3start").setString(d.start);
            dt.field("d3startpension").setString(d.startpension);
            dt.field("d3servicedate").setString(d.servicedate);
            dt.field("d3contract").setString(d.contract);
            dt.field("d3promdate").setString(d.promdate);
        }
        dt.field("d3age").setInteger(age);
        dt.field("d3worked").setInteger(worked);
        dt.field("d3end").setString(c.d3end);
        // Cleared together with the end date, so an employee who is no longer terminated keeps no
        // last working date.
        dt.field("d3lastworked").setString(ended ? d.lastworked : QString());
        dt.post();

        m.locate(QStringLiteral("m1comp;m1number"), {comp, number}, Locate::CaseInsensitive);
        m.edit();
        if (d.full) {
            m.field("m1lveflag").setString(d.leavecode);
            m.field("m1returnlve").setString(d.leavecode == QLatin1String("H") ? QString() : d.returnlve);
            QString skilled = m.field("m1skilled").asString().trimmed();
            // A stored skill code is kept; a blank one becomes S when c2sw is S, and U otherwise.
            if (skilled.isEmpty())
                skilled = c.c2sw == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("U");
            m.field("m1skilled").setString(skilled);
            // The stored code is loaded before d233whatreason, so a reason text it does not know
            // leaves that code in place.
            c.m1whyleft = m.field("m1whyleft").asString();
            c.reasontext = d.reasontext;
            d233whatreason();
            m.field("m1whyleft").setString(c.m1whyleft);
        }
        m.field("m1endyr").setInteger(c.endyr);
        m.field("m1enddm").setInteger(c.enddm);
        m.post();

        // Resets the flag within the same transaction, so changed data and the pay-generated state
        // are kept or dropped together.
        if (payChanged) {
            c.p7flag87 = QStringLiteral("N");
            a70salgen();
        }
    });
}

} // namespace qv
