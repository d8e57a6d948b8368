// "Split / Swap / Adjust Surname" and "Work out Last Pay Date" from their menu items, on a file
// holding two companies with the same employee numbers: the names split, cased and swapped as the
// options say, cut to the stored widths, one pay point only when asked; the other company's rows
// untouched; the last pay date is that of the highest period of the latest year whatever the row
// order, written to the end date (with the master end fields) only before the termination year.
#include "app/qvmenuscr.h"
#include "common/session.h"
#include "company/takeonrecords.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/repairs/recordrepairscreens.h"
#include "repairscreenfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using qv::Answer;
using qv::ctx;

namespace {

const char* const kNamesItem = "&Employees|Seldom Used|Split / Swap / Adjust Surname";
const char* const kLastPayItem = "&Employees|Seldom Used|Work out Last Pay Date";
const QString kLong = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN");   // 40 characters

class NameFixes : public RepairScreenTest {
protected:
    void SetUp() override
    {
        savedRange = qv::rangeDialogs();
        RepairScreenTest::SetUp();
    }
    void TearDown() override
    {
        RepairScreenTest::TearDown();
        qv::rangeDialogs() = savedRange;
    }
    void addRows() override
    {
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString c = QString::fromLatin1(comp);
            sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country, c2paydate) values (?, ?, 3, 2025, 'Zim', '31/03/2025')"),
                {c, c + QStringLiteral(" Ltd")});
            sql(QStringLiteral("insert into qvparam (p7comp) values (?)"), {c});
            for (const char* ppt : {"  1", "  2"})
                sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, ?, ?)"), {c, QString::fromLatin1(ppt), QStringLiteral("Point")});
            const struct {
                const char *number, *ppt, *surname, *first, *id;
            } staff[] = {{"    1", "  1", "VAN DER MERWE JOHN", "", "A"},
                         {"    2", "  1", "moyo", "TENDAI", "B"},
                         {"    3", "  1", "", "", "C"},
                         {"    4", "  2", "NDLOVU SIPHO", "", "D"}};
            for (const auto& s : staff) {
                const QString surname = QString::fromLatin1(s.number) == "    3" ? kLong : QString::fromLatin1(s.surname);
                sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1idno, m1job, m1absent) "
                                   "values (?, ?, ?, ?, ?, ?, 'CLERK', 'N')"),
                    {c, QString::fromLatin1(s.number), QString::fromLatin1(s.ppt), surname, QString::fromLatin1(s.first), QString::fromLatin1(s.id)});
                sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name) values (?, ?, ?, 'old')"),
                    {c, QString::fromLatin1(s.ppt), QString::fromLatin1(s.number)});
                sql(QStringLiteral("insert into qvdates (d3comp, d3number, d3start) values (?, ?, '01/06/2010')"), {c, QString::fromLatin1(s.number)});
            }
        }
    }
    // Opens the item, sets the named boxes to Yes and presses F9.
    void run(const char* item, const QStringList& yesBoxes, const std::function<void(QDialog*)>& before = {})
    {
        drive = [&](QDialog* d) {
            if (before) before(d);
            for (const QString& b : yesBoxes) d->findChild<QComboBox*>(b)->setCurrentText(QStringLiteral("Yes"));
            QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
            QApplication::sendEvent(d, &f9);
        };
        menu->click(QString::fromLatin1(item));
        drive = nullptr;
    }
    // "surname|first|initial" of one company's employee.
    QString names(const char* comp, const char* number)
    {
        return text(QStringLiteral("select trim(m1name) || '|' || coalesce(trim(m1first), '') || '|' || coalesce(trim(m1inits), '') from qvmaster "
                                   "where m1comp = ? and m1number = ?"),
                    {QString::fromLatin1(comp), QString::fromLatin1(number)});
    }
    QString pmaster(const char* comp, const char* number)
    {
        return text(QStringLiteral("select trim(p5name) || '|' || coalesce(trim(p5firstname), '') || '|' || coalesce(trim(p5fullname), '') "
                                   "from qvpmaster where p5comp = ? and p5number = ?"),
                    {QString::fromLatin1(comp), QString::fromLatin1(number)});
    }
    QString dates(const char* comp, const char* number)
    {
        return text(QStringLiteral("select coalesce(trim(d3lastworked), '') || '|' || coalesce(trim(d3end), '') from qvdates "
                                   "where d3comp = ? and d3number = ?"),
                    {QString::fromLatin1(comp), QString::fromLatin1(number)});
    }
    QStringList allNames(const char* comp)
    {
        QStringList out;
        for (const char* n : {"    1", "    2", "    3", "    4"}) out << names(comp, n) + "/" + pmaster(comp, n);
        return out;
    }
    void pay(const char* comp, const char* number, int year, int period, const char* paydate)
    {
        // History of the years before this hand-made company's current year (2025), one row with no pay
        // date, and the other company's rows (two companies in one file): the repairs read only the keys
        // and pay dates, and no run of a company taken on in 2025 writes earlier years.
        sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1paydate) values (?, ?, ?, ?, ?)"),
            {QString::fromLatin1(comp), QString::fromLatin1(number), year, period, paydate ? QVariant(QString::fromLatin1(paydate)) : QVariant()});
    }

    qv::RangeDialogs savedRange;
};

