// Cash and coinage totals of the run.
#include "payroll/records/cashtotals.h"

#include "common/amounts.h"
#include "common/context.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/records/controlaccum.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"

namespace qv {

void postcashtotals()
{
    const Context& c = ctx();
    const PayRun& r = payrun();
    const int company = companycolumn();
    const size_t col = size_t(qBound(0, company, int(r.pptcoincount.size()) - 1));
    // The counts and the amounts to cents, as the analysis stores them.
    QVariantList binds{c.c2comp};
    for (int d = 1; d <= 7; ++d) binds << qint64(b10cents(r.pptcoincount[col][size_t(d)]));
    for (int d = 1; d <= 7; ++d) binds << double(b10cents(r.pptcoinamt[col][size_t(d)]));
    binds << double(r.companycoinrem);
    Database& db = dm().ibquorin;
    try {
        // The table holds the company's one row: only this company's is replaced.
        db.exec(QStringLiteral("delete from qvcash where c5comp = ?"), {c.c2comp});
        db.exec(QStringLiteral("insert into qvcash (c5comp, c5z50k, c5z20k, c5z10k, c5z5k, c5z1k, c5z5c, c5z1c, c5zamt1, c5zamt2, "
                               "c5zamt3, c5zamt4, c5zamt5, c5zamt6, c5zamt7, c5zother) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?)"),
                binds);
    } catch (const DbError& e) {
        noteRunFailure(QString(), QStringLiteral("Qvcash Posting Error ") + e.message());
    }
    dm().qvcashtbl.close();
}

} // namespace qv
