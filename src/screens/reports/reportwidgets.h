#pragma once
// The comparisons that several report screens' handlers share and texts that several of them show
// (their named controls come from screens/common/namedwidgets.h). A screen names the ones it uses
// in its file-local namespace (`using reportwidgets::is;`).
#include "common/flagtexts.h"
#include "screens/common/namedwidgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLatin1String>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QTableWidgetItem>

namespace qv::reportwidgets {

// A stored flag or option letter compared as it is (no trimming).
inline bool is(const QString& s, const char* v) { return s == QLatin1String(v); }

// The option boxes read "Yes" for any text but "No" once they are left.
inline void settleYes(QComboBox* box)
{
    if (box->currentText() != flagtext::kNo && box->currentText() != flagtext::kYes)
        box->setCurrentText(flagtext::kYes);
}

// The choice of the current period's figures, against those of the year to date.
inline const QString kCurrent = QStringLiteral("Current");

// The messages of the user-report screens (set up and run) about the report number asked for.
inline const QString kNoReports = QStringLiteral("No Reports Have been set up yet");
inline const QString kNumberRange = QStringLiteral("Invalid - Report Number must be in the range 21-100");
inline const QString kNoSuchNumber = QStringLiteral("Please enter an existing report number");

} // namespace qv::reportwidgets
