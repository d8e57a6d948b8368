/*
 * Prints the NEC returns by grade for the company held in the shared context. Each opener sets the
 * request in that context, gets its grade lines, fills the captions, builds a form, selects one of
 * its layouts and hands over to n114pdatehds. The engineering and transport opener reads rows
 * already in the work table, while the clothing opener runs its own preparation first.
 */
#include "returns/nec/necopeners.h"

#include "common/context.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/engine/reportheads.h"
#include "returns/nec/necgrades.h"

#include <QSqlQuery>

namespace qv {

namespace {

nec::NecCaptions captions()
{
    const Context& c = ctx();
    nec::NecCaptions cap;
    // A blank heading gives way to code and name: company 7 named Mill becomes "7 Mill".
    cap.company = c.compheading.trimmed().isEmpty() ? c.c2comp + QLatin1Char(' ') + c.c2name.trimmed() : c.compheading;
    cap.version = c.versioncaption;
    cap.updates = c.updatescaption;
    cap.necNumber = c.c2necno.trimmed();
    cap.address1 = c.c2addr1;
    cap.address2 = c.c2addr2;
    cap.address3 = c.c2addr3;
    cap.phone = c.c2phone;
    cap.cell = c.c2cell;
    return cap;
}

// The request of a range return: company heading, no page change by pay point.
void rangeRequest()
{
    Context& c = ctx();
    repvars().headingmode = QStringLiteral("X");
    c.callmode = QStringLiteral("P");
}

} // namespace

bool printnecengtransport()
{
    Context& c = ctx();
    rangeRequest();
    std::vector<nec::GradeLine> rows;
    nec::NecCaptions cap = captions();
    try {
        rows = nec::readNecEngRows(dm().ibquorin, c.c2comp);
        // When no council matches, both address lines stay empty and the return still goes out.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select n2addr1, n2addr2 from qvnec where n2nec = ?"), {c.c2nec.trimmed()});
        if (q.next()) {
            cap.councilAddress1 = q.value(0).toString().trimmed();
            cap.councilAddress2 = q.value(1).toString().trimmed();
        }
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return false;
    }
    cap.email = c.c2email.trimmed() + c.p7xemail.trimmed();
    nec::Tqvqgengnecform form;
    form.build(rows, cap);
    const bool engineering = c.necindustry == QLatin1String("E");
    // Only "E" selects QuickRep1; every other industry code prints QuickRep2.
    form.selectPrinted(engineering ? form.QuickRep1 : form.QuickRep2, QString(), engineering ? QString() : QStringLiteral("2"));
    const bool out = n114pdatehds();
    // The reset comes while the form still exists, because the form owns the rows its layouts
    // read.
    repvars().currep.reset();
    return out;
}

bool printnecclothing()
{
    Context& c = ctx();
    rangeRequest();
    nec::ClothingOptions o;
    o.comp = c.c2comp;
    o.year = c.viewyear;
    o.fromPeriod = c.fromperiod;
    o.toPeriod = c.toperiod;
    o.companyCouncil = c.c2nec;
    const nec::GradeRunResult r = nec::runClothingGrades(dm().ibquorin, o, &progress());
    if (!r.ok) {
        dialogs().error(r.failure);
        return false;
    }
    // The run itself succeeded here, so the user gets a message and not an error.
    if (r.lines.empty()) {
        dialogs().message(QStringLiteral("There are no records to Print"));
        return false;
    }
    nec::NecCaptions cap = captions();
    cap.email = c.c2email.trimmed();
    nec::Tqvqgnecclothform form;
    form.build(r.lines, cap);
    form.selectPrinted(form.QuickRep1, QString());
    const bool out = n114pdatehds();
    repvars().currep.reset();
    return out;
}

} // namespace qv