TEST_F(NameFixes, SplittingCutsAtTheFirstBlankAndTheStoredWidths)
{
    const QStringList before = allNames("XYZ");
    dialogs->answer(Answer::Yes);
    run(kNamesItem, {"cmbsurname"});
    EXPECT_EQ(screenName, "qvsplitname");
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Split the Names")) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(openAfter);
    EXPECT_EQ(names("ABC", "    1"), "VAN|DER MERWE JOHN|D");
    EXPECT_EQ(pmaster("ABC", "    1"), "VAN|DER MERWE JOHN|DER MERWE JOHN VAN");
    EXPECT_EQ(names("ABC", "    2"), "moyo|TENDAI|T") << "no blank: the first name stays";
    // 40 characters: 35 in the master file, 25 on the pay-master row; no first name: the surname.
    EXPECT_EQ(names("ABC", "    3"), kLong.left(35) + "|" + kLong.left(20) + "|A");
    EXPECT_EQ(pmaster("ABC", "    3"), kLong.left(25) + "|" + kLong.left(20) + "|" + (kLong.left(20) + " " + kLong.left(25)).left(45));
    EXPECT_EQ(names("ABC", "    4"), "NDLOVU|SIPHO|S");
    EXPECT_EQ(allNames("XYZ"), before);
}

TEST_F(NameFixes, UpperWinsOverLowerAndOnePayPointOnly)
{
    qv::rangeDialogs().showpprange = [] {
        ctx().fromppt = QStringLiteral("  1");
        ctx().toppt = QStringLiteral("  1");
        return true;
    };
    dialogs->answer(Answer::Yes);
    run(kNamesItem, {"cmbcase", "cmbupper", "cmbspecific"}, [](QDialog* d) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d->findChild<QLineEdit*>("edtfromppt"), &press);
    });
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Change Names to Upper Case")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(names("ABC", "    2"), "MOYO|TENDAI|T");
    EXPECT_EQ(pmaster("ABC", "    2"), "old||") << "upper case alone leaves the pay-master row";
    EXPECT_EQ(names("ABC", "    4"), "NDLOVU SIPHO||") << "pay point 2 is outside the range";
    EXPECT_EQ(names("XYZ", "    2"), "moyo|TENDAI|");
}

TEST_F(NameFixes, LowerCaseThenSwapCarriesIntoThePayMasterAndPersonalRows)
{
    sql(QStringLiteral("insert into qvpersonal (p6comp, p6number, p6spouse, p6addr1) values ('ABC', '    2', 'MARY MOYO', '12 SAMORA MACHEL AVE')"));
    dialogs->answer(Answer::Yes);
    run(kNamesItem, {"cmbcase", "cmbswap"});
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Swap the First Name and Surname")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(names("ABC", "    2"), "Tendai|Moyo|M");
    EXPECT_EQ(pmaster("ABC", "    2"), "Tendai|Moyo|Moyo Tendai");
    EXPECT_EQ(text("select m1job from qvmaster where m1comp = 'ABC' and m1number = '    2'"), "Clerk");
    EXPECT_EQ(text("select trim(p6spouse) || '/' || trim(p6addr1) from qvpersonal where p6comp = 'ABC' and p6number = '    2'"),
              "mary moyo/12 samora machel ave");
    // Without a first name there is nothing to swap with.
    EXPECT_EQ(names("ABC", "    1"), "Van Der Merwe John|Van Der Merwe John|V");
    EXPECT_EQ(names("XYZ", "    2"), "moyo|TENDAI|");
}

TEST_F(NameFixes, NoOptionOrNoChangesNothing)
{
    const QStringList before = allNames("ABC");
    run(kNamesItem, {});
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm).isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(openAfter);
    dialogs->answer(Answer::No);
    run(kNamesItem, {"cmbswap"});
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Swap the First Name and Surname"));
    EXPECT_FALSE(openAfter);
    EXPECT_EQ(allNames("ABC"), before);
}

