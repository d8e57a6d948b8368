// The standard import of a file that looks valid but is refused: one allowance line repeated to
// fill the size limit ("Allowance", one code, clearing on), every repeat refused as the same
// employee's. Prints the file size, the lines, the refused count, the run's time and the peak
// memory of the process before and after the run; last "ratio <x>", the memory the run added over
// the file's size (target: well under 1, as the check holds a line at a time and the keys of the
// lines that write).
//   bench_importrefused [megabytes]   (64 by default: just under the limit)
#include "benchfixture.h"
#include "common/context.h"
#include "input/importfile.h"
#include "input/importrun.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace {

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 64;
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    benchfixture::addImportCompany(db);
    db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE) values ('ABC', 3, 'Allowance', '', 1)"));
    db.exec(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1PPT, M1ENDYR, M1ABSENT) values "
                           "('ABC', '00001', 'Employee', '  1', 0, 'N')"));
    db.commit();

    // The file written a block at a time, so that the benchmark itself holds little of it.
    const QString path = scratch.filePath(QStringLiteral("repeated.csv"));
    const qint64 size = std::min(megabytes * 1024 * 1024, qv::import::kCsvLimit) - 64;
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("No,Value,Name\n");
        const QByteArray line = "00001,125.50,Employee\n";
        QByteArray block;
        for (int i = 0; i < 4096; ++i) block += line;
        while (f.size() + block.size() <= size) f.write(block);
        while (f.size() + line.size() <= size) f.write(line);
    }
    const qint64 fileSize = QFileInfo(path).size();

    qv::setDialogs(std::make_unique<qv::ScriptedDialogs>());
    qv::import::ImportOptions o;
    o.entry = QStringLiteral("Allowance");
    o.code = 3;
    o.remove = true;
    o.pptIncluded = false;
    const long before = peakKb();
    qv::import::ImportResult r;
    const double run = benchfixture::timeIt([&] { r = qv::import::runImport(o, path); });
    const long after = peakKb();
    std::printf("file %lld KB, refused %d line(s), committed %s\n", (long long)(fileSize / 1024), r.refusedCount,
                r.committed ? "yes" : "no");
    std::printf("peak memory before %ld KB, after %ld KB\n", before, after);
    std::printf("import %.0f ms\n", run);
    std::printf("ratio %.2f\n", double(after - before) / std::max(1.0, double(fileSize) / 1024));
    return !r.committed && r.refusedCount > 0 ? 0 : 1;
}
