/*
 * Saves an employee's numbers and contact details across the ID index, QVPERSONAL and QVMASTER.
 * After the number is checked, all steps run in one lambda under runEmployeeSave: the ID index
 * first, then the QVPERSONAL row, then the QVMASTER row, and last the pay flag when pay is
 * affected. The shared context carries values to and from the called routines, so its fields must
 * be set just before each call.
 */
#include "employees/personalnumbers.h"

#include "common/context.h"
#include "common/paystate.h"
#include "db/qvdtmscr.h"
#include "employees/codedescriptions.h"
#include "employees/currentemployee.h"
#include "employees/employeenames.h"
#include "employees/employeesave.h"
#include "employees/employeehelpers.h"
#include "employees/financialdetails.h"
#include "employees/idindexes.h"

namespace qv {

namespace {

using employeehelpers::cut;

} // namespace

QString savePersonalNumbers(const QString& number, const QString& shownIdno, const PersonalNumbers& n, bool payChanged)
{
    Context& c = ctx();
    Tqvdtm& d = dm();
    c.m1number = number;
    e48justreadpm();
    if (c.foundflag != QLatin1String("Y"))
        return c.msgtext.isEmpty() ? QStringLiteral("Employee ") + number + QStringLiteral(" is not on file") : c.msgtext;

    return runEmployeeSave([&] {
        const QString comp = c.c2comp;
        Table& m = d.qvmastertbl.ensureOpen();
        if (!m.locate(QStringLiteral("m1comp;m1number"), {comp, number}, Locate::CaseInsensitive))
            throw std::runtime_error("the employee's master row is no longer there");
        // Read from the stored row, not from the screen; it decides further down whether the cell
        // number is also the account.
        const QString pmethod = m.field("m1pmethod").asString();

        // The ID index follows the ID.
        if (n.idno != shownIdno && c.p7flag39 != QLatin1String("I")) {
            // d38updateidno works from oldidno and longidno in the context. Its refusal is thrown
            // rather than returned, which leaves the lambda before either row is edited.
            c.oldidno = shownIdno;
            c.longidno = n.idno;
            if (!d38updateidno())
                throw EmployeeSaveStopped();
        }

        Table& p = d.qvpersonaltbl.ensureOpen();
        if (p.locate(QStringLiteral("p6comp;p6number"), {comp, number}, Locate::CaseInsensitive)) {
            p.edit();
        } else {
            p.append();
            p.field("p6comp").setString(comp);
            p.field("p6number").setString(number);
        }
        // The resident text goes in through residentyn and p6visatype is taken from the context
        // below, so this pair must stay ahead of that column.
        c.residentyn = n.resident;
        d117visatype();
        p.field("p6cell").setString(cut(n.cell, 12));
        p.field("p6whatsapp").setString(cut(n.whatsapp, 15));
        p.field("p6longemail").setString(cut(n.email, 40));
        p.field("p6bemail").setString(cut(n.bemail, 30));
        p.field("p6phone").setString(cut(n.phone, 12));
        p.field("p6passport").setString(cut(n.passport, 12));
        p.field("p6licence").setString(cut(n.licence, 10));
        p.field("p6policy").setString(cut(n.policy, 12));
        // An empty code is stored as "Y"; of a longer text only the first letter is kept.
        p.field("p6flag1").setString(n.citizencode.isEmpty() ? QStringLiteral("Y") : n.citizencode.left(1));
        p.field("p6visatype").setString(c.p6visatype);
        p.field("p6lifeinsno").setString(cut(n.lifeinsno, 12));
        p.field("p6kinphone").setString(cut(n.kincell, 12));
        p.post();

        m.locate(QStringLiteral("m1comp;m1number"), {comp, number}, Locate::CaseInsensitive);
        m.edit();
        m.field("m1pensionno").setString(cut(n.pensionno, 12));
        m.field("m1medaidno").setString(cut(n.medaidno, 12));
        m.field("m1nssano").setString(cut(n.nssano, 12));
        m.field("m1necno").setString(cut(n.necno, 12));
        m.field("m1idno").setString(cut(n.idno, 15));
        m.field("m1spousecell").setString(cut(n.spousecell, 12));
        m.field("m1spouseidno").setString(cut(n.spouseidno, 15));
        m.field("m1tinno").setString(cut(n.tinno, 12));
        // A new mobile-money account is pay data: the period's pay is generated again, as the
        // financial details' save of the same account asks.
        bool accountChanged = false;
        if (c.p7flag100 == QLatin1String("Y") && isMobileMethod(pmethod)) {
            const QString acnt = cut(n.cell, 12);
            // Compared before the new value overwrites the old. Both sides are trimmed, so a
            // stored "0771234567  " against a typed "0771234567" is no change and does not cause
            // the pay to be generated again.
            accountChanged = m.field("m1acnt").asString().trimmed() != acnt.trimmed();
            m.field("m1acnt").setString(acnt);
        }
        m.post();
        c.m1idno = n.idno;

        // Still inside the lambda, so the flag is written together with the numbers that made it
        // necessary.
        if (payChanged || accountChanged) {
            c.p7flag87 = QStringLiteral("N");
            a70salgen();
        }
    });
}

} // namespace qv
