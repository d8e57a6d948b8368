// The engine's own words never reach the clerk: a text that holds them is shown in the program's
// words, naming what failed and why, with the engine's text in the error log; a text of the
// program's own is shown as it is.
#include "platform/enginetext.h"
#include "platform/folders.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(EngineText, ShownInTheProgramsWordsAndLogged)
{
    // This has to stand before the first call of errorLogFile(): the root folder follows the
    // temporary root from here on, and the exact count of log entries at the end needs a log that
    // starts without any.
    qvtest::TempRoot root;
    // The ending that clerkText adds to every translated text, kept out of the table so that its
    // rows hold only the words that differ. The path goes through toNativeSeparators because the
    // clerk sees it in the platform's own form.
    const QString logTail = QStringLiteral(". The database's own message is in the log ") + QDir::toNativeSeparators(qv::errorLogFile()) + '.';
    const struct {
        const char* text;
        const char* shown;   // empty: shown as it is
    } cases[] = {
        {"Dynamic SQL Error SQL error code = -206 Column unknown T1NSTAMT At line 1, column 8\nselect t1nstamt from qvtran where t1comp = ?",
         "The database could not work on the QVTRAN records: the database lacks a field or table this version of Quorin uses "
         "(Sundry Options > Useful options > Check Database Version adds what is missing)"},
        {"QVMASTER post: violation of PRIMARY or UNIQUE KEY constraint \"PK_QVMASTER\" on table \"QVMASTER\"",
         "The database could not work on the QVMASTER records: a record with the same key is already there"},
        {"The backup was made but its date could not be recorded: Dynamic SQL Error\nSQL error code = -204\nTable unknown\nQVQUEST",
         "The backup was made but its date could not be recorded: the database lacks a field or table this version of Quorin uses "
         "(Sundry Options > Useful options > Check Database Version adds what is missing)"},
        {"conversion error from string \"abc\"\nupdate qvmaster set m1salary = ? where m1comp = ?",
         "The database could not work on the QVMASTER records: a value does not fit its field"},
        {"Unable to complete network request to host \"server\"", "The database could not do what was asked: the database could not be reached"},
        // The program's own texts, some with words a statement also begins with.
        {"Select the employee first", ""},
        {"Please Select a Backup File to Restore from", ""},
        {"Update the rates from the grid before you go on", ""},
        {"Zip Backup Created in /backups", ""},
        {"The record is being changed at another station (or in another window). Try again once that work has been saved.", ""},
    };
    // Counts the rows that hold engine text, to be compared with the number of dated entries in
    // the log after the loop.
    int logged = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        const QString text = QString::fromUtf8(k.text);
        const QString shown = qv::clerkText(text);
        // A row of the program's own words leaves the loop here without raising the count, so an
        // entry wrongly logged for it makes the last check fail.
        if (!*k.shown) {
            EXPECT_FALSE(qv::holdsEngineText(text));
            EXPECT_EQ(shown, text);
            continue;
        }
        ++logged;
        EXPECT_TRUE(qv::holdsEngineText(text));
        EXPECT_EQ(shown, QString::fromUtf8(k.shown) + logTail);
        // The translated text must not be taken for engine text itself, although it speaks of the
        // database and names tables such as QVTRAN. Otherwise a second pass through clerkText
        // would translate and log it again.
        EXPECT_FALSE(qv::holdsEngineText(shown)) << shown.toStdString();
        // Opened anew in each round because the log grows with each translated row. The whole text
        // is looked for, with its line breaks.
        QFile log(qv::errorLogFile());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(text)) << "the engine's text is kept in the log";
    }
    QFile log(qv::errorLogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // An entry is known by the date its line begins with, as in "2025-01-15 ". MultilineOption
    // lets ^ match at the start of each line, and the further lines of an engine text, such as
    // "Table unknown", have no date, so an entry of several lines counts once. The five engine
    // rows must give five.
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d "), QRegularExpression::MultilineOption)),
              logged);
}

} // namespace
