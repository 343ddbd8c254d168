#pragma once
// A local page opened in the desktop's browser, without holding up the
// program: started, then asked now and then how it went.
#include <QString>
#include <QtGlobal>

namespace platform {

// Starts opening the page at that path in the desktop's browser; 0 where it
// could not even be started, else what to ask PageOpening about.
// POSIX: the desktop's opener (xdg-open, which finds the desktop's own, or a
// browser) in a session of its own, so that a browser it starts outlives
// this program; its end tells how it went.
// Windows: ShellExecuteW "open" on the page's file URL, which hands it to
// the default browser and tells at once.
qint64 StartPageOpening(const QString& page);

enum class Opening {
    Going,   // not ended yet (an opener that waits while a browser shows the page)
    Opened,  // ended well, or ended where nothing more can be told
    Failed,  // no browser could open the page
};
// How the opening started as `opening` goes; once ended (Opened, Failed)
// it is forgotten and not asked again.
Opening PageOpening(qint64 opening);

}  // namespace platform
