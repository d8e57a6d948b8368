// Section files the program itself wrote (every section the writer knows, of a company made by the
// take-on run, three employees paid and closed for two months by the real runs), damaged as a
// file is damaged on its way, and read back into the company: each damage is refused before
// anything is written, the message naming the file and the line (or, for a file cut at a line
// break, the file and what the set's other files hold that it lacks), and every table of the
// company stays as it was. A history that does not add up to the control totals is a question
// instead: No reads nothing, Yes reads the set as it stands. The files as written read in whole
// asking nothing, and written again from what was read they give back every value.
#include "backup/sectionlayouts.h"
#include "backup/sectionreader.h"
#include "backup/sectionwriter.h"
#include "employees/employeefilters.h"
#include "support/payruncompany.h"
#include "support/tablerows.h"

#include <QFile>
#include <QRegularExpression>
#include <functional>

using namespace qv;
using namespace qv::sections;

namespace {

class SectionFileDamage : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        makeCompany();
        if (HasFatalFailure()) return;
        dm().ibquorin.commit();
        writeAll();
    }
    // Three employees paid in the local currency, two months paid and closed.
    virtual void makeCompany()
    {
        const struct {
            const char *number, *first;
            double salary;
        } staff[] = {{"    1", "Tendai", 18000}, {"    2", "Rudo", 7000}, {"    3", "Farai", 9500}};
        for (const auto& s : staff) {
            createEmployee(QString::fromLatin1(s.number), ppt, QString::fromLatin1(s.first));
            setSalary(QString::fromLatin1(s.number), s.salary, 0, QStringLiteral("m1pmethod = 'C'"));
        }
        addEarning(QStringLiteral("    1"), 1, 14, 1250, 0, QStringLiteral("N"));
        addDeduction(QStringLiteral("    2"), 1, 20, 300, QStringLiteral("N"));
        for (int month = 0; month < 2; ++month) {
            payAndClosePeriod();
            if (HasFatalFailure()) return;
            startNextPeriod();
            if (HasFatalFailure()) return;
        }
    }

    // Every section the writer knows, of the company's tax year, all pay points, each file renamed to the name
    // the reader looks for (the operator's step: the writer's date stamp taken off) in its folder.
    void writeAll()
    {
        options.inputCompany = QStringLiteral("ABC");
        options.allTables = true;
        options.importYtd = true;
        QDir().mkpath(readerFolder(options));
        e27filterallmaster();
        WriterChoice& w = choice;
        w.folder = readerFolder(options);
        w.viewyear = ctx().c2taxyear;
        w.actyear = ctx().c2taxyear;
        w.period = ctx().c2period - 1;
        w.firstppt = w.fromppt = ppt;
        w.lastppt = w.toppt = ppt;
        const QStringList written = writeSections(writerSections(), w);
        ASSERT_EQ(written.size(), writerSections().size()) << dialogs->texts().join('|').toStdString();
        for (const QString& path : written) {
            const QString section = QFileInfo(path).fileName().section(QLatin1Char(' '), 1, 1);
            const QString to = filePath(section);
            QFile::remove(to);
            ASSERT_TRUE(QFile::rename(path, to)) << path.toStdString();
            QFile f(to);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            files[section] = f.readAll();
        }
        // No writer section is the start dates; the all-tables run does not read them.
        ASSERT_TRUE(files.contains(QStringLiteral("tran")) && files.contains(QStringLiteral("master")));
    }
    QString filePath(const QString& section) const
    {
        return QDir(readerFolder(options)).filePath(readerFileName(section, options) + QStringLiteral(".csv"));
    }
    QString fileName(const QString& section) const { return readerFileName(section, options) + QStringLiteral(".csv"); }
    void put(const QString& section, const QByteArray& bytes) const
    {
        QFile f(filePath(section));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void putBack() const
    {
        for (auto it = files.begin(); it != files.end(); ++it) put(it.key(), it.value());
    }
    static QList<QByteArray> linesOf(const QByteArray& bytes)
    {
        QList<QByteArray> l = bytes.split('\n');
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }
    static QByteArray joined(const QList<QByteArray>& lines)
    {
        QByteArray out;
        for (const QByteArray& l : lines) out += l + '\n';
        return out;
    }

    // Every row of every table of the database, by table.
    static QStringList everyRow()
    {
        QStringList tables;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select trim(rdb$relation_name) from rdb$relations where coalesce(rdb$system_flag, 0) = 0 "
                                                        "and rdb$view_blr is null order by 1"));
        while (q.next()) tables << q.value(0).toString();
        QStringList rows;
        for (const QString& t : tables)
            for (const QString& r : qvtest::tableRows(t, false)) rows << t + QLatin1Char(':') + r;
        return rows;
    }

    ReaderOptions options;
    WriterChoice choice;
    QMap<QString, QByteArray> files;
};

