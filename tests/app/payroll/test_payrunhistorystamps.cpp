// The semester stamps of the history over what the pay run stored: a company made by the take-on
// run, employees made through their own routine, two periods paid by pay generation and closed by
// the pay update and a third generated. The stamps the update wrote are the calendar's, so the
// correction changes none of them; a stamp put wrong on a closed period's rows is the calendar's
// again.
#include "common/context.h"
#include "common/historystamps.h"
#include "common/startup.h"
#include "support/payruncompany.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const char* const kQrpStampTables[][2] = {{"qvtran", "t1"}, {"qvytdallow", "y1"}, {"qvytddedn", "y2"}};

class PayRunHistoryStamps : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        for (const char* n : {"    1", "   12"}) {
            createEmployee(QString::fromLatin1(n), ppt);
            setSalary(QString::fromLatin1(n), 15000, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        payHistory(2);
        if (HasFatalFailure())
            return;
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ctx().viewyear = historyYear;
    }
    // "table period:stamp,stamp..." of the year, by table and period.
    QStringList qrpStamps()
    {
        QStringList out;
        for (const auto& t : kQrpStampTables) {
            const QString table = QString::fromLatin1(t[0]), p = QString::fromLatin1(t[1]);
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select %2period, list(coalesce(trim(%2sem), '-'), ',') from (select %2period, %2sem from %1 "
                                                            "where %2comp = 'ABC' and %2year = ? order by %2period, %2number) group by %2period")
                                                 .arg(table, p),
                                             {historyYear});
            while (q.next())
                out << table + QLatin1Char(' ') + q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
        }
        return out;
    }
    QString calendarSemester(int period)
    {
        return scalar(QStringLiteral("select c3sem from qvcodates where c3comp = 'ABC' and c3year = ? and c3period = ?"), {historyYear, period})
            .toString()
            .trimmed();
    }
};

TEST_F(PayRunHistoryStamps, TheUpdatesStampsAreTheCalendarsAndAWrongOneIsMended)
{
    if (HasFatalFailure())
        return;
    const QStringList written = qrpStamps();
    ASSERT_FALSE(written.isEmpty());
    // Every closed period's rows carry the calendar's semester.
    for (int period : closedPeriods) {
        const QString sem = calendarSemester(period);
        ASSERT_FALSE(sem.isEmpty()) << period;
        for (const auto& t : kQrpStampTables)
            EXPECT_EQ(num(QStringLiteral("select count(*) from %1 where %2comp = 'ABC' and %2year = ? and %2period = ? and coalesce(trim(%2sem), '') <> ?")
                              .arg(QLatin1String(t[0]), QLatin1String(t[1])),
                          {historyYear, period, sem}),
                      0)
                << t[0] << " period " << period;
    }
    // Run on the update's rows: nothing changes.
    n677correctsem();
    EXPECT_EQ(qrpStamps(), written);
    EXPECT_EQ(scalar(QStringLiteral("select q1flag92 from qvquest where q1comp = 'ABC' and q1seq = '0'")).toString().trimmed(), QStringLiteral("Y"));

    // A wrong stamp on the first period's rows (set by hand: no run writes one), mended.
    for (const auto& t : kQrpStampTables)
        exec(QStringLiteral("update %1 set %2sem = '9' where %2comp = 'ABC' and %2year = ? and %2period = ?").arg(QLatin1String(t[0]), QLatin1String(t[1])),
             {historyYear, closedPeriods.front()});
    dm().ibquorin.commit();
    ASSERT_NE(qrpStamps(), written);
    n677correctsem();
    EXPECT_EQ(qrpStamps(), written);
}

} // namespace
