#pragma once
// The text of a PDF page as pdftotext reads it (layout mode), each line's runs of blanks made one
// blank, blank lines left out: what the page shows, line by line.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

namespace qvtest {

inline QStringList pdfPageLines(const QString& pdf, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                          QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {QStringLiteral("<pdftotext failed>")};
    QStringList out;
    for (QString line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        line = line.replace(QLatin1Char('\f'), QLatin1Char(' ')).simplified();
        if (!line.isEmpty()) out << line;
    }
    return out;
}

inline int pdfPageCount(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return -1;
    const QRegularExpression re(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Every page's lines, first page first; none when the file cannot be read.
inline QStringList pdfLines(const QString& pdf)
{
    QStringList lines;
    for (int p = 1; p <= pdfPageCount(pdf); ++p)
        lines += pdfPageLines(pdf, p);
    return lines;
}

// A word of a PDF page with its box in points from the page's top left corner.
struct PdfWord {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    QString text;
};

// The words of every page, in the order pdftotext reads them (-bbox).
inline std::vector<std::vector<PdfWord>> pdfPageWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<std::vector<PdfWord>> pages;
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return pages;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression page(QStringLiteral("<page[^>]*>(.*?)</page>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto pm = page.globalMatch(html); pm.hasNext();) {
        const QString body = pm.next().captured(1);
        std::vector<PdfWord> words;
        for (auto wm = word.globalMatch(body); wm.hasNext();) {
            const auto m = wm.next();
            QString t = m.captured(5);
            t.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble(), t});
        }
        pages.push_back(std::move(words));
    }
    return pages;
}

} // namespace qvtest
