// "Set ID Number" and "Renumber Employees" from their menu items, on a file holding two companies
// with the same employee numbers: the ID numbers reach every pay-master row of this company's
// employees only, an apostrophe stored as typed; Cancel changes nothing and closes; F9 writes
// without asking and leaves the screen open; the renumbered switch is this company's only.
#include "app/qvmenuscr.h"
#include "common/session.h"
#include "screens/common/screenregistry.h"
#include "screens/repairs/recordrepairscreens.h"
#include "repairscreenfixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSqlQuery>

using qv::Answer;
using qv::ctx;

namespace {

// The bar parts the levels of the menu path. open() takes the path together with the function that
// works the screen once it is up.
const char* const kLongIdItem = "S&undry Options|not used anymore|Set ID Number";
const char* const kRenumberItem = "S&undry Options|not used anymore|Renumber Employees";

// Both companies get the same employee numbers and pay points, so a statement that left out the
// company would change XYZ's rows as well and show up in the comparisons with "old".
class LongIds : public RepairScreenTest {
protected:
    void addRows() override
    {
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString c = QString::fromLatin1(comp);
            sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country) values (?, ?, 3, 2025, 'Zim')"),
                {c, c + QStringLiteral(" Ltd")});
            // The switches start as N and Y, which switches() reads as "NY". Renumbering has to
            // turn them round to "YN", so a run that did nothing cannot pass for one that worked.
            sql(QStringLiteral("insert into qvparam (p7comp, p7flag54, p7flag103) values (?, 'N', 'Y')"), {c});
            // 1 with rows at two pay points; 2 with an apostrophe in his ID; 3 without pay-master rows.
            for (const auto& [number, id] : {std::pair{"    1", "63-123456A-42"}, {"    2", "O'Brien-7"}, {"    3", "75-1"}})
                sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1idno) values (?, ?, '  1', 'Moyo', ?)"),
                    {c, QString::fromLatin1(number), c == "ABC" ? QString::fromLatin1(id) : QStringLiteral("other")});
            // Employee 3 is left out on purpose: his master row has the ID 75-1, and the run must
            // not make a pay-master row to put it in.
            for (const auto& [number, ppt] : {std::pair{"    1", "  1"}, {"    1", "  2"}, {"    2", "  1"}})
                sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5longid) values (?, ?, ?, 'old')"),
                    {c, QString::fromLatin1(ppt), QString::fromLatin1(number)});
        }
    }
    // The button is found by its object name, so that name has to stay "btnfix" on both screens.
    // findChild gives null for an unknown name.
    static void clickRun(QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("btnfix"))->click(); }
    // sendEvent delivers the key at once and returns when it has been handled, so the event can
    // live on the stack.
    static void f9(QDialog* d)
    {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QApplication::sendEvent(d, &e);
    }
    // Gives one text per pay-master row, number:pay point=ID with the padding trimmed, so '    1'
    // at '  2' holding 'old' reads "1:2=old". The order by makes the whole list comparable.
    QStringList longIds(const char* comp)
    {
        QStringList out;
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select trim(p5number) || ':' || trim(p5ppt) || '=' || trim(p5longid) from qvpmaster "
                                                            "where p5comp = ? order by p5number, p5ppt"),
                                             {QString::fromLatin1(comp)});
        while (q.next()) out << q.value(0).toString();
        return out;
    }
    // The first letter is p7flag54 and the second p7flag103. A null in either would make the
    // joined text null, so both are filled in by addRows().
    QString switches(const char* comp)
    {
        return text(QStringLiteral("select p7flag54 || p7flag103 from qvparam where p7comp = ?"), {QString::fromLatin1(comp)});
    }

    const QStringList old{"1:1=old", "1:2=old", "2:1=old"};
};

TEST_F(LongIds, TheIdNumbersReachEveryPayMasterRowOfThisCompany)
{
    // The answer is queued before the screen opens, because the question comes up while open() is
    // still working the screen.
    dialogs->answer(Answer::Ok);
    open(kLongIdItem, clickRun);
    EXPECT_EQ(screenName, "qvplongid");
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Post the ID Numbers to Pmaster?")) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(openAfter) << "the run closes the screen";
    // Employee 1 gets his ID at both pay points, and the apostrophe arrives neither doubled nor
    // cut off.
    EXPECT_EQ(longIds("ABC"), QStringList({"1:1=63-123456A-42", "1:2=63-123456A-42", "2:1=O'Brien-7"}));
    EXPECT_EQ(longIds("XYZ"), old);
    EXPECT_EQ(count("select count(*) from qvpmaster where p5number = '    3'"), 0);
}

TEST_F(LongIds, CancelChangesNothingAndF9WritesWithoutAsking)
{
    dialogs->answer(Answer::Cancel);
    open(kLongIdItem, clickRun);
    EXPECT_FALSE(openAfter);
    EXPECT_EQ(longIds("ABC"), old);

    // Without this the question of the cancelled run would still be in the list, and the check
    // that F9 asked nothing would fail.
    dialogs->clear();
    open(kLongIdItem, f9);
    EXPECT_TRUE(openAfter) << "F9 leaves the screen open";
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::OkCancel).isEmpty());
    EXPECT_EQ(longIds("ABC"), QStringList({"1:1=63-123456A-42", "1:2=63-123456A-42", "2:1=O'Brien-7"}));
    EXPECT_EQ(longIds("XYZ"), old);
}

TEST_F(LongIds, RenumberingSetsThisCompanysSwitchesOnly)
{
    // The cancelled run comes first, while the switches are still "NY", so any write made before
    // the answer would show.
    dialogs->answer(Answer::Cancel);
    open(kRenumberItem, clickRun);
    EXPECT_EQ(screenName, "qvrenumber");
    EXPECT_EQ(switches("ABC"), "NY");
    dialogs->answer(Answer::Ok);
    open(kRenumberItem, clickRun);
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Renumber your Employees?"));
    EXPECT_EQ(switches("ABC"), "YN");
    EXPECT_EQ(switches("XYZ"), "NY");
    EXPECT_EQ(count("select count(*) from qvmaster where m1comp = 'ABC' and m1number in ('    1', '    2', '    3')"), 3)
        << "no employee number changes";
}

// A write refused part way fails the run whole: every ID as before, one message.
TEST_F(LongIds, ARefusedWriteKeepsEverything)
{
    // The exception has to exist before the trigger that names it can be created.
    sql(QStringLiteral("create exception id_refused 'refused'"));
    // Only employee 2 is refused. Rows of employee 1 written before him have to be taken back too,
    // which is what the comparison with "old" shows.
    sql(QStringLiteral("create trigger pmaster_refuse for qvpmaster before update as begin "
                       "if (old.p5comp = 'ABC' and old.p5number = '    2') then exception id_refused; end"));
    dialogs->answer(Answer::Ok);
    open(kLongIdItem, clickRun);
    EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Error).size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(longIds("ABC"), old);
}

} // namespace

