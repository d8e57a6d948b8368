#pragma once
// Period tables moved between company databases as text files: the "Export" screen writes the rows
// of QVCONTROL, QVCOTOTS, QVYTDALLOW, QVYTDDEDN and QVTRAN of one period (or a range) of a tax year,
// one file per table and period ("QVTRAN Period 5 Year 2024.csv"); the "Import Tables" screen puts
// one period's files back into the company it runs in, or loads master-table files into the rows
// of pay point 50, and justifies the key columns of a period's imported rows.
//
// Every statement is limited to the current company (`c2comp`) and takes the period and year as
// bound whole numbers; table and column names come only from the lists below. A period file is a
// line per row, every column of the table in its stored order, each value in double quotes with
// inner quotes doubled, separated by commas, CR LF, code page 1252, amounts with a point. The
// reader keeps a quoted value whole (a comma inside it stays in it); an unquoted file is cut at
// every comma. An import reads and checks every file before it asks nothing more and writes in one
// run transaction: a file with another company's rows, another period's rows, a value that does not
// fit its column or a failed insert leaves every table as it was. Files go into place only whole.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace qv::periodtables {

struct PeriodTable {
    const char* table;
    const char* company;
    const char* period;
    const char* year;
};
// In the order they are written for each period.
extern const PeriodTable kPeriodTables[5];

struct MasterTable {
    const char* table;
    const char* company;
    const char* ppt;
};
extern const MasterTable kMasterTables[12];

// The table a file name names (the last of the list's texts found in it), nullptr for none.
const PeriodTable* periodTableOfName(const QString& fileName);
const MasterTable* masterTableOfName(const QString& fileName);

// "<table> Period <period> Year <year>.csv"
QString exportFileName(const QString& table, int period, int year);
// A file of the list belongs to the period: its name holds " <period> " and " <year>".
bool belongsToPeriod(const QString& fileName, int period, int year);

// One value written: in double quotes, inner double quotes doubled.
QString quoteValue(const QString& value);
// A line taken apart: a value that starts with a double quote runs to its closing quote (a doubled
// quote inside is one quote, commas inside stay); other values run to the next comma and lose
// their quotes. `broken` is set when a quoted value is not closed.
QStringList splitLine(const QString& line, bool* broken = nullptr);
// Text in code page 1252; none when a character has no place in it.
std::optional<QByteArray> toCp1252(const QString& text);

// A text file's lines (UTF-8 when valid, else code page 1252; CR LF or LF; an empty last line
// dropped). False with the reason ("File <path> does not exist.", too large, not text).
bool readTextFile(const QString& path, QStringList& lines, QString& refusal);

// A whole number as typed in a box (blanks around it allowed), none otherwise.
std::optional<int> wholeNumber(const QString& text);

// ---- export ----
struct ExportChoice {
    QString folder;
    QString fromPeriod, toPeriod;   // box texts
    bool range = false;             // "Pay Period Range" "Yes"
    QString year;                   // box text
};
// Asks "Are you sure you want to export period <from> of year <year>?", writes the files and shows
// "EXPORT COMPLETE!". Returns the files written (empty when nothing was written).
QStringList runExport(const ExportChoice& choice);

// ---- import ----
struct ImportChoice {
    QString folder;
    QString period;       // box text
    QString year;         // box text
    QString ytdOnly;      // "YTD Totals Only": "Yes" period files, "No" master files
    // Called after each table written (its name); the tests stop a run there.
    std::function<void(const QString&)> afterTable;
};
// The whole import with its question and messages. True when something was imported.
bool runImport(const ImportChoice& choice);

// "Justify Columns": the key columns of the period's rows of QVTRAN, QVYTDALLOW and QVYTDDEDN
// right-justified to their widths, in one run transaction. `gauge` gets the position after each
// step. False when nothing was changed (bad period or year, a failure).
bool justifyColumns(const QString& period, const QString& year, const std::function<void(int)>& gauge = {});

} // namespace qv::periodtables
