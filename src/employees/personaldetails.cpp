/*
 * Saves an employee's family, address, skill and language details to the personal and master rows
 * in one transaction. The number of children and the employee are checked first, so a refusal
 * writes nothing. Texts chosen on the screen pass through the shared context to the code routines,
 * and the codes these leave there are stored.
 */
#include "employees/personaldetails.h"

#include "common/context.h"
#include "common/paystate.h"
#include "db/qvdtmscr.h"
#include "employees/codedescriptions.h"
#include "employees/currentemployee.h"
#include "employees/employeenames.h"
#include "employees/employeesave.h"
#include "employees/employeehelpers.h"
#include "platform/dialogs.h"

#include <stdexcept>

namespace qv {

namespace {

using employeehelpers::cut;

} // namespace

QString saveSundryDetails(const QString& number, const SundryDetails& d, bool payChanged)
{
    Context& c = ctx();
    const QString comp = c.c2comp;
    bool ok = true;
    // Blank counts as 0 and " 3 " as 3, while "two" or "-1" is refused with a message.
    const int kids = d.kids.trimmed().isEmpty() ? 0 : d.kids.trimmed().toInt(&ok);
    if (!ok || kids < 0) {
        dialogs().message(kNonNumericField);
        return kEmployeeSaveStopped;
    }
    c.m1number = number;
    e48justreadpm();
    if (c.foundflag != QLatin1String("Y"))
        return c.msgtext.isEmpty() ? QStringLiteral("Employee ") + number + QStringLiteral(" is not on file") : c.msgtext;

    return runEmployeeSave([&] {
        Tqvdtm& dm_ = dm();
        Table& p = dm_.qvpersonaltbl.ensureOpen();
        if (p.locate(QStringLiteral("p6comp;p6number"), {comp, number}, Locate::CaseInsensitive)) {
            p.edit();
        } else {
            p.append();
            p.field("p6comp").setString(comp);
            p.field("p6number").setString(number);
        }
        c.kintext = d.kintext;
        d134kintype();
        c.mstatname = d.mstatname;
        d107whatstat();
        // Loaded before d104whattype, so that routine starts from this employee's stored code and
        // not from one left by another employee.
        c.p6etype = p.field("p6etype").asString();
        c.etypename = d.etypename;
        d104whattype();
        p.field("p6mstat").setString(c.p6mstat);
        p.field("p6spouse").setString(cut(d.spouse, 30));
        p.field("p6zimraname").setString(cut(d.zimraname, 40));
        p.field("p6addr1").setString(cut(d.addr1, 30));
        p.field("p6addr2").setString(cut(d.addr2, 30));
        p.field("p6addr3").setString(cut(d.addr3, 20));
        p.field("p6addr4").setString(cut(d.addr4, 20));
        p.field("p6postcode").setString(cut(d.postcode, 6));
        p.field("p6kin").setString(cut(d.kin, 30));
        p.field("p6kids").setInteger(kids);
        p.field("p6comment").setString(cut(d.comment, 30));
        p.field("p6etype").setString(c.p6etype);
        p.field("p6kintype").setString(c.kincode);
        p.post();

        Table& m = dm_.qvmastertbl.ensureOpen();
        // The personal row is already posted here, so a missing master row must throw: a plain
        // return would let half the save be committed.
        if (!m.locate(QStringLiteral("m1comp;m1number"), {comp, number}, Locate::CaseInsensitive))
            throw std::runtime_error("the employee's master row is no longer there");
        c.skillname = d.skillname;
        d105skilltype();
        // Both codes are fetched before m.edit(), so no edit is open on the master row while the
        // routines run.
        c.langname = d.langname;
        d131langcode();
        m.edit();
        m.field("m1skilled").setString(c.m1skilled);
        m.field("m1lang").setString(c.m1lang);
        m.post();

        if (payChanged) {
            c.p7flag87 = QStringLiteral("N");
            a70salgen();
        }
    });
}

} // namespace qv