TEST_F(SectionFileDamage, EachDamageIsRefusedByFileAndLineAndNothingIsWritten)
{
    if (HasFatalFailure()) return;
    const QList<QByteArray> master = linesOf(files.value(QStringLiteral("master")));
    const QList<QByteArray> tran = linesOf(files.value(QStringLiteral("tran")));
    ASSERT_EQ(master.size(), 1 + 3) << "the caption line and three employees";
    ASSERT_GE(tran.size(), 1 + 6) << "three employees paid twice";

    struct Damage {
        const char* what;
        QString section;
        std::function<QByteArray(QList<QByteArray>)> damaged;   // the file's lines (CR LF ends kept)
        QString says;                                          // what the refusal (or the question) says of it
        bool asks = false;                                     // a question answered No, not a refusal
    };
    const QString historyQuestion = QStringLiteral("The history file %1 does not add up to the control totals file %2 for pay point ")
                                        .arg(fileName(QStringLiteral("tran")), fileName(QStringLiteral("cotots")));
    const QString readAnyway = QStringLiteral(" A file of the set may have been cut short. Read the set anyway?");
    const auto withExtra = [](QList<QByteArray> l, int at, const QByteArray& more) {
        QByteArray& line = l[at];
        const bool cr = line.endsWith('\r');
        if (cr) line.chop(1);
        line += more;
        if (cr) line += '\r';
        return joined(l);
    };
    const std::vector<Damage> damages = {
        {"a master line with two more values", QStringLiteral("master"),
         [&](QList<QByteArray> l) { return withExtra(l, 2, ",\"Y\",\"Y\""); },
         fileName(QStringLiteral("master")) + QStringLiteral(", line 3: the line holds %1 values where the lines of this file hold %2")},
        {"a history line with one more value", QStringLiteral("tran"),
         [&](QList<QByteArray> l) { return withExtra(l, 3, ",\"1\""); },
         fileName(QStringLiteral("tran")) + QStringLiteral(", line 4: the line holds %1 values where the lines of this file hold %2")},
        {"a history file cut inside a line", QStringLiteral("tran"),
         [&](QList<QByteArray> l) {
             QByteArray b = joined(l.mid(0, 3));
             return b + l[3].left(l[3].indexOf("\",\"", 30) + 1);
         },
         fileName(QStringLiteral("tran")) + QStringLiteral(", line 4: the line holds")},
        {"a history file cut between two lines", QStringLiteral("tran"),
         [&](QList<QByteArray> l) {
             // the line break of the cut line is kept, the rest of the file lost
             QByteArray b = joined(l.mid(0, 3));
             return b + l[3].left(l[3].indexOf("\",\"", 30) + 1) + "\r\n";
         },
         fileName(QStringLiteral("tran")) + QStringLiteral(", line 4: the line holds")},
        {"a history file cut exactly at a line break", QStringLiteral("tran"),
         [](QList<QByteArray> l) { return joined(l.mid(0, l.size() - 1)); },
         historyQuestion + QStringLiteral("1 period 2 of %1 (history gross ").arg(ctx().c2taxyear), true},
        {"a history file of whole lines, two of them lost", QStringLiteral("tran"),
         [](QList<QByteArray> l) {
             l.removeAt(1);
             l.removeAt(1);
             return joined(l);
         },
         historyQuestion + QStringLiteral("1 period "), true},
        {"a personal file cut exactly at a line break", QStringLiteral("personal"),
         [](QList<QByteArray> l) { return joined(l.mid(0, l.size() - 1)); },
         fileName(QStringLiteral("personal")) + QStringLiteral(" has no line of employee 3 of ") + fileName(QStringLiteral("master"))},
        {"a money file cut exactly at a line break", QStringLiteral("money"),
         [](QList<QByteArray> l) { return joined(l.mid(0, l.size() - 1)); },
         fileName(QStringLiteral("money")) + QStringLiteral(" has no line of employee 3 of ") + fileName(QStringLiteral("master"))},
        {"a year-to-date money file of whole lines, one lost", QStringLiteral("ytdmoney"),
         [](QList<QByteArray> l) {
             l.removeAt(1);
             return joined(l);
         },
         fileName(QStringLiteral("ytdmoney")) + QStringLiteral(" has no line of employee 1 of ") + fileName(QStringLiteral("master"))},
        {"a history line with its figures emptied", QStringLiteral("tran"),
         [&](QList<QByteArray> l) {
             QByteArray& line = l[2];
             line = QString::fromLatin1(line).replace(QRegularExpression(QStringLiteral("\"-?[0-9]*\\.[0-9]+\"")), QStringLiteral("\"\"")).toLatin1();
             return joined(l);
         },
         fileName(QStringLiteral("tran")) + QStringLiteral(", line 3: ")},
        {"a leave-allowance line of keys alone", QStringLiteral("tranlve"),
         [](QList<QByteArray> l) {
             l.append("\"    2\",\"2025\",\"1\",\"31/01/2025\",\"\",\"\"\r");
             return joined(l);
         },
         fileName(QStringLiteral("tranlve")) + QStringLiteral(", line %1: the line holds none of its 2 figures (every amount is empty)")
             .arg(linesOf(files.value(QStringLiteral("tranlve"))).size() + 1)},
        {"an empty master file", QStringLiteral("master"), [](QList<QByteArray>) { return QByteArray(); },
         fileName(QStringLiteral("personal")) + QStringLiteral(", line 2: employee")},
        {"a master file of its caption line alone", QStringLiteral("master"), [](QList<QByteArray> l) { return joined(l.mid(0, 1)); },
         fileName(QStringLiteral("personal")) + QStringLiteral(", line 2: employee")},
        {"a master file without an employee the history names", QStringLiteral("master"),
         [](QList<QByteArray> l) {
             l.removeAt(3);
             return joined(l);
         },
         QStringLiteral(" is not in ") + fileName(QStringLiteral("master"))},
    };
    options.clear = true;
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        putBack();
        const QList<QByteArray> lines = linesOf(files.value(d.section));
        put(d.section, d.damaged(lines));
        const QStringList before = everyRow();
        dialogs->clear();
        dialogs->setDefaultAnswer(Answer::Yes);
        if (d.asks) {
            // Yes to "Do you want to Input this information? ", No to the question
            dialogs->answer(Answer::Yes);
            dialogs->answer(Answer::No);
        }
        const ReadResult r = readSections(options);
        EXPECT_FALSE(r.committed);
        EXPECT_EQ(everyRow(), before);
        if (d.asks) {
            const QStringList asked = dialogs->texts(ScriptedDialogs::Kind::Confirm);
            ASSERT_EQ(asked.size(), 2) << dialogs->texts().join('|').toStdString();
            EXPECT_TRUE(asked[1].startsWith(d.says)) << asked[1].toStdString() << "\nwanted: " << d.says.toStdString();
            EXPECT_TRUE(asked[1].contains(QStringLiteral("; control gross "))) << asked[1].toStdString();
            EXPECT_TRUE(asked[1].endsWith(readAnyway)) << asked[1].toStdString();
            EXPECT_TRUE(dialogs->texts(ScriptedDialogs::Kind::Error).isEmpty()) << dialogs->texts().join('|').toStdString();
            EXPECT_EQ(dialogs->pendingAnswers(), 0u);
            continue;
        }
        QString says = d.says;
        if (says.contains(QLatin1String("%1"))) {
            const int written = int(writerCaptions(d.section).size());
            says = says.arg(d.section == QLatin1String("master") ? written + 2 : written + 1).arg(written);
        }
        EXPECT_TRUE(r.failure.startsWith(QStringLiteral("The files were not read: "))) << r.failure.toStdString();
        EXPECT_TRUE(r.failure.contains(says)) << r.failure.toStdString() << "\nwanted: " << says.toStdString();
        EXPECT_TRUE(r.failure.contains(QStringLiteral("Nothing has been changed."))) << r.failure.toStdString();
        EXPECT_TRUE(dialogs->saw(r.failure)) << dialogs->texts().join('|').toStdString();
    }

    // The history cut at a line break, the question answered Yes: the set is read as it stands,
    // the lost line with it.
    putBack();
    put(QStringLiteral("tran"), joined(tran.mid(0, tran.size() - 1)));
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    const ReadResult anyway = readSections(options);
    ASSERT_TRUE(anyway.committed) << anyway.failure.toStdString();
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm).size(), 2) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1gross <> 0")).toInt(), 5);

    // The files as the program wrote them read in whole, clearing the company first, asking
    // nothing past the run's own question.
    putBack();
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::Yes);
    const QString stored = qvtest::tableRows(QStringLiteral("qvtran"), true).join('\n');
    const ReadResult r = readSections(options);
    ASSERT_TRUE(r.committed) << r.failure.toStdString();
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList{QStringLiteral("Do you want to Input this information? ")});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC'")).toInt(), 4);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1gross <> 0")).toInt(), 6) << stored.toStdString();

    // Written again from what was read, every value of every section comes back: a figure the
    // file left empty comes back as nought, a cost centre in its stored, justified form. The
    // all-tables run leaves the year-to-date allowances and deductions by period to their own
    // run, which reads them here over the company just read. Left out on purpose: the master
    // file's pay status, the run's own mark of the period that each pay update resets, and the
    // money file's automatic-pension flag, which the pay run copies from the master file's.
    options.allTables = false;
    options.clear = false;
    options.ytdallow = options.ytddedn = true;
    const ReadResult byPeriod = readSections(options);
    ASSERT_TRUE(byPeriod.committed) << byPeriod.failure.toStdString();
    const QSet<QString> leftOut = {QStringLiteral("master Status"), QStringLiteral("money AutoPen")};
    e27filterallmaster();
    for (const QString& section : writerSections()) {
        SCOPED_TRACE(section.toStdString());
        const QList<QByteArray> was = linesOf(files.value(section)), now = linesOf(sectionBytes(section, choice));
        ASSERT_EQ(now.size(), was.size());
        const QStringList captions = writerCaptions(section);
        for (int i = 1; i < was.size(); ++i) {
            const QStringList a = QString::fromLatin1(was[i]).trimmed().split(QLatin1Char(',')), b = QString::fromLatin1(now[i]).trimmed().split(QLatin1Char(','));
            ASSERT_EQ(a.size(), captions.size());
            ASSERT_EQ(b.size(), a.size());
            for (int k = 0; k < a.size(); ++k) {
                if (leftOut.contains(section + QLatin1Char(' ') + captions[k])) continue;
                auto plain = [](QString v) {
                    v.remove(QLatin1Char('"'));
                    v = v.trimmed();
                    return (v == QLatin1String("0") || v == QLatin1String(".00")) ? QString() : v;
                };
                EXPECT_EQ(plain(b[k]), plain(a[k])) << "line " << i + 1 << ", " << captions[k].toStdString();
            }
        }
    }
}


