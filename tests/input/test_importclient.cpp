// A client's personal-details and year-to-date exports.
#include "importtest.h"
#include "db/dberror.h"
#include "input/clientimport.h"

#include <gtest/gtest.h>

using namespace importtest;
using qv::import::ClientFile;

namespace {

// A personal-details line of 90 fields with the used ones given by number.
QByteArray personal(const std::map<int, QString>& used)
{
    QStringList f;
    for (int i = 1; i <= 90; ++i) f << (used.count(i) ? used.at(i) : QString());
    return f.join(',').toLatin1() + "\n";
}
QByteArray person(const QString& no, const QString& end = QString(), const QString& cost = "CC1")
{
    return personal({{3, no}, {4, "Chirwa"}, {6, "Rudo"}, {8, "RT"}, {10, "Female"}, {11, "Zimbabwean"}, {12, "Married"},
                     {13, "63-123456A42"}, {14, "NSSA1234567890"}, {19, "D1"}, {20, cost}, {21, "Packing shed"}, {23, "Packer"},
                     {27, "2"}, {29, "Cash"}, {40, "5/6/1990"}, {42, "1/2/2020"}, {43, end}});
}
// A year-to-date line of 44 fields.
QByteArray ytd(const QString& no, const std::map<int, QString>& used)
{
    QStringList f;
    for (int i = 1; i <= 44; ++i) f << (i == 1 ? no : used.count(i) ? used.at(i) : QString());
    return f.join(',').toLatin1() + "\n";
}
const std::map<int, QString> kYtd = {{2, "1500"}, {11, "120.5"}, {13, "80"}, {31, "3"}, {32, "4"}, {33, "45.5"}, {34, "46.5"},
                                     {39, "100.10"}, {40, "20.05"}};

class ClientImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        qv::ctx().c2paydate = QStringLiteral("31/03/2024");
    }
    qv::import::ImportResult runFile(ClientFile kind, const QByteArray& body, std::function<void(int)> afterWrite = {})
    {
        const auto r = qv::import::runClientImport(kind, file("heading\n" + body), nullptr, std::move(afterWrite));
        commit();
        return r;
    }
    QString master(const QString& n, const QString& cols)
    {
        return text("select " + cols + " from QVMASTER where M1COMP = 'ABC' and M1NUMBER = ?", {n});
    }
};

TEST_F(ClientImportTest, PersonalDetailsCreateAndUpdateEmployeesWithTheirRows)
{
    exec("insert into QVCOST (C1COMP, C1COST, C1DESC, C1DEPT) values ('ABC', '   CC0', 'Kept', 'D0')");
    commit();
    const auto r = runFile(ClientFile::Personal, person("1", "", "CC0") + person("600", "31/12/2024"));
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(r.written, 2);
    const QString cols = "trim(M1NAME) || '|' || trim(M1FIRST) || '|' || trim(M1INITS) || '|' || M1SEX || '|' || trim(M1IDNO) || '|' || "
                         "trim(M1NSSANO) || '|' || M1COST || '|' || trim(M1JOB) || '|' || M1PPT || '|' || M1PMETHOD";
    EXPECT_EQ(master("    1", cols), "Chirwa|Rudo|RT|F|63-123456A42|NSSA12345678|   CC0|Packer|  2|C");
    EXPECT_EQ(master("  600", cols), "Chirwa|Rudo|RT|F|63-123456A42|NSSA12345678|   CC1|Packer|  2|C");
    // The new cost centre is added with its description and department; the one on file is kept.
    EXPECT_EQ(text("select trim(C1DESC) || '|' || trim(C1DEPT) from QVCOST where C1COMP = 'ABC' and C1COST = '   CC1'"), "Packing shed|D1");
    EXPECT_EQ(text("select trim(C1DESC) || '|' || trim(C1DEPT) from QVCOST where C1COMP = 'ABC' and C1COST = '   CC0'"), "Kept|D0");
    EXPECT_EQ(text("select P6FLAG1 || P6MSTAT from QVPERSONAL where P6COMP = 'ABC' and P6NUMBER = '    1'"), "NM");
    EXPECT_EQ(text("select trim(P5NAME) || '|' || P5COST || '|' || P5CURRENT from QVPMASTER where P5COMP = 'ABC' and P5PPT = '  2' "
                   "and P5NUMBER = '  600'"),
              "Chirwa|   CC1|Y");
    EXPECT_EQ(text("select D3BIRTH || D3START || coalesce(D3END, '') from QVDATES where D3COMP = 'ABC' and D3NUMBER = '  600'"),
              "05/06/199001/02/202031/12/2024");
    EXPECT_EQ(text("select count(*) from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '  600'"), "1");
    EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "N");
    EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'XYZ'"), "Y");
    EXPECT_EQ(text("select trim(M1NAME) from QVMASTER where M1COMP = 'XYZ' and M1NUMBER = '    1'"), "Moyo");
}

