// The TaRMS PAYE return on a history no run makes (a period's lines without its company totals) and
// its file names. The return over the history the pay run made is in the app tests
// (app_payruntarms).
#include "returns/zimra/zimratarms.h"

#include "support/company.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace qv::zimra;

// A year-to-date line of a period without its company-total row (no usage letter of its own)
// is taken by the company's mode. Pay generation writes each period's company totals as it pays
// it, so no run leaves a period's lines without them: this history is written by hand, and with
// it a code above the US$ boundary (220), which the take-on never makes, on the US$ side.
TEST(ZimraTarms, PeriodWithoutCompanyTotalsTakesTheCompanysMode)
{
    qvtest::TempRoot root;
    qvtest::TempCompany company;
    qv::Database& db = company.db();
    // Period 1 of both currencies at 25 (its company-total row and its rate), the one period with
    // totals in a history that also holds period 5's line.
    db.exec("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values ('ABC', '999', 2025, 1, 'E')");
    // Its rate, beside the company-total row no run leaves out.
    db.exec("insert into qvcodates (c3comp, c3year, c3period, c3crossrate, c3currency) values ('ABC', 2025, 1, 25, 'E')");
    // The codes of this hand-written history: a bonus and a code above 220.
    db.exec("insert into qvallow (a1comp, a1allow, a1desc, a1type) values ('ABC', 5, 'Bonus', 'X')");
    // A code above the US$ boundary, which the take-on never makes.
    db.exec("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1reg) values ('ABC', 250, 'US$ Allow', 'A', 'Y')");
    // The employee of this hand-written history.
    db.exec("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1tinno) values "
            "('ABC', '    1', '  1', 'Moyo', 'Tendai', '2000111111')");
    // His start date, before the FDS date.
    db.exec("insert into qvdates (d3comp, d3number, d3birth, d3start) values ('ABC', '    1', '01/06/1985', '15/01/2020')");
    // His period 1, in the hand-written history.
    db.exec("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal) values ('ABC', '    1', 2025, 1, 1000)");
    // The code above 220 in period 1, with no currency mark of its own.
    db.exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1sem) values "
            "('ABC', '    1', 2025, 1, 1, 250, 10, '1')");
    // A local bonus of period 5, a period without company totals, after the range.
    db.exec("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1money, y1sem) values "
            "('ABC', '    1', 2025, 5, 1, 5, 40, 'N', '1')");
    const QByteArray zeros(",0.00,0.00");
    for (const auto& [mode, cumulative] : {std::pair{"E", "0.00,40.00"}, std::pair{"A", "40.00,0.00"}}) {
        SCOPED_TRACE(mode);
        TarmsOptions o;
        o.comp = "ABC";
        o.year = 2025;
        o.fromPeriod = o.toPeriod = 1;
        o.currentPeriod = 2;
        o.companyMode = mode;
        o.viewMode = "B";
        QByteArray text;
        const TarmsResult r = tarmsText(db, o, text);
        ASSERT_TRUE(r.ok) << r.failure.toStdString();
        QByteArray middle;
        for (int c = 2; c <= 23; ++c)
            middle += zeros;
        EXPECT_EQ(text.split('\n').value(1), "2000111111,Tendai Moyo," + QByteArray(mode == QByteArray("A") ? "USD" : "USD/ZWG") + ",10.00,1000.00" + middle + ","
                                                 + cumulative + "\r");
    }
}

TEST(ZimraTarms, FileNames)
{
    EXPECT_EQ(tarmsFileName("ABC", "001", "009", true, 2025, 1, 12, true, true, true, false),
              "ABC TaRMS 2025 Per 1-12 ZWG & US$ with IDs FDS.csv");
    EXPECT_EQ(tarmsFileName("ABC", " 02", " 02", false, 2025, 3, 3, false, false, false, true),
              "ABC TaRMS Ppt 02 2025 Per 3 No IDs Non-FDS EmpNo.csv");
    EXPECT_EQ(tarmsFileName("ABC", "001", "005", false, 2025, 3, 4, false, false, true, false),
              "ABC TaRMS Ppts 001 to 005 2025 Per 3-4 No IDs FDS.csv");
    EXPECT_EQ(tarmsFileName("ABC", "001", "009", true, 2025, 4, 4, false, true, true, false, true),
              "ABC TaRMS 2025 Per 4 with IDNos FDS.csv");
}

} // namespace
