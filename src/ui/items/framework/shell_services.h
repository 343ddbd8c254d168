#pragma once
// What the item forms need of the shell, without including it: the
// navigator's tick boxes, the job-file write, the preview and the reload.
#include "common/design_item.h"
#include "items/framework/case_book.h"

class DrawingSurface;

class ShellServices {
public:
    virtual ~ShellServices() = default;
    virtual int NavTick(ItemId id) = 0;
    virtual void SetNavTick(ItemId id, int value) = 0;
    // Rewrites the job file; false (after a message) when it could not.
    virtual bool FileSave() = 0;
    // The job file as the books and the navigator's ticks now are (no path
    // when there is no job).
    virtual JobFileDraft DraftJobFile() { return {}; }
    // After a store or delete wrote the job file.
    virtual void JobFileWritten() {}
    // The job is read again from its files (after the window's command).
    virtual void RereadJob() {}
    // Asked before a store or delete writes the item's files: false (after a
    // message) when the item file or the job file may not be written, because
    // it was refused when read, is read-only, or another program changed it
    // (the job is then read again).
    virtual bool MayWrite(ItemId) { return true; }
    // Shows Form24 with a cleared page as the output surface. keepNext leaves
    // its next-page menu as it is; otherwise the menu is disabled.
    virtual DrawingSurface* ShowPreview(bool keepNext) = 0;
    // Form2.<ItemWord>
    virtual void ReloadItem(ItemId id) = 0;
};

ShellServices* Shell();
void SetShell(ShellServices* shell);
