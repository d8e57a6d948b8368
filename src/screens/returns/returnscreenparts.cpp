#include "screens/returns/returnscreenparts.h"

#include "common/context.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/reportoutput.h"
#include "reports/reportrender.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace qv::retscr {

QLineEdit* box(QWidget* parent, const char* name, bool readOnly)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, const QString& current)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setCurrentText(current);
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

int updatesOfYear(const QString& comp, int year)
{
    return dm().ibquorin
        .scalar(QStringLiteral("select max(c8period) from qvcntr where c8comp = ? and c8taxyear = ? "
                               "and trim(coalesce(c8paydate, '')) <> ''"),
                {comp, year})
        .toInt();
}

bool sendLayout(const QString& printmode, rep::Layout& printed, rep::Layout* sheet, const QString& baseName, QString* file)
{
    const Context& c = ctx();
    QString error;
    if (printmode == QLatin1String("P")) {
        if (!rep::previewDocument(rep::render(printed), 100)) {
            dialogs().error(QStringLiteral("There is no preview to show the report in"));
            return false;
        }
        return true;
    }
    const bool pdf = printmode == QLatin1String("F");
    if (!pdf && !sheet)
        return false;
    const QString folder = pdf ? c.pdffolder : c.csvfolder;
    if (folder.trimmed().isEmpty()) {
        dialogs().error(QStringLiteral("The company's output folder is not set"));
        return false;
    }
    QDir().mkpath(folder);
    const QString ext = pdf ? QStringLiteral("pdf") : c.p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
    const QString path = QDir(folder).filePath(baseName + QLatin1Char('.') + ext);
    const bool ok = pdf ? rep::writePdf(rep::render(printed), path, &error) : rep::writeCsv(rep::render(*sheet, false), path, &error);
    if (!ok) {
        dialogs().error(error.isEmpty() ? QStringLiteral("The file ") + path + QStringLiteral(" could not be written") : error);
        return false;
    }
    if (file)
        *file = path;
    return true;
}

} // namespace qv::retscr
