#pragma once
// What a run wrote and where. A report or payslip written to a file says so once, naming the
// file: "PDF file written: " or "Spreadsheet file written: " and its path. A run that writes files
// as one of its steps (the control totals of a pay generation, a payslip a file) holds the notices
// with an OutputNoticeHold: the files are then collected for the run to name in its own closing
// message, and nothing is said for them where they are written. A failed write says only its
// failure; nothing after it says the file was made.
#include <QString>
#include <QStringList>

namespace qv {

QString writtenNotice(const QString& path, bool sheet);
// Says the file was written, or hands it to the innermost hold.
void reportFileWritten(const QString& path, bool sheet);
// The same with the kind taken from the file's name: a .pdf is a PDF file, a .xls, .xlsx or .csv
// a spreadsheet file, any other (a text or upload file) "File written: ".
QString writtenNotice(const QString& path);
void reportFileWritten(const QString& path);
// A screen's own closing words and the file it wrote, said as one message: the words, then the
// notice on a line of its own. Under a hold the file is handed to it and the words said alone.
void reportDoneAndWritten(const QString& done, const QString& path);
// Several files of one run named in one message, a line each (nothing for none).
void reportFilesWritten(const QStringList& paths);

class OutputNoticeHold {
public:
    OutputNoticeHold();
    ~OutputNoticeHold();
    OutputNoticeHold(const OutputNoticeHold&) = delete;
    OutputNoticeHold& operator=(const OutputNoticeHold&) = delete;
    // The files written while this hold was the innermost one, in the order written.
    const QStringList& files() const { return files_; }
    void collect(const QString& path) { files_ << path; }

private:
    OutputNoticeHold* outer_ = nullptr;
    QStringList files_;
};

} // namespace qv
