// The allowances and deductions file: every current earning (or deduction) replaced by the file's.
#include "importtest.h"
#include "input/alldedimport.h"
#include "db/dberror.h"

#include <gtest/gtest.h>

using namespace importtest;
using qv::import::AllDedKind;

namespace {

class AllDedImportTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        for (const char* comp : {"ABC", "XYZ"}) {
            exec("insert into QVPPT (P1COMP, P1PPT, P1DESC) values (?, '  1', 'Head')", {comp});
            for (int d : {21, 40}) exec("insert into QVDEDN (D1COMP, D1DEDN, D1DESC) values (?, ?, 'D')", {comp, d});
        }
        earn("    3", 1, 12, 500);
        less("    3", 1, 21, 80);
        earn("    3", 1, 12, 500, "XYZ");
        less("    3", 1, 21, 80, "XYZ");
        commit();
    }
    qv::import::ImportResult allded(AllDedKind kind, const QByteArray& bytes, std::function<void(int)> afterWrite = {})
    {
        const auto r = qv::import::runAllowDednImport(kind, file(bytes), nullptr, std::move(afterWrite));
        commit();
        return r;
    }
};

TEST_F(AllDedImportTest, EarningsReplaceEveryCurrentEarningWithSequencesPerEmployeeThroughTheFile)
{
    const auto xyz = snapshot("XYZ");
    const auto r = allded(AllDedKind::Earnings, "1,2,5,x,1,10\n"   // the first line is a heading whatever it holds
                                                "1,1,5,Overtime,2,30\n"
                                                "1,1,7,x,0,12.5\n"
                                                "1,2,5,x,1,40\n"
                                                "1,1,9,x,0,8\n"     // apart from his other lines: sequence 3
                                                "9,2,5,x,1,40\n"    // pay point not on file
                                                "1,2,5,x,1,0\n");   // 0 writes nothing
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(earnings("    1"), QStringList({"1:5:2:30", "2:7:0:12.5", "3:9:0:8"}));
    EXPECT_EQ(earnings("    2"), QStringList({"1:5:1:40"}));
    EXPECT_TRUE(earnings("    3").isEmpty());
    EXPECT_EQ(deductions("    3"), QStringList({"1:21:80"}));
    EXPECT_EQ(r.skipped.size(), 2);
    EXPECT_EQ(text("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "N");
    EXPECT_EQ(snapshot("XYZ"), xyz);
}

TEST_F(AllDedImportTest, DeductionsKeepTheSequenceOfAnUnknownCode)
{
    const auto r = allded(AllDedKind::Deductions, "head\n1,1,21,x,15\n1,1,33,x,4\n1,1,40,x,6,\n1,2,40,x,7");
    ASSERT_TRUE(r.committed) << r.message.toStdString();
    EXPECT_EQ(deductions("    1"), QStringList({"1:21:15", "3:40:6"}));
    EXPECT_EQ(deductions("    2"), QStringList({"1:40:7"}));   // the last line without a closing comma
    EXPECT_TRUE(deductions("    3").isEmpty());
    EXPECT_TRUE(earnings("    3").size() == 1);
}

TEST_F(AllDedImportTest, BadFilesAndNoToTheQuestionChangeNothing)
{
    const auto before = snapshot();
    QByteArray eleven = "head\n";
    for (int i = 0; i < 11; ++i) eleven += "1,1,5,x,1,1\n";
    struct Case {
        const char* name;
        AllDedKind kind;
        QByteArray body;
    } cases[] = {
        {"code not whole", AllDedKind::Earnings, "head\n1,1,5,x,1,10\n1,2,5.5,x,1,10\n"},
        {"empty code", AllDedKind::Deductions, "head\n1,1,,x,10\n"},
        {"amount not a number", AllDedKind::Deductions, "head\n1,1,21,x,$10\n"},
        {"eleven lines of one employee", AllDedKind::Earnings, eleven},
        {"number too long", AllDedKind::Earnings, "head\n1,123456,5,x,1,10\n"},
    };
    for (const auto& c : cases) {
        const auto r = allded(c.kind, c.body);
        EXPECT_FALSE(r.committed) << c.name;
        EXPECT_FALSE(r.refused.isEmpty()) << c.name;
        EXPECT_EQ(snapshot(), before) << c.name;
    }
    // No to "not on file - do you want to continue?" cancels the import.
    dialogs->answer(qv::Answer::No);
    auto r = allded(AllDedKind::Earnings, "head\n1,1,5,x,1,10\n1,808,5,x,1,10\n");
    EXPECT_TRUE(dialogs->saw(qv::import::notOnFileQuestion("  808")));
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(snapshot(), before);
    // A missing file: the current earnings stay.
    r = qv::import::runAllowDednImport(AllDedKind::Earnings, dir.filePath("none.csv"));
    commit();
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(snapshot(), before);
    // A failure in the write pass.
    r = allded(AllDedKind::Earnings, "head\n1,1,5,x,1,10\n1,2,5,x,1,10\n", [](int line) {
        if (line == 3) throw qv::DbError(QStringLiteral("disk full"));
    });
    EXPECT_FALSE(r.committed);
    EXPECT_EQ(snapshot(), before);
    // Yes goes on without the unknown employee.
    dialogs->answer(qv::Answer::Yes);
    r = allded(AllDedKind::Earnings, "head\n1,1,5,x,1,10\n1,808,5,x,1,10\n");
    EXPECT_TRUE(r.committed);
    EXPECT_EQ(earnings("    1"), QStringList({"1:5:1:10"}));
}

} // namespace