// A company paying in both currencies (Currency Flags at Both Currencies with the additional US$
// salary), employees paid in US$ only, the local currency only and both, two months paid and
// closed: its set as the program writes it reads back without a question, the history's local
// gross whole. (The files carry no US$ column of the history.)
class TwoCurrencySectionFiles : public SectionFileDamage {
protected:
    void makeCompany() override
    {
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure()) return;
        const struct {
            const char *number, *first;
            double zwg, usd;
        } staff[] = {{"    1", "Usdonly", 0, 1600}, {"    2", "Zwgonly", 22000, 0}, {"    3", "Bothpay", 11000, 500}};
        for (const auto& s : staff) {
            createEmployee(QString::fromLatin1(s.number), ppt, QString::fromLatin1(s.first));
            setSalary(QString::fromLatin1(s.number), s.zwg, s.usd, QStringLiteral("m1pmethod = 'C'"));
        }
        for (int month = 0; month < 2; ++month) {
            payAndClosePeriod();
            if (HasFatalFailure()) return;
            startNextPeriod();
            if (HasFatalFailure()) return;
        }
    }
};

TEST_F(TwoCurrencySectionFiles, TheProgramsOwnSetReadsBackAskingNothing)
{
    if (HasFatalFailure()) return;
    ASSERT_GT(num(QStringLiteral("select sum(t1nstgross) from qvtran where t1comp = 'ABC'")), 0) << "the history holds US$ pay";
    ASSERT_GT(linesOf(files.value(QStringLiteral("cotots"))).size(), 1) << "control lines to hold the history against";
    const long long grossBefore = cents(num(QStringLiteral("select sum(t1gross) from qvtran where t1comp = 'ABC'")));
    options.clear = true;
    dialogs->clear();
    dialogs->setDefaultAnswer(Answer::No);
    dialogs->answer(Answer::Yes);   // "Do you want to Input this information? "
    const ReadResult r = readSections(options);
    ASSERT_TRUE(r.committed) << r.failure.toStdString() << '\n' << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts(ScriptedDialogs::Kind::Confirm), QStringList{QStringLiteral("Do you want to Input this information? ")});
    EXPECT_EQ(cents(num(QStringLiteral("select sum(t1gross) from qvtran where t1comp = 'ABC'"))), grossBefore);

    // The same history cut at a line break is asked about, and No reads nothing.
    const QList<QByteArray> tran = linesOf(files.value(QStringLiteral("tran")));
    put(QStringLiteral("tran"), joined(tran.mid(0, tran.size() - 1)));
    const QStringList before = everyRow();
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    const ReadResult cut = readSections(options);
    EXPECT_FALSE(cut.committed);
    const QStringList asked = dialogs->texts(ScriptedDialogs::Kind::Confirm);
    ASSERT_EQ(asked.size(), 2) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(asked[1].startsWith(QStringLiteral("The history file ") + fileName(QStringLiteral("tran")))) << asked[1].toStdString();
    EXPECT_EQ(everyRow(), before);
}

} // namespace
