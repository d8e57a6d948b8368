/*
 * Keeps, per session, what a full run knows about rows that cannot be in the database, so that
 * absence can be told without a query. beginEmptiedTables opens the record and endEmptiedTables
 * wipes it; between them the note functions report rows written or removed, and the absence
 * queries answer from those reports. A true answer means surely absent, while false only means not
 * known, so every write to a covered table has to be noted or a later answer would be wrong.
 */
#include "payroll/rules/runrows.h"

#include "common/session.h"

#include <QHash>
#include <QSet>

namespace qv {

namespace {

struct EmptiedTables {
    bool active = false;
    QHash<QString, QSet<QString>> written;   // table (upper case) -> employees written since
    bool payeAbsent = false;
    QString payeComp, payeNumber;
    int payeYear = 0, payePeriod = 0;
    // The employees (trimmed) holding a QVPAYE row of the period read at the run's start, with
    // those the run wrote since.
    bool holdersKnown = false;
    QString holdersComp;
    int holdersYear = 0, holdersPeriod = 0;
    QSet<QString> holders;
    QSet<QString> moneymarks;   // employees (trimmed) whose money record the walk wrote
    quint64 serial = 0;   // of the run in progress, 0 when none
};

// The numbers given to full runs, never the same twice in a session.
struct RunSerials {
    quint64 last = 0;
};

EmptiedTables& state() { return currentSession().kept<EmptiedTables>(); }

// The tables a full run empties for the company as it starts.
bool emptiedAtStart(const QString& table)
{
    // Names stand in upper case because the lookup is case-sensitive; knownAbsent folds its
    // argument first.
    static const QSet<QString> kTables{QStringLiteral("QVCOIN"),     QStringLiteral("QVDEDP"),  QStringLiteral("QVPAYLINE"),
                                       QStringLiteral("QVPAYALLOW"), QStringLiteral("QVPAYDEDN"), QStringLiteral("QVQPMASTER"),
                                       QStringLiteral("QVMTD"),      QStringLiteral("QVBTRANSFER")};
    return kTables.contains(table);
}

} // namespace

void beginEmptiedTables()
{
    EmptiedTables& s = state();
    s = EmptiedTables{};
    s.active = true;
    // The counter lives outside EmptiedTables, so the reset above does not restart it.
    // Incrementing before use makes the first serial 1 and leaves 0 for no run.
    s.serial = ++currentSession().kept<RunSerials>().last;
}

quint64 fullRunSerial() { return state().active ? state().serial : 0; }

void endEmptiedTables() { state() = EmptiedTables{}; }

bool knownAbsent(const QString& table, const QString& number)
{
    const EmptiedTables& s = state();
    if (!s.active)
        return false;
    const QString t = table.toUpper();
    if (!emptiedAtStart(t))
        return false;
    const auto it = s.written.constFind(t);
    // The number is compared exactly as noted, without trimming, unlike the holders and money
    // marks.
    return it == s.written.constEnd() || !it->contains(number);
}

void noteWritten(const QString& table, const QString& number)
{
    EmptiedTables& s = state();
    if (s.active)
        s.written[table.toUpper()].insert(number);
}

void noteMoneyMarkWritten(const QString& number)
{
    EmptiedTables& s = state();
    if (s.active)
        s.moneymarks.insert(number.trimmed());
}

// Returns a copy, empty once endEmptiedTables has run, so it must be taken before that.
QSet<QString> moneyMarksWritten() { return state().moneymarks; }

void notePayeRowRemoved(const QString& comp, const QString& number, int taxyear, int period)
{
    EmptiedTables& s = state();
    if (!s.active)
        return;
    s.payeAbsent = true;
    s.payeComp = comp;
    s.payeNumber = number;
    s.payeYear = taxyear;
    s.payePeriod = period;
}

// Without knowing whose row was written, neither the removal nor the holders can be relied on, so
// both are forgotten.
void notePayeRowWritten()
{
    EmptiedTables& s = state();
    s.payeAbsent = false;
    s.holdersKnown = false;
    s.holders.clear();
}

void notePayeRowWritten(const QString& comp, const QString& number, int taxyear, int period)
{
    EmptiedTables& s = state();
    // Dropped even when the removal noted was another employee's: that loses a shortcut but never
    // gives a false absence.
    s.payeAbsent = false;
    if (s.holdersKnown && s.holdersComp == comp && s.holdersYear == taxyear && s.holdersPeriod == period)
        s.holders.insert(number.trimmed());
}

void notePayeRowHolders(const QString& comp, int taxyear, int period, const QStringList& numbers)
{
    EmptiedTables& s = state();
    if (!s.active)
        return;
    s.holdersKnown = true;
    s.holdersComp = comp;
    s.holdersYear = taxyear;
    s.holdersPeriod = period;
    s.holders.clear();
    for (const QString& n : numbers)
        s.holders.insert(n.trimmed());
}

bool payeRowKnownAbsent(const QString& comp, const QString& number, int taxyear, int period)
{
    const EmptiedTables& s = state();
    if (!s.active)
        return false;
    // Only the latest removal is remembered, and it is checked first because the holders may still
    // list that employee.
    if (s.payeAbsent && s.payeComp == comp && s.payeNumber == number && s.payeYear == taxyear && s.payePeriod == period)
        return true;
    // With holders {"A1"} for the same company, year and period, "A2" gives true and "A1 " gives
    // false; any other period gives false.
    return s.holdersKnown && s.holdersComp == comp && s.holdersYear == taxyear && s.holdersPeriod == period
           && !s.holders.contains(number.trimmed());
}

} // namespace qv
