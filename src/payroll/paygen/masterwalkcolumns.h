#pragma once
// The columns of QVMASTER that the pay runs' walks of the master cursor read with each employee's
// row. The rules read the master fields by name in many places, so the list is what the runs were
// seen to ask for (see masterwalkcolumns.cpp); a column outside it is still read right: the
// cursor reads the row's other columns by its key the first time one is asked for or set
// (db/rowcolumns.h), at the cost of one more read of that row.
#include <QSet>
#include <QString>
#include <QStringList>

namespace qv {

class Table;

// For pay generation and the old pay generation alike.
const QStringList& payrunmastercolumns();

// The columns of the employee's rows of QVMONEY, QVPERSONAL and QVDATES that the pay runs read
// (the details of the master that each employee's step reads ahead, db/table.h): the rest are read
// for a row only when it asks for one, as for the master's.
const QStringList& payrunmoneycolumns();
const QStringList& payrunpersonalcolumns();
const QStringList& payrundatescolumns();

// For the walk of a run: the cursor reads its rows with `columns` while this lasts, and with the
// columns it had before afterwards. An open cursor that holds no work is closed, so that the walk
// reads its rows so from its start.
//
// With QUORIN_RECORD_WALK_COLUMNS set to a file, the cursor reads every column instead and the
// columns the walk asked for are added to that file at the end (one line per column, after a line
// naming `run`): how the lists were found.
//
// A detail cursor (`closeIdle` false) is left open: a detail reads its rows afresh at each move of
// its master, and from then on with `columns`.
class MasterWalkColumns {
public:
    MasterWalkColumns(Table& t, const QStringList& columns, const char* run, bool closeIdle = true);
    ~MasterWalkColumns();
    MasterWalkColumns(const MasterWalkColumns&) = delete;
    MasterWalkColumns& operator=(const MasterWalkColumns&) = delete;

private:
    Table& t_;
    QStringList before_;
    QString run_;
    QString recordTo_;
    QSet<QString> asked_;
};

// The details' columns above for the walk of a run (pay generation, the old one).
class PayRunDetailColumns {
public:
    explicit PayRunDetailColumns(const char* run);

private:
    MasterWalkColumns money_;
    MasterWalkColumns personal_;
    MasterWalkColumns dates_;
};

} // namespace qv
