// The report tables of user reports: the seven tables with their short names and prefixes, and
// the statement that joins a detail under its master for this company. The links over a company's
// own rows are tested over run-made data (tests/app/reports/test_payrunreporttables.cpp).
#include "reports/user/reporttables.h"

#include "common/companytest.h"
#include "db/qvdtmscr.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

TEST(ReportTables, SevenTablesWithTheirShortNamesAndPrefixes)
{
    const std::array<ReportTable, 7>& t = h215reporttables();
    const char* expected[7][3] = {{"qvmaster", "QVMASTER", "M1"}, {"qvpmaster", "QVPMASTER", "P5"}, {"qvdates", "QVDATES", "D3"},
                                  {"qvppt", "QVPPT", "P1"},       {"qvtran", "QVTRAN", "T1"},       {"qvmtd", "QVMTD", "M3"},
                                  {"qvpersonaltbl", "QVPERSONAL", "P6"}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(t[size_t(i)].shortname, QString::fromLatin1(expected[i][0]));
        EXPECT_EQ(t[size_t(i)].table, QString::fromLatin1(expected[i][1]));
        EXPECT_EQ(h218prefix(QString::fromLatin1(expected[i][0])), QString::fromLatin1(expected[i][2]));
    }
    EXPECT_EQ(h218prefix(QStringLiteral("qvloans")), QString());
    EXPECT_EQ(h221datasource(QStringLiteral("qvppt")), &dm().qvppttbl);
    EXPECT_EQ(h221datasource(QStringLiteral("qvpersonaltbl")), &dm().qvpersonaltbl);
    EXPECT_EQ(h221datasource(QStringLiteral("qvloans")), nullptr);
    EXPECT_EQ(subtableStatement(QStringLiteral("qvtran"), QStringLiteral("qvppt"), kLinkByPayPoint),
              "select * from QVTRAN inner join QVPPT on QVPPT.P1COMP = QVTRAN.T1COMP and QVPPT.P1PPT = QVTRAN.T1PPT where QVTRAN.T1COMP = ?");
    EXPECT_EQ(subtableStatement(QStringLiteral("qvdates"), QStringLiteral("qvpmaster"), kLinkByNumber),
              "select * from QVDATES inner join QVPMASTER on QVPMASTER.P5COMP = QVDATES.D3COMP and QVPMASTER.P5NUMBER = QVDATES.D3NUMBER "
              "where QVDATES.D3COMP = ?");
    EXPECT_EQ(subtableStatement(QStringLiteral("qvdates"), QStringLiteral("qvpmaster"), 1), QString());
    EXPECT_EQ(subtableStatement(QStringLiteral("qvloans"), QStringLiteral("qvpmaster"), kLinkByNumber), QString());
}

} // namespace
