/*
 * Remembers, for the current session, which rows a full run has not yet written.
 * beginEmptiedTables starts a blank state with a new serial, noteWritten then removes employees
 * from the absent ones, and endEmptiedTables wipes it all. QVPAYE is followed apart, as a single
 * key that the next removal replaces and a write clears. While no run is active the notes change
 * nothing that matters and the questions answer false or 0.
 */
#include "payroll/runrows.h"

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
    // The counter lives outside EmptiedTables because that is wiped at both ends of a run; kept
    // inside, each run would get serial 1.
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
    // A table outside the list was not emptied, so its rows may predate the run.
    if (!emptiedAtStart(t))
        return false;
    const auto it = s.written.constFind(t);
    // Numbers are compared exactly, padding included: " 7" noted as written leaves "7" known
    // absent. Callers must pass one form throughout.
    return it == s.written.constEnd() || !it->contains(number);
}

void noteWritten(const QString& table, const QString& number)
{
    EmptiedTables& s = state();
    if (s.active)
        s.written[table.toUpper()].insert(number);
}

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

void notePayeRowWritten() { state().payeAbsent = false; }

bool payeRowKnownAbsent(const QString& comp, const QString& number, int taxyear, int period)
{
    const EmptiedTables& s = state();
    return s.active && s.payeAbsent && s.payeComp == comp && s.payeNumber == number && s.payeYear == taxyear
           && s.payePeriod == period;
}

} // namespace qv
