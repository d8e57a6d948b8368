// The semester and currency stamps of the history rows: periods up to the last pay update follow
// the calendar, later periods and other companies keep theirs; the currency stamp by period mode
// and copied from the history, where a year-to-date row without a history row keeps its stamp.
#include "common/companytest.h"

#include "common/historystamps.h"
#include "support/fixtures.h"

#include <QSqlQuery>

using qv::ctx;

namespace {

class HistoryStamps : public qvtest::CompanyTest {
protected:
    qvtest::ScriptedDialogsGuard dialogs;

    void SetUp() override
    {
        CompanyTest::SetUp();
        ctx().c2taxyear = 2023;
        ctx().viewyear = 2023;
        exec("insert into qvquest (q1comp, q1seq, q1flag92) values ('ABC', '0', 'N')");
        // Pay days from March: periods 1 to 5 are in semester 1 (to July), 6 and 7 in semester 2.
        for (int p = 1; p <= 7; ++p) {
            const QString day = QStringLiteral("25/%1/2023").arg(p + 2, 2, 10, QLatin1Char('0'));
            addPeriod("ABC", 2023, p, day, day);
            if (p <= 6) addUpdate("C1", 2023, p, day);
            for (const QString comp : {"ABC", "XYZ"}) {
                const QString wrong = p == 2 || p == 5 || p == 7 || comp == "XYZ" ? "9" : (p <= 5 ? "1" : "2");
                // Rows of 2023 stamped with a wrong semester ("9") in periods 2, 5 and 7 and in every row of XYZ
                // (two companies in one file), and with currency stamps the fixes replace: the damage mended here.
                // Bare, as the repairs program links no take-on run to make a company the pay runs could pay.
                exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1sem, t1zimorusd) values (?, '    1', 2023, ?, ?, 'U')",
                     {comp, p, wrong});
                // The period's allowance row, stamped alike.
                exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1sem) values (?, '    1', 2023, ?, 1, ?)",
                     {comp, p, wrong});
                // The period's deduction row, stamped alike and with a currency stamp of its own ("Q").
                exec("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2sem, y2zimorusd) values (?, '    1', 2023, ?, 1, ?, 'Q')",
                     {comp, p, wrong});
            }
        }
        qv::dm().ibquorin.commit();
    }

    QString column(const QString& table, const QString& col, const QString& comp)
    {
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select %1 from %2 where %3comp = ? order by %3period").arg(col, table, col.left(2)), {comp});
        QString out;
        while (q.next()) out += q.value(0).isNull() ? QStringLiteral("-") : q.value(0).toString().trimmed();
        return out;
    }
};

TEST_F(HistoryStamps, SemestersOfTheUpdatedPeriodsFollowTheCalendar)
{
    qv::n677correctsem();
    for (const char* col : {"t1sem", "y1sem", "y2sem"}) {
        const QString table = col[0] == 't' ? "qvtran" : col[1] == '1' ? "qvytdallow" : "qvytddedn";
        EXPECT_EQ(column(table, col, "ABC"), "1111129") << col << ": period 7 is after the last update";
        EXPECT_EQ(column(table, col, "XYZ"), "9999999") << col;
    }
    EXPECT_EQ(scalar("select q1flag92 from qvquest where q1comp = 'ABC'").toString().trimmed(), "Y");
}

TEST_F(HistoryStamps, CurrencyStampsByPeriodModeAndFromTheHistory)
{
    ctx().yearupdates = 6;
    for (int p = 1; p <= 6; ++p) ctx().periodcurrency[size_t(p)] = p % 2 ? "A" : "N";
    qv::n441setzimorusd();
    EXPECT_EQ(column("qvytddedn", "y2zimorusd", "ABC"), "AXAXAXQ");
    EXPECT_EQ(column("qvytddedn", "y2zimorusd", "XYZ"), "QQQQQQQ");

    // From the history: period 3 has no history row and keeps its stamp.
    exec("delete from qvtran where t1comp = 'ABC' and t1period = 3");
    qv::dm().ibquorin.commit();
    qv::n451setzimorusd();
    EXPECT_EQ(column("qvytddedn", "y2zimorusd", "ABC"), "UUAUUUU");
    EXPECT_EQ(column("qvytddedn", "y2zimorusd", "XYZ"), "QQQQQQQ");
}

} // namespace
