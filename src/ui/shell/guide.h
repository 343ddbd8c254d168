#pragma once
// The engineer's guide (HTML), opened in the desktop's browser from
// ﾍﾙﾌﾟ → 使い方 and F1.
#include <QString>
#include <QUrl>
#include <functional>

// The guide's first page for a program run from APP_DIR: a build run from its
// own folder (or one below it, as a test program) opens the guide of its
// source tree; an installed program the guide installed beside it, found
// from its own folder, so that a program installed under any prefix (or
// into a DESTDIR) finds its own.
QString GuideIndexFor(const QString& appDir);
// The guide of this program.
QString GuideIndex();

// Opens the guide whose first page is INDEX in the desktop's browser,
// through the desktop's opener (platform/open_in_browser.h). Where the page is not there a
// message says where it should be; where the opener cannot be started, or it
// ends with a failure (no browser could open the page), a message says so,
// when it ends, without holding up the window meanwhile.
void OpenGuide(const QString& index);
// How many openers OpenGuide started have not ended yet; tests
// wait for none.
int GuideOpenersWatched();
// What is said where the guide is not at index, or no browser opened it.
QString GuideNotFound(const QString& index);
QString GuideNotOpened(const QString& index);

// Tests put a recorder here in place of the desktop's opener: it answers at
// once whether the page opened. An empty one restores the desktop's.
using UrlOpener = std::function<bool(const QUrl&)>;
void SetUrlOpener(UrlOpener opener);