TEST_F(ClientImportTest, PersonalCodesFromTheirDescriptions)
{
    struct Case {
        const char* nationality;
        const char* marital;
        const char* method;
        const char* expected;   // P6FLAG1, P6MSTAT, M1PMETHOD
    } cases[] = {
        {"Zimbabwean", "Single", "Cash", "NSC"},
        {"zimbabwean", "Widowed", "Transfer", "YWB"},   // another letter case is another nationality
        {"Zambian", "Separated", "Bank Transfer", "YPB"},
        {"", "Engaged", "Cheque", "YS"},   // an unknown status is single
    };
    for (const auto& c : cases) {
        std::map<int, QString> f = {{3, "2"}, {4, "Moyo"}, {27, "1"}, {11, c.nationality}, {12, c.marital}, {29, c.method}};
        const auto r = runFile(ClientFile::Personal, personal(f));
        ASSERT_TRUE(r.committed) << c.nationality << r.message.toStdString();
        const QString got = text("select P6FLAG1 || P6MSTAT from QVPERSONAL where P6COMP = 'ABC' and P6NUMBER = '    2'")
                            + master("    2", "M1PMETHOD");
        EXPECT_TRUE(got.startsWith(QString::fromLatin1(c.expected))) << c.nationality << " " << c.marital << ": " << got.toStdString();
    }
}

// The end date decides against the current tax year (2024 here), not a fixed year.
TEST_F(ClientImportTest, EndDateOutsideTheTaxYearWritesNothing)
{
    const auto before = snapshot();
    const auto r = runFile(ClientFile::Personal, person("701", "30/06/2023") + person("702", "30/06/2014") + person("703", "01/01/2025"));
    EXPECT_TRUE(r.committed);
    EXPECT_EQ(r.written, 0);
    EXPECT_EQ(r.skipped.size(), 3);
    auto after = snapshot();
    after["QVPARAM"] = before.at("QVPARAM");
    EXPECT_EQ(after, before);
    const auto w = runFile(ClientFile::Personal, person("704", "30/06/2024"));
    EXPECT_EQ(w.written, 1);
    EXPECT_EQ(master("  704", "trim(M1NAME)"), "Chirwa");
}

TEST_F(ClientImportTest, YearToDateSetsSalaryStatutoryAmountsAndFreeEarningsSlots)
{
    earn("    1", 1, 7, 55);
    exec("update QVMONEY set M2PENSIONE = 12 where M2NUMBER = '    1'");
    commit();
    const auto r = runFile(ClientFile::YearToDate, ytd("1", kYtd) + ytd("2", kYtd));
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(earnings("    1"), QStringList({"1:7:0:55", "2:14:0:80"}));   // slot 1 was taken: left as it was
    EXPECT_EQ(earnings("    2"), QStringList({"1:12:0:120.5", "2:14:0:80"}));
    EXPECT_EQ(master("    1", "cast(M1SALARY as numeric(18, 2)) || '|' || cast(M1DAYS as integer) || M1TAXIND || M1PMETHOD || M1PAYMEDAID || M1DEDUCTFUN"), "1500.00|22DBAY");
    EXPECT_EQ(text("select cast(M2NECE as numeric(18, 2)) || '|' || cast(M2NECC as numeric(18, 2)) || '|' || cast(M2NSSAE as numeric(18, 2)) || '|' || "
                   "cast(M2NSSAC as numeric(18, 2)) || '|' || cast(M2TAXAMT as numeric(18, 2)) || '|' || cast(M2PENSIONE as numeric(18, 2)) "
                   "from QVMONEY where M2COMP = 'ABC' and M2NUMBER = '    1'"),
              "3.00|4.00|45.50|46.50|120.15|12.00");
    EXPECT_EQ(earnings("    1", "XYZ"), QStringList());
}

