// The field catalogue of user reports: the list texts of each kind, the entries whose fields are
// kept on another table than their name suggests, the default widths, and the pay totals read
// from the month-to-date totals or the history by the report type in hand.
#include "reports/user/userfields.h"

#include "common/companytest.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "reports/user/reportdefs.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class UserFields : public qvtest::CompanyTest {};

TEST_F(UserFields, TheListsHoldEveryEntryNumberedWithItsName)
{
    h12userfields();
    const UserFieldCatalogue& u = userfields();
    struct Case {
        QString text;
        const char* expected;
    } cases[] = {{u.master[1].listText, "1 - Account"},          {u.master[4].listText, "4 - Account"},
                 {u.master[42].listText, "42 - US$ Account"},    {u.dates[1].listText, "1 - Date of Birth"},
                 {u.dates[8].listText, "8 - Years Worked"},      {u.uniform[1].listText, "1 - Shoe Size"},
                 {u.uniform[14].listText, "14 - Qty Coats"},     {u.totals[1].listText, "1 - Basic Salary"},
                 {u.totals[38].listText, "38 - Company US$ NSSAC"}, {u.dates[9].listText, ""},
                 {u.totals[0].listText, ""}};
    for (const Case& k : cases) EXPECT_EQ(k.text, QString::fromLatin1(k.expected)) << k.expected;
    EXPECT_EQ(u.dates[3].heading, QStringLiteral("End Date"));
    EXPECT_EQ(u.dates[5].heading, QStringLiteral("Pension Date"));
    EXPECT_EQ(u.totals[1].upper, QString());
    EXPECT_EQ(u.totals[1].lower, QStringLiteral("Salary"));
    EXPECT_EQ(u.totals[32].upper, QStringLiteral("2nd Emp"));
    // Default widths by field type, a blank column none.
    EXPECT_EQ(u.typeWidth, (std::array<int, 11>{0, 55, 55, 55, 55, 0, 55, 35, 70, 75, 55}));
}

// Every field an entry names is a column of its source table in the company database, so reading
// a column never fails a run.
TEST_F(UserFields, EveryNamedFieldIsAColumnOfItsSourceTable)
{
    Database& db = dm().ibquorin;
    const auto holds = [&](const char* table, const QString& field) { return db.meta(QString::fromLatin1(table)).find(field) >= 0; };
    const auto tableOf = [](int source) {
        switch (source) {
        case kSourceMaster: return "QVMASTER";
        case kSourceMtd: return "QVMTD";
        case kSourceDates: return "QVDATES";
        case kSourcePersonal: return "QVPERSONAL";
        case kSourceTran: return "QVTRAN";
        case kSourceUniform: return "QVUNIFORM";
        default: return "none";
        }
    };
    for (const char* type : {"M", "P"}) {
        userreportdef().reptype = QString::fromLatin1(type);
        h12userfields();
        const UserFieldCatalogue& u = userfields();
        QStringList missing;
        const auto check = [&](const char* kind, const auto& entries, int count) {
            for (int n = 1; n <= count; ++n) {
                const UserField& f = entries[std::size_t(n)];
                if (f.field.isEmpty()) continue;
                if (!holds(tableOf(f.source), f.field)) missing << QStringLiteral("%1 %2 %3.%4").arg(QString::fromLatin1(kind)).arg(n).arg(QString::fromLatin1(tableOf(f.source)), f.field);
            }
        };
        check("master", u.master, kMasterFields);
        check("dates", u.dates, 6);   // age and years worked are worked out, not stored
        check("uniform", u.uniform, kUniformFields);
        check("totals", u.totals, kPayTotalFields);
        EXPECT_TRUE(missing.isEmpty()) << type << ": " << missing.join(QStringLiteral(", ")).toStdString();
    }
}

TEST_F(UserFields, PayTotalsFollowTheReportType)
{
    struct Case {
        const char* type;
        const char* salary;
        int source;
        const char* loanBalance;
    } cases[] = {{"M", "m3salary", kSourceMtd, "m3loanbal"},
                 {"S", "m3salary", kSourceMtd, "m3loanbal"},
                 {"P", "t1salary", kSourceTran, ""},
                 {"Y", "t1salary", kSourceTran, ""},
                 {"A", "t1salary", kSourceTran, ""}};
    for (const Case& k : cases) {
        userreportdef().reptype = QString::fromLatin1(k.type);
        h12userfields();
        const UserFieldCatalogue& u = userfields();
        EXPECT_EQ(u.totals[1].field, QString::fromLatin1(k.salary)) << k.type;
        EXPECT_EQ(u.totals[1].source, k.source) << k.type;
        EXPECT_EQ(u.totals[38].source, k.source) << k.type;
        EXPECT_EQ(u.totals[12].field, QString::fromLatin1(k.loanBalance)) << k.type;
    }
    // Rebuilt after the type changes: a Period report, then a Current one.
    userreportdef().reptype = QStringLiteral("P");
    h12userfields();
    userreportdef().reptype = QStringLiteral("M");
    h28mtdfields();
    EXPECT_EQ(userfields().totals[36].field, QStringLiteral("m3nstsal"));
}

} // namespace
