#pragma once
// Message boxes, the beep and the printer dialog, reached through one seam so
// tests can script the answers.
#include <QString>
#include <memory>

class DrawingSurface;

enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgAnswer { Ok, Cancel, Yes, No };
enum class MsgIcon { None, Question, Exclamation };

struct MessageRequest {
    QString text;
    QString title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgAnswer defaultButton = MsgAnswer::Ok;
    MsgIcon icon = MsgIcon::None;
    // Where set, the box shows this rich text instead: the same words, laid
    // out (texts side by side in columns).
    QString richText = {};
};

class UiSeam {
public:
    virtual ~UiSeam() = default;
    virtual MsgAnswer message(const MessageRequest& request) = 0;
    virtual void beep() = 0;
    // Opens the printer dialog and, unless cancelled, a print job; nullptr on
    // cancel. The surface reports failures through ok(). documentName names
    // the job, the PDF's title and the PDF file the dialog proposes.
    virtual std::unique_ptr<DrawingSurface> openPrinter(const QString& documentName) = 0;
};

UiSeam& Ui();
void SetUi(UiSeam* seam);  // nullptr restores the real one
void SetRealUi(UiSeam* seam);

// The one error message shape of the program.
inline constexpr const char* kErrorTitle = "エラーメッセージ";
inline constexpr const char* kProgramName = "Vardenel";
void ShowError(const QString& text);