// An employee not on file is listed and changes nobody, not even the employee of the line before.
TEST_F(ClientImportTest, YearToDateOfAnEmployeeNotOnFileIsListed)
{
    const auto before = snapshot();
    const auto r = runFile(ClientFile::YearToDate, ytd("808", kYtd));
    EXPECT_TRUE(r.committed);
    EXPECT_EQ(r.written, 0);
    ASSERT_EQ(r.skipped.size(), 1);
    EXPECT_TRUE(r.skipped.first().contains("808")) << r.skipped.first().toStdString();
    auto after = snapshot();
    after["QVPARAM"] = before.at("QVPARAM");
    EXPECT_EQ(after, before);
    EXPECT_TRUE(dialogs->saw(r.message));
}

TEST_F(ClientImportTest, BadFilesChangeNothing)
{
    const auto before = snapshot();
    auto with = [](std::map<int, QString> m, int no, const QString& v) {
        m[no] = v;
        return m;
    };
    struct Case {
        const char* name;
        ClientFile kind;
        QByteArray body;
    } cases[] = {
        {"salary not a number", ClientFile::YearToDate, ytd("1", kYtd) + ytd("2", with(kYtd, 2, "$1500"))},
        {"tax with a comma", ClientFile::YearToDate, ytd("1", with(kYtd, 39, "\"1,000\""))},
        {"employee twice", ClientFile::YearToDate, ytd("1", kYtd) + ytd("1", kYtd)},
        {"number too long", ClientFile::YearToDate, ytd("123456", kYtd)},
        {"birth date", ClientFile::Personal, personal({{3, "1"}, {4, "Moyo"}, {27, "1"}, {40, "31/02/1990"}})},
        {"end date", ClientFile::Personal, personal({{3, "1"}, {4, "Moyo"}, {27, "1"}, {43, "soon"}})},
        {"cost centre too long", ClientFile::Personal, personal({{3, "1"}, {4, "Moyo"}, {27, "1"}, {20, "CC12345"}})},
        {"pay point too long", ClientFile::Personal, personal({{3, "1"}, {4, "Moyo"}, {27, "1234"}})},
        {"no surname", ClientFile::Personal, personal({{3, "1"}, {27, "1"}})},
        {"ID over 15", ClientFile::Personal, personal({{3, "1"}, {4, "Moyo"}, {27, "1"}, {13, "1234567890123456"}})},
    };
    for (const auto& c : cases) {
        const auto r = runFile(c.kind, c.body);
        EXPECT_FALSE(r.committed) << c.name;
        EXPECT_FALSE(r.refused.isEmpty()) << c.name;
        EXPECT_EQ(snapshot(), before) << c.name;
    }
    EXPECT_FALSE(qv::import::runClientImport(ClientFile::Personal, dir.filePath("none.csv")).committed);
    EXPECT_TRUE(dialogs->saw(qv::import::fileMissingText(dir.filePath("none.csv"))));
    for (ClientFile kind : {ClientFile::Personal, ClientFile::YearToDate}) {
        const auto r = runFile(kind, kind == ClientFile::Personal ? person("1") + person("2") : ytd("1", kYtd) + ytd("2", kYtd),
                               [](int line) {
                                   if (line == 3) throw qv::DbError(QStringLiteral("disk full"));
                               });
        EXPECT_FALSE(r.committed);
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_EQ(rows("QVEARN"), QStringList());
}

} // namespace
