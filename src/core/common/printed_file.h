#pragma once
// The new file a printer writes a PDF into, put in place of the file chosen
// only once it is whole, durable and has the earlier file's permissions.
// Where the folder's file system offers an unnamed file (O_TMPFILE), the
// printer writes into that through its /proc name, so a print ended partway
// (killed, crashed) leaves nothing behind; elsewhere into a named file
// beside the target (hidden on Windows until named), which any failure
// removes, and which the next print into that folder removes where a print
// killed meanwhile left it, as it does the earlier PDF's second name that a
// print killed while putting its PDF in place left.
#include <QByteArray>
#include <QString>

#include <memory>

namespace durable {
class NameClaim;
}

class PrintedFile {
public:
    PrintedFile();
    ~PrintedFile();
    PrintedFile(const PrintedFile&) = delete;
    PrintedFile& operator=(const PrintedFile&) = delete;

    // Makes the new file for the target (the file the chosen name stands
    // for, links followed), first removing from its folder what killed
    // prints left there, never what a print, by any path to the folder, has
    // in hand. Empty on success, else why, in the engineer's words, with the
    // errno in *error (0 when none was told).
    QString make(const QString& target, int* error);
    bool made() const { return fd_ >= 0; }
    // The name the printer opens the new file by.
    QString writerName() const { return writerName_; }

    // Puts the PDF the printer wrote in place of the target, when it is
    // whole. Empty when done; else why, the errno in *error, and the new
    // file gone with the target as it was.
    QString putInPlace(int* error);
    // Why the printer could not write the file to its end: what a further
    // write into it meets (a full disk), in the engineer's words.
    QString cutShortReason(int* error);
    // Removes a new file not put in place.
    void drop();

private:
    QString target_;
    QString named_;  // the named file beside the target; empty for an unnamed one
    std::unique_ptr<durable::NameClaim> claim_;  // on named_'s name while it stands
    QString writerName_;
    int fd_ = -1;
};

// Whether the bytes are a whole PDF as the printer writes it: from its
// header to the end-of-file mark after the last byte, the cross-reference
// table where the trailer says, and every object where that table says. A
// file cut short, or with a stretch of it missing (a write lost to a full
// disk), is not.
bool IsWholePdf(const QByteArray& bytes);