TEST_F(NameFixes, TheLastPayDateIsThatOfTheHighestPeriodOfTheLatestYear)
{
    // Period 11 stored before period 3; an older year; another company's later pay.
    pay("ABC", "    1", 2024, 11, "30/11/2024");
    pay("ABC", "    1", 2024, 3, "31/03/2024");
    pay("ABC", "    1", 2023, 12, "31/12/2023");
    pay("ABC", "    2", 2023, 5, "31/05/2023");
    pay("ABC", "    3", 2024, 2, nullptr);
    pay("XYZ", "    2", 2025, 1, "31/01/2025");
    dialogs->answer(Answer::Yes);
    run(kLastPayItem, {"cmbenddate"});
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Set Termination Date to Last Pay Date")) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty()) << dialogs->texts().join('|').toStdString();
    // Termination year 2024: a 2023 date ends the employee, a 2024 one does not.
    EXPECT_EQ(dates("ABC", "    1"), "30/11/2024|");
    EXPECT_EQ(dates("ABC", "    2"), "31/05/2023|31/05/2023");
    EXPECT_EQ(value("select m1endyr from qvmaster where m1comp = 'ABC' and m1number = '    2'").toInt(), 2023);
    EXPECT_EQ(dates("ABC", "    3"), "|") << "no pay date: unchanged";
    EXPECT_EQ(dates("XYZ", "    2"), "|") << "the other company is read apart and not written";
    EXPECT_EQ(dates("ABC", "    4"), "|");
}

// The company-totals row the take-on writes is no employee: no name fix or last-pay run renames,
// re-cases, splits or dates it, whatever the options.
TEST_F(NameFixes, TheCompanyTotalsRowIsLeftAsTheTakeOnWroteIt)
{
    ctx().c2comp = QStringLiteral("ABC");
    qv::writetotalsemployee();
    pay("ABC", "99999", 2023, 5, "31/05/2023");   // no run files history under 99999: it must stay unread if one did
    const auto totals = [this] {
        return names("ABC", "99999") + "/" + pmaster("ABC", "99999") + "/" + dates("ABC", "99999") + "/" +
               text("select coalesce(trim(m1job), '') from qvmaster where m1comp = 'ABC' and m1number = '99999'");
    };
    const QString before = totals();
    ASSERT_TRUE(before.startsWith("Company Totals||/Company Totals")) << before.toStdString();
    const struct {
        const char* item;
        QStringList boxes;
    } runs[] = {{kNamesItem, {"cmbsurname"}},       {kNamesItem, {"cmbcase"}},   {kNamesItem, {"cmbupper"}},
                {kNamesItem, {"cmbswap"}},          {kNamesItem, {"cmbinits"}},
                {kNamesItem, {"cmbcase", "cmbsurname"}}, {kLastPayItem, {"cmbenddate"}}};
    for (const auto& r : runs) {
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        run(r.item, r.boxes);
        const QString what = QString::fromLatin1(r.item) + " " + r.boxes.join(',');
        EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty()) << what.toStdString();
        EXPECT_EQ(totals(), before) << what.toStdString();
    }
    EXPECT_EQ(names("ABC", "    2"), "Tendai|Moyo|M") << "the employees were fixed all the same";
}

// A write refused part way fails the run whole: every name and date as before, one message.
TEST_F(NameFixes, ARefusedWriteKeepsEverything)
{
    pay("ABC", "    1", 2023, 11, "30/11/2023");
    pay("ABC", "    2", 2023, 5, "31/05/2023");
    sql(QStringLiteral("create exception fix_refused 'refused'"));
    sql(QStringLiteral("create trigger master_refuse for qvmaster before update as begin "
                       "if (old.m1comp = 'ABC' and old.m1number = '    4') then exception fix_refused; end"));
    sql(QStringLiteral("create trigger dates_refuse for qvdates before update as begin "
                       "if (old.d3comp = 'ABC' and old.d3number = '    2') then exception fix_refused; end"));
    const QStringList before = allNames("ABC");
    dialogs->answer(Answer::Yes);
    run(kNamesItem, {"cmbsurname"});
    EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Error).size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(allNames("ABC"), before);

    dialogs->clear();
    dialogs->answer(Answer::Yes);
    run(kLastPayItem, {});
    EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Error).size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dates("ABC", "    1"), "|") << "the first employee's date went with the failed run";
}

} // namespace

