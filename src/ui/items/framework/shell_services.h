#pragma once
// What the item forms need of the shell, without including it: the job
// list and the job read again after a command, the check before a write,
// the preview and the reload.
#include <QString>

#include "common/design_item.h"
#include "job/file_guard.h"

class DrawingSurface;

// The command a window's write serves: what its refusal says it did not do.
enum class FileCommand { Store, Delete };

class ShellServices {
public:
    virtual ~ShellServices() = default;
    // After a store or delete wrote the job file.
    virtual void JobFileWritten() {}
    // The job is read again from its files (after the window's command,
    // which was refused).
    virtual void RereadJob(FileCommand) {}
    // Asked before a store or delete writes the item's files: false (after a
    // message) when the item file or the job file may not be written, because
    // it was refused when read, is read-only, or another program changed it
    // (the job is then read again).
    virtual bool MayWrite(ItemId, FileCommand) { return true; }
    // Shows Form24 with a cleared page as the output surface. keepNext leaves
    // its next-page menu as it is; otherwise the menu is disabled.
    virtual DrawingSurface* ShowPreview(bool keepNext) = 0;
    // Form2.<ItemWord> before a print: false, with why, when the item's file
    // no longer holds what its sheets would print (it is gone, or its read
    // was refused). checkOnly: asked before the printer dialog, nothing changed.
    virtual bool ReloadItem(ItemId id, bool checkOnly, QString* why) = 0;
};

ShellServices* Shell();
void SetShell(ShellServices* shell);

// Why a store or delete wrote nothing because of the guard on one of its
// files (what: its JobFileTitle; path: the file, for a refused one's way out).
QString FileGuardRefusal(FileGuard guard, const QString& what, FileCommand command, const QString& path = {});
