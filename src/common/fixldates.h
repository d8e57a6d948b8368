#pragma once
// The rewrite of the key dates of the medical-expense, leave and loan transaction tables: the date
// that belongs to each table's key becomes year first ("yyyy/mm/dd", so the key sorts by date) and a
// second column holds the same date day first ("dd/mm/yyyy").
//
// The whole rewrite is one transaction on the company's rows: it either completes or leaves the
// three tables as they were. Leave rows whose dates differ only in how they were written come
// together as one row with the summed quantity, and every such merge is listed. Medical-expense or
// loan rows that would end on one key are not merged (one would replace the other): they are
// listed and nothing is changed.
#include <QString>
#include <QStringList>

namespace qv {

class Tqvdtm;
class Progress;

enum class DateTable { MedicalExpenses, Leave, Loans };

struct ConvertedDate {
    bool ok = false;       // false: the text is not a date this tool can read
    QString keyDate;       // year first
    QString dayFirst;      // day first
};

// The two forms of one stored date text, as the tool of that table writes them.
ConvertedDate convertTransactionDate(const QString& text, DateTable table);

struct FixDatesResult {
    bool ok = false;            // true: the tables were rewritten and committed
    int medicalRows = 0, leaveRows = 0, loanRows = 0;   // rows written
    QStringList merged;         // leave rows added together
    QStringList collisions;     // rows that would replace one another (nothing was changed)
    QStringList unreadable;     // rows whose date could not be read (left as they were)
    QString message;            // what the operator is told
};

// Rewrites the company's rows of QVMEDEXP, QVLTRAN and QVLNTRAN.
FixDatesResult fixTransactionDates(Tqvdtm& dm, const QString& company, Progress* progress = nullptr);

} // namespace qv
