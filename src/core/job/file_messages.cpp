/*
 * Builds the Japanese texts shown to the engineer about a job's files: refusals to store or
 * delete, locks held elsewhere or stuck, files that cannot be read, the question of how to read
 * bytes valid both as Shift_JIS and as UTF-8, and reports on a store or delete that was cut short.
 * Every function returns a QString and keeps no state. Most take the job name and a deleting flag
 * that chooses between store and delete wording. Small shared pieces (ThenWords, PickAgain,
 * NewJobAgain, StoreOrDelete, LockFileText) are built into longer ones. KeepingCases rewrites
 * advice by searching it for the exact PickAgain and NewJobAgain texts, so those texts must match
 * what the advice was built from.
 */
#include "job/file_messages.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>


#include "common/durable_write.h"
#include "common/journal.h"
#include "common/shown_path.h"
#include "common/state.h"
#include "common/textfile.h"
#include "job/job_lock.h"

namespace FileMessages {

// Regular and Other share the fallback after the switch, a generic word for something that is not
// a file. Because every enumerator is listed, a compiler warning about a missing case stays useful
// when FileKind grows.
QString KindWord(platform::FileKind kind) {
    switch (kind) {
        case platform::FileKind::Folder: return QStringLiteral("フォルダ");
        case platform::FileKind::Pipe: return QStringLiteral("名前付きパイプ");
        case platform::FileKind::Device: return QStringLiteral("デバイスファイル");
        case platform::FileKind::Socket: return QStringLiteral("ソケット");
        case platform::FileKind::Link: return QStringLiteral("シンボリックリンク");
        case platform::FileKind::Regular:
        case platform::FileKind::Other: break;
    }
    return QStringLiteral("ファイルではないもの");
}

// The two titles differ only in their prefix. JobFileTitle in file_guard.cpp chooses ItemFileNamed
// for a file lying in the data file folder and JobFileNamed for any other file.
QString ItemFileNamed(const QString& name) { return QStringLiteral("計算データのファイル「%1」").arg(name); }
QString JobFileNamed(const QString& name) { return QStringLiteral("件名のファイル「%1」").arg(name); }

// The lock file's path is derived from the job name through the job file's path, so every message
// about one job names the same lock file.
QString LockFileText(const QString& job) { return ShownPath(JobLockPath(JobFilePathFor(job))); }

// The refusal, with the holder of the lock where the lock says who it is,
// and the way out: a window known to live closes the job; only a holder the
// program cannot see (another computer's, one seen through another view of
// the folder or from another process-number space) may have its lock file
// removed. A lock that names nobody is not known to be any window's.
QString HeldElsewhere(const QString& job, const JobLock::Outcome& got, bool deleting) {
    // Each branch below returns its own message. Unreadable is tested with onJobFile before it is
    // tested alone, because the same holder value covers both cases and only onJobFile tells
    // whether the unreadable file is the job file or the lock file.
    const QString lockFile = LockFileText(job);
    if (got.held == JobLock::Holder::Unknown) {
        // The deleting flag only chooses the first sentence, which ends with "so the job cannot be
        // deleted". The advice after it is shared: wait a few seconds, and remove the lock file
        // only once no window has the job open. It is a separate literal because its %1 is filled
        // by its own arg.
        return (deleting ? QStringLiteral("件名「%1」のロックファイル「%2」は、書き込み中か壊れているため、件名を削除できません。")
                         : QStringLiteral("件名「%1」のロックファイル「%2」は、書き込み中か壊れています。"))
                   .arg(job, lockFile) +
               QStringLiteral("\n数秒たつと使えるようになるので、そのあとでやり直してください。\n"
                              "数秒たっても同じメッセージが出るときは、この件名を開いているウィンドウがないことを"
                              "確かめてから、ロックファイル「%1」を削除してください。")
                   .arg(lockFile);
    }
    // Another user's lock file that this user cannot open (made under umask
    // 077): whether that user's window has the job cannot be seen, so the way
    // out is that user's, or an administrator's. Its owner is named as a
    // lock this user may not remove names it.
    if (got.held == JobLock::Holder::Unreadable && got.onJobFile) {
        // Here the job file is named, not the lock file, because onJobFile says the file this user
        // cannot read is the job file itself.
        const QString jobFile = ShownPath(JobFilePathFor(job));
        return (deleting ? QStringLiteral("件名「%1」のファイル「%2」は、このユーザーでは読み取れないため、件名を削除できません。")
                         : QStringLiteral("件名「%1」のファイル「%2」は、このユーザーでは読み取れません。"))
                   .arg(job, jobFile) +
               QStringLiteral("\n（ファイルの所有者：ユーザー「%1」）\n"
                              "この件名を開いているウィンドウがあるかどうか、確かめられません。\n"
                              "ユーザー「%1」がこの件名を開いているときは、そのウィンドウでメニューの「ﾌｧｲﾙ」→「閉じる」を選んでから、"
                              "やり直してください。\n"
                              "開いていないときは、ユーザー「%1」か管理者にファイル「%2」をこのユーザーが読み取れるようにしてもらってから、"
                              "やり直してください。")
                   .arg(got.owner, jobFile);
    }
    // got.owner fills every %1 of the advice in one arg call, so the owner is named wherever the
    // text refers to them.
    if (got.held == JobLock::Holder::Unreadable) {
        return (deleting ? QStringLiteral("件名「%1」のロックファイル「%2」は、このユーザーでは読み取れないため、件名を削除できません。")
                         : QStringLiteral("件名「%1」のロックファイル「%2」は、このユーザーでは読み取れません。"))
                   .arg(job, lockFile) +
               QStringLiteral("\n（ファイルの所有者：ユーザー「%1」）\n"
                              "この件名を開いているウィンドウがあるかどうか、確かめられません。\n"
                              "ユーザー「%1」がこの件名を開いているときは、そのウィンドウでメニューの「ﾌｧｲﾙ」→「閉じる」を選んでから、"
                              "やり直してください。\n"
                              "開いていないときは、ユーザー「%1」か管理者がロックファイル「%2」を削除するか、"
                              "このユーザーが読み取れるようにしてから、やり直してください。")
                   .arg(got.owner, lockFile);
    }
    // A lock left by a window that ended, which this window would remove but
    // for another program that has it open (Windows): that program closes
    // it, and the next try removes it. Deleting it by hand fails as well.
    if (got.held == JobLock::Holder::OpenElsewhere) {
        // Built in m instead of returned at once, so the holder's description and the reason
        // durable::reasonOf gives for EBUSY can be added after it.
        QString m = (deleting ? QStringLiteral("件名「%1」のロックファイル「%2」は、閉じずに終わったウィンドウが残したもので、"
                                               "どのウィンドウも使っていませんが、削除できないため、件名を削除できません。")
                              : QStringLiteral("件名「%1」のロックファイル「%2」は、閉じずに終わったウィンドウが残したもので、"
                                               "どのウィンドウも使っていませんが、削除できません。"))
                        .arg(job, lockFile);
        if (!got.holder.isEmpty()) m += QStringLiteral("\n（%1）").arg(got.holder);
        return m + QLatin1Char('\n') + durable::reasonOf(EBUSY, {});
    }
    // Another program's lock: removing the file would break that program's
    // exclusion, so the way out is to wait for it.
    if (got.held == JobLock::Holder::OtherProgram) {
        // onJobFile means the other program locks the job file itself, so that file is named
        // instead of the lock file. The way out in both cases is to wait until that program
        // releases its lock.
        if (got.onJobFile)
            return (deleting ? QStringLiteral("件名「%1」のファイル「%2」は、ほかのプログラムがロックしているため、件名を削除できません。")
                             : QStringLiteral("件名「%1」のファイル「%2」は、ほかのプログラムがロックしています。"))
                       .arg(job, ShownPath(JobFilePathFor(job))) +
                   QStringLiteral("\nそのプログラムがロックを解いてから、やり直してください。");
        return (deleting ? QStringLiteral("件名「%1」のロックファイル「%2」は、ほかのプログラムがロックしているため、件名を削除できません。")
                         : QStringLiteral("件名「%1」のロックファイル「%2」は、ほかのプログラムがロックしています。"))
                   .arg(job, lockFile) +
               QStringLiteral("\nそのプログラムがロックを解いてから、やり直してください。");
    }
    // Nothing of this program's at the lock's name: it is never removed
    // here, so the engineer moves it aside. The folder it lies in is named,
    // since the lock file's name alone looks like the program's own.
    if (got.held == JobLock::Holder::NotAFile || got.held == JobLock::Holder::Stranger) {
        // JobLock::Kind and platform::FileKind are separate enums, so the switch maps one to the
        // other. kind starts as Folder so that it holds a value whatever got.kind is.
        platform::FileKind kind = platform::FileKind::Folder;
        switch (got.kind) {
            case JobLock::Kind::Folder: kind = platform::FileKind::Folder; break;
            case JobLock::Kind::Pipe: kind = platform::FileKind::Pipe; break;
            case JobLock::Kind::Device: kind = platform::FileKind::Device; break;
            case JobLock::Kind::Socket: kind = platform::FileKind::Socket; break;
            case JobLock::Kind::Link: kind = platform::FileKind::Link; break;
        }
        const QString what = KindWord(kind);
        const QString m =
            got.held == JobLock::Holder::Stranger
                ? (deleting ? QStringLiteral("件名「%1」のロックファイル「%2」は、このプログラムが作ったものではないため、件名を削除できません。")
                            : QStringLiteral("件名「%1」のロックファイル「%2」は、このプログラムが作ったものではありません。"))
                      .arg(job, lockFile)
                : (deleting ? QStringLiteral("件名「%1」のロックファイル「%2」は、ファイルではなく%3のため、件名を削除できません。")
                            : QStringLiteral("件名「%1」のロックファイル「%2」は、ファイルではなく%3です。"))
                      .arg(job, lockFile, what);
        // The folder named is the absolute folder of the lock path. The engineer moves the lock
        // file out of that folder or renames it, since this code never removes it.
        return m + QStringLiteral("\n「%1」をフォルダ「%2」の外に移すか、名前を変えてから、やり直してください。")
                       .arg(lockFile, ShownPath(QFileInfo(JobLockPath(JobFilePathFor(job))).absolutePath()));
    }
    // The holders that reach this point share one shape: a sentence in m, then the holder's
    // description in parentheses, then a way out chosen by the switch below.
    QString m;
    if (got.held == JobLock::Holder::Unseen) {
        m = (deleting ? QStringLiteral("件名「%1」は、このウィンドウからは見えないウィンドウで開かれているかもしれないため、削除できません。")
                      : QStringLiteral("件名「%1」は、このウィンドウからは見えないウィンドウで開かれているかもしれません。"))
                .arg(job);
    } else if (got.held == JobLock::Holder::WindowOrProgram) {
        // The system's lock is held, by a window this one cannot see or by
        // another program: the way out of each is said.
        const QString file = got.onJobFile ? QStringLiteral("ファイル「%1」").arg(ShownPath(JobFilePathFor(job)))
                                           : QStringLiteral("ロックファイル「%1」").arg(lockFile);
        m = (deleting ? QStringLiteral("件名「%1」は、別のウィンドウで開かれているか、%2をほかのプログラムがロックしているため、削除できません。")
                      : QStringLiteral("件名「%1」は、別のウィンドウで開かれているか、%2をほかのプログラムがロックしています。"))
                .arg(job, file);
    } else {
        m = (deleting ? QStringLiteral("件名「%1」は、別のウィンドウで開かれているため削除できません。")
                      : QStringLiteral("件名「%1」は、別のウィンドウで開かれています。"))
                .arg(job);
    }
    // When holder is empty, no parenthesised line is added.
    if (!got.holder.isEmpty()) m += QStringLiteral("\n（%1）").arg(got.holder);
    // Only Alive, OtherComputer and WindowOrProgram return a specific way out here. Unseen and
    // every other holder fall through to the general list of likely causes. The holders already
    // handled above are listed only so that the switch names every enumerator.
    switch (got.held) {
        case JobLock::Holder::Alive:
            // The start screen's button keeps the job open behind it.
            return m + QStringLiteral("\nこの件名を開いているウィンドウで、メニューの「ﾌｧｲﾙ」→「閉じる」か"
                                      "「ﾌｧｲﾙ」→「終了」を選ぶか、別の件名を開いてから、やり直してください。\n"
                                      "そのウィンドウの「＜ 起動画面」ボタンで起動画面に戻っても、件名は開いたままです。");
        // This lock may be deleted only when that computer does not have the job open, for example
        // when it is switched off.
        case JobLock::Holder::OtherComputer:
            return m + QStringLiteral("\nそのコンピュータでこの件名を開いていないとき（電源が切れているときなど）は、"
                                      "ロックファイル「%1」を削除してかまいません。")
                           .arg(lockFile);
        case JobLock::Holder::WindowOrProgram:
            return m + QStringLiteral("\n別のウィンドウで開かれているときは、そのウィンドウでメニューの「ﾌｧｲﾙ」→「閉じる」を選んでから、"
                                      "ほかのプログラムがロックしているときは、そのプログラムがロックを解いてから、やり直してください。");
        case JobLock::Holder::Unseen:
        case JobLock::Holder::OtherProgram:
        case JobLock::Holder::NotAFile:
        case JobLock::Holder::Stranger:
        case JobLock::Holder::Unreadable:
        case JobLock::Holder::OpenElsewhere:
        case JobLock::Holder::Unknown: break;
    }
    // Most often the lock came with a copy of the folder; a window through
    // another view of the folder, or in a container, is rarer.
    return m + QStringLiteral("\nよくある順に、次のことが考えられます。\n"
                              "・このフォルダは、件名を開いていたフォルダをロックファイルごとコピーしたものです。\n"
                              "・同じフォルダを別の経路（FUSE やオーバーレイのマウントなど）から開いたウィンドウが、"
                              "この件名を開いています。\n"
                              "・別のコンテナーで動いているウィンドウが、この件名を開いています。\n"
                              "フォルダをコピーしたときや、どのウィンドウでもこの件名を開いていないときは、"
                              "ロックファイル「%1」を削除してから、やり直してください。\n"
                              "ほかのウィンドウで開いているときは、そのウィンドウでメニューの「ﾌｧｲﾙ」→「閉じる」を選んでから、"
                              "やり直してください。")
                   .arg(lockFile);
}

namespace {

// The attribute that keeps a lock file nobody holds, and how it is taken
// away (lockFile: as shown), before "…から".
QString AttributeName(FileProtection protection) {
    // ReadOnly and None share the read-only wording. StuckLock asks for a name only when
    // protection is not None.
    switch (protection) {
        case FileProtection::Immutable: return QStringLiteral("変更不可の属性");
        case FileProtection::AppendOnly: return QStringLiteral("追記のみの属性");
        case FileProtection::ReadOnly:
        case FileProtection::None: break;
    }
    return QStringLiteral("読み取り専用の属性");
}

// Immutable and AppendOnly need an administrator to run chattr -i or chattr -a. ReadOnly asks the
// engineer to clear the checkbox in the file's properties. Every text ends in "から" ("after"), so
// the caller appends the step that follows.
QString AttributeTakenAway(FileProtection protection, const QString& lockFile) {
    switch (protection) {
        case FileProtection::Immutable:
            return QStringLiteral("管理者がロックファイル「%1」の変更不可の属性を外してから（chattr -i）").arg(lockFile);
        case FileProtection::AppendOnly:
            return QStringLiteral("管理者がロックファイル「%1」の追記のみの属性を外してから（chattr -a）").arg(lockFile);
        case FileProtection::ReadOnly:
        case FileProtection::None: break;
    }
    return QStringLiteral("ロックファイル「%1」のプロパティで「読み取り専用」のチェックを外してから").arg(lockFile);
}

// Who or what frees a stuck lock file: its attribute taken away, or its
// owner or an administrator removing it.
QString StuckLockFreedBy(const JobLock::Outcome& got, const QString& lockFile) {
    // When an attribute is set, the attribute is what blocks removal, whoever owns the file.
    // Otherwise the owner or an administrator removes the file.
    if (got.protection != FileProtection::None) return AttributeTakenAway(got.protection, lockFile);
    return QStringLiteral("ユーザー「%1」か管理者がロックファイル「%2」を削除してから").arg(got.owner, lockFile);
}

}  // namespace

// A lock no window holds that this user cannot remove (another user's, in a
// folder with the sticky bit; one an attribute keeps): it never frees
// itself, so the engineer is told whose it is, or which attribute keeps it,
// and who can free it.
QString StuckLock(const QString& job, const JobLock::Outcome& got, StuckFor asked) {
    const QString lockFile = LockFileText(job);
    QString m;
    // Two shapes are possible. With an attribute, the holder goes on its own parenthesised line.
    // Without one, the owner and the holder share one parenthesis, which the later append closes.
    // For owner "a" and holder "h" this gives "（ファイルの所有者：ユーザー「a」、h）".
    if (got.protection != FileProtection::None) {
        m = QStringLiteral("件名「%1」のロックファイル「%2」は、閉じずに終わったウィンドウが残したもので、"
                           "どのウィンドウも使っていませんが、%3があるため削除できません。\n")
                .arg(job, lockFile, AttributeName(got.protection));
        if (!got.holder.isEmpty()) m += QStringLiteral("（%1）\n").arg(got.holder);
    } else {
        m = QStringLiteral("件名「%1」のロックファイル「%2」は、閉じずに終わったウィンドウが残したもので、"
                           "どのウィンドウも使っていませんが、このユーザーでは削除できません。\n（ファイルの所有者：ユーザー「%3」")
                .arg(job, lockFile, got.owner);
        if (!got.holder.isEmpty()) m += QStringLiteral("、%1").arg(got.holder);
        m += QStringLiteral("）\n");
    }
    // Opening and NewJob add what the window cannot do, then fall through to the shared closing
    // advice. FactsOnly returns the facts alone. Deleting ends with its own advice, because the
    // job was left undeleted.
    switch (asked) {
        case StuckFor::Opening:
            m += QStringLiteral("件名は、読み取りと印刷のためだけに開きます。計算結果の保存と削除はできません。\n");
            break;
        case StuckFor::NewJob:
            m += QStringLiteral("件名「%1」の計算結果の保存と削除はできません。\n").arg(job);
            break;
        case StuckFor::FactsOnly: return m;
        case StuckFor::Deleting:
            return m + QStringLiteral("件名は削除しませんでした。\n%1、やり直してください。").arg(StuckLockFreedBy(got, lockFile));
    }
    // The closing advice: free the lock file, reopen the job, and storing becomes possible.
    return m + QStringLiteral("%1件名を開き直すと、保存できるようになります。").arg(StuckLockFreedBy(got, lockFile));
}

// KeepingCases searches for this exact text. A change here changes the advice and its keeping
// variant together.
QString PickAgain() { return QStringLiteral("起動画面の「既計算建物の再計算」でこの件名を選び直してください。"); }
// Used in place of PickAgain where the window must keep what was typed: the engineer goes back
// through the start screen button, and the values and cases stay in the window.
QString PickAgainKeeping() {
    return QStringLiteral(
        "「＜ 起動画面」ボタンで起動画面に戻り、「既計算建物の再計算」でこの件名を選び直して「計　算」をクリックしてください。"
        "入力した値とケースは、このウィンドウにそのまま残ります。");
}
// The keeping counterpart of NewJobAgain, substituted for it by KeepingCases.
QString NewJobAgainKeeping() {
    return QStringLiteral(
        "「＜ 起動画面」ボタンで起動画面に戻り、「新規建物の計算」でこの件名をもう一度入力して「計　算」をクリックしてください。"
        "入力した値とケースは、このウィンドウにそのまま残ります。");
}

// The advice of a job opened to read is said after the command it is for:
// "保存するときは、…" at the opening and a refused store, "削除するときは、…"
// at a refused delete.
QString AdviceForCommand(const QString& advice, bool deleting) {
    // Empty advice gives an empty string, so no stray "保存するときは、" is left without anything after
    // it.
    if (advice.isEmpty()) return {};
    return (deleting ? QStringLiteral("削除するときは、") : QStringLiteral("保存するときは、")) +
           advice;
}

// What to do about a folder that cannot be written, to store again.
// A lock file copied with the folder names the file it was made as, so the
// copy's is refused as one whose window cannot be seen: it goes first.
QString WritableAdvice(const QString& job, const QString& first) {
    // The args fill %1 with the shown data folder, %2 with the job name (used in "%2.lock"), %3
    // with PickAgain and %4 with first. first is a step that must come before everything else,
    // such as getting foreign files handed over; it may be empty.
    const QString root = ShownPath(State().ProgramFolder);
    return QStringLiteral("%4件名を開き直すか、"
                          "フォルダ「%1」をフォルダ「DataFile」ごと書き込める場所にコピーし、"
                          "プログラムをそのフォルダで起動して（vardenel --data コピー先のフォルダ）、そこで件名を開いてください。"
                          "コピーにロックファイル「%2.lock」があれば、それを削除してから開いてください。\n"
                          "件名を開き直すには、%3")
        .arg(root, job, PickAgain(), first);
}

// Also searched for by KeepingCases, and used inside NewJobWritableAdvice.
QString NewJobAgain() {
    return QStringLiteral("起動画面の「新規建物の計算」でこの件名をもう一度入力してください。");
}

QString NewJobWritableAdvice() {
    return QStringLiteral("フォルダに書き込めるようにしてから、%1").arg(NewJobAgain());
}

// A job in a folder that takes no change: read and printed, never written.
QString ReadOnlyFolder(const QString& job, bool opening) {
    // opening false covers a job being entered new, where store and delete are refused outright.
    // opening true opens the job to read and print only, and says that reopening is needed even
    // after the folder becomes writable.
    const QString root = ShownPath(State().ProgramFolder);
    if (!opening)
        return QStringLiteral("フォルダ「%1」に書き込めません。件名「%2」の計算結果は、保存も削除もできません。\n%3")
            .arg(root, job, AdviceForCommand(NewJobWritableAdvice(), false));
    return QStringLiteral("フォルダ「%1」に書き込めません。件名「%2」は、読み取りと印刷のためだけに開きます。\n"
                          "計算結果の保存と削除は、フォルダに書き込めるようになっても、件名を開き直すまでできません。\n%3")
        .arg(root, job, AdviceForCommand(WritableAdvice(job), false));
}

// The job's files and folders this user cannot change (another user's files
// in a folder with the sticky bit, a folder it cannot write): what to do.
namespace {

// Chooses between the words "files and folders" and "files" in the messages below.
bool HasFolder(const std::vector<ForeignFile>& foreign) {
    return std::any_of(foreign.begin(), foreign.end(), [](const ForeignFile& f) { return f.folder; });
}

}  // namespace

// stuckLock: the job's lock file, another user's too, that has to go first.
QString ForeignFilesAdvice(const QString& job, const std::vector<ForeignFile>& foreign, const QString& stuckLock) {
    // Owners are listed once each, in the order first seen. Files owned by a, b and then a again
    // give "ユーザー「a」、ユーザー「b」".
    QStringList owners;
    for (const ForeignFile& f : foreign)
        if (!owners.contains(QStringLiteral("ユーザー「%1」").arg(f.owner))) owners << QStringLiteral("ユーザー「%1」").arg(f.owner);
    // With an empty stuckLock no lock step is added. Otherwise removing that lock file comes
    // before the files are handed over.
    const QString lock = stuckLock.isEmpty() ? QString() : QStringLiteral("ロックファイル「%1」を削除し、").arg(stuckLock);
    return WritableAdvice(job, QStringLiteral("%1か管理者に、%2これらの%3をこのユーザーのものにしてもらってから")
                                   .arg(owners.join(QStringLiteral("、")), lock,
                                        HasFolder(foreign) ? QStringLiteral("ファイルやフォルダ") : QStringLiteral("ファイル")));
}

QString ForeignFilesMessage(const QString& job, const std::vector<ForeignFile>& foreign, const QString& advice) {
    QString m = QStringLiteral("件名「%1」の次の%2は別のユーザーのもので、このユーザーでは書き換えられません。\n")
                    .arg(job, HasFolder(foreign) ? QStringLiteral("ファイルやフォルダ") : QStringLiteral("ファイル"));
    // One line per entry. A folder's line says this user cannot create files in it, and a file's
    // line names only its owner.
    for (const ForeignFile& f : foreign)
        m += (f.folder ? QStringLiteral("フォルダ「%1」（所有者：ユーザー「%2」、このユーザーはファイルを作成できません）\n")
                       : QStringLiteral("ファイル「%1」（所有者：ユーザー「%2」）\n"))
                 .arg(ShownPath(f.path), f.owner);
    // The sticky-bit sentence is added only when at least one entry is a file, since it explains
    // why another user's file cannot be replaced or deleted.
    if (std::any_of(foreign.begin(), foreign.end(), [](const ForeignFile& f) { return !f.folder; }))
        m += QStringLiteral("フォルダにスティッキービットがあるため、ほかのユーザーのファイルは置き換えも削除もできません。\n");
    // The advice is always phrased for storing here, because the message is given when the job is
    // opened.
    return m + QStringLiteral("件名は、読み取りと印刷のためだけに開きます。計算結果の保存と削除はできません。\n") +
           AdviceForCommand(advice, false);
}

// Where each file of a deletion lies under the name it was set aside under.
QString SetAsideLines(const std::vector<std::pair<QString, QString>>& left) {
    // Each file is named by its file name alone, and the name it was set aside under by its shown
    // path. An empty list gives an empty string.
    QStringList lines;
    for (const auto& [file, aside] : left)
        lines << QStringLiteral("ファイル「%1」は「%2」という名前で残っています。")
                     .arg(QFileInfo(file).fileName(), ShownPath(aside));
    return lines.join(QLatin1Char('\n'));
}

QString KeepingCases(const QString& advice) {
    // advice is copied before replace, which edits in place. Advice that holds neither sentence
    // comes back unchanged.
    return QString(advice).replace(PickAgain(), PickAgainKeeping()).replace(NewJobAgain(), NewJobAgainKeeping());
}

QString JobNameTaken() { return QStringLiteral("その件名は既に使われています。"); }

// The job name is taken by a hidden job file that the list does not show. The advice is to choose
// another name, or to unhide the file and restart before picking the job.
QString JobNameTakenByHiddenFile(const QString& path) {
    return JobNameTaken() +
           QStringLiteral("\n件名のファイル「%1」は隠しファイルのため、一覧に表示されていません。\n"
                          "別の件名を入力してください。この件名の計算データを開くときは、エクスプローラーで隠しファイルを表示し、"
                          "ファイル「%1」のプロパティで「隠しファイル」のチェックを外し、Vardenel を起動し直してから、"
                          "「既計算建物の再計算」でこの件名を選んでください。")
               .arg(ShownPath(path));
}

// Empty pressAgain asks for the job to be reopened. Otherwise it asks for that button to be
// clicked again, so "削除" gives "もう一度「削除」をクリックしてください。".
QString ThenWords(const QString& pressAgain) {
    return pressAgain.isEmpty() ? QStringLiteral("件名を開き直してください。")
                                : QStringLiteral("もう一度「%1」をクリックしてください。").arg(pressAgain);
}

// restoreOnly means the file's lines are spoiled, so only restoring the original helps. Otherwise
// saving again as Shift_JIS (CP932) with CR LF also works. Both texts warn that moving or deleting
// the file loses the stored cases.
QString UnreadableWayOut(bool restoreOnly, const QString& pressAgain) {
    const QString then = ThenWords(pressAgain);
    return (restoreOnly ? QStringLiteral("このファイルを元のファイル（バックアップやコピー）に戻してから、")
                        : QStringLiteral("このファイルを Shift_JIS（CP932）、改行 CR LF のテキストで保存し直すか、"
                                         "元のファイルに戻してから、")) +
           then +
           QStringLiteral("それまでは計算結果の保存も削除もできません。\n"
                          "ファイルを別の場所に移したり削除したりすると、保存したケースが失われます。");
}

// The file is sound and nothing was read from it: no case is at stake.
QString HeldOpenWayOut(const QString& pressAgain) {
    // There is no advice to save again, because only the other program's open handle is in the
    // way.
    return QStringLiteral("そのプログラムでファイルを閉じてから、") + ThenWords(pressAgain) +
           QStringLiteral("それまでは計算結果の保存も削除もできません。");
}

// DeniedWayOut names this file, or FolderNamed's folder when the file's own status could not be
// read.
QString ThisFile() { return QStringLiteral("このファイル"); }

QString FolderNamed(const QString& folder) {
    return QStringLiteral("フォルダ「%1」").arg(ShownPath(folder));
}

// %1 is what cannot be read and %2 its owner. Both are used twice through one arg call.
QString DeniedWayOut(const QString& what, const QString& owner, const QString& pressAgain) {
    return QStringLiteral("このユーザーには、%1を読み取る権限がありません（所有者：ユーザー「%2」）。\n"
                          "ユーザー「%2」か管理者に、%1をこのユーザーが読み取れるようにしてもらってから、")
               .arg(what, owner) +
           ThenWords(pressAgain) + QStringLiteral("それまでは計算結果の保存も削除もできません。");
}

// Appended to a refusal of bytes the engineer took for UTF-8: if the file really is Shift_JIS,
// reopen the job and answer "yes".
QString ShiftJisAfterAll() {
    return QStringLiteral(
        "Shift_JIS（CP932）で保存したファイルのときは、件名を開き直して、"
        "文字コードを尋ねられたら「はい」をクリックしてください。");
}

// The heading of the both-ways question, used by the rich table and by the plain text alike, so
// both show the same words.
QString BothWaysHead(const QString& title) {
    return QStringLiteral("%1は、Shift_JIS（CP932）としても UTF-8 としても読めるため、"
                          "どちらの文字コードで保存したファイルか決められません。\n"
                          "それぞれの読み方で、ファイルの文字は次のようになります。")
        .arg(title);
}

QString BothWaysAsShiftJis() { return QStringLiteral("Shift_JIS（CP932）で読むと"); }
QString BothWaysAsUtf8() { return QStringLiteral("UTF-8 で読むと"); }
// more is the number of differing texts beyond those shown. In file_guard.cpp, with 8 shown and 11
// found, this gives "ほか3件".
QString BothWaysMore(int more) { return QStringLiteral("ほか%1件").arg(more); }

// notKeptWords is used only when notKept is not No. OnlyReading blames the job being open for
// reading only, and any other value blames the data folder. next decides whether the next start
// asks again or reads with the answer given before the take-back.
QString BothWaysTail(NotKept notKept, NextStart next) {
    // Said where the data folder takes no note of the answer, and why; and
    // what the next start does: where a take-back could not be kept, the
    // data folder still holds the answer given before it.
    const QString notKeptWords =
        (notKept == NotKept::OnlyReading
             ? QStringLiteral("この件名はこのウィンドウでは読み取りと印刷のためだけに開いているため、")
             : QStringLiteral("データフォルダに書き込めないため、")) +
        QStringLiteral("「はい」の答えはプログラムを終了するまでしか覚えておけません。") +
        (next == NextStart::ReadsAsBeforeTakeBack ? QStringLiteral("次に起動したときは、取り消す前の答えで読み取ります。")
                                                  : QStringLiteral("次に起動したときは、もう一度尋ねます。"));
    return QStringLiteral("このプログラムが保存したファイルは Shift_JIS です。"
                          "テキストエディタで UTF-8 で保存し直したときは UTF-8 になります。\n"
                          "Shift_JIS として読むときは「はい」を、UTF-8 のファイルのときは「いいえ」をクリックしてください。"
                          "「いいえ」のときは、このファイルを読み込みません。"
                          "「はい」としたあとでも、件名を開いてからメニューの「ﾌｧｲﾙ」→「文字コードを尋ね直す」を選ぶと、"
                          "この件名のファイルについてもう一度尋ねます。") +
           (notKept != NotKept::No ? QLatin1Char('\n') + notKeptWords : QString());
}

// The plain-text form of the question. The rows already hold both readings with the full-width bar
// between them, so only the column heads are joined here.
QString BothWaysQuestion(const QString& title, const QStringList& rows, NotKept notKept, NextStart next) {
    return BothWaysHead(title) + QStringLiteral("\n\n") + BothWaysAsShiftJis() + QStringLiteral("　｜　") + BothWaysAsUtf8() +
           QLatin1Char('\n') + rows.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + BothWaysTail(notKept, next);
}

// fault sets three parts: what (a reason clause ending in ため), cause (an optional full sentence)
// and advice. The shared tail then explains the file's purpose and says it is written at the next
// store.
QString OwnFilesCannotBeKept(const QString& job, const QString& name, const QString& folder, OwnFilesFault fault,
                             const QString& detail, const QString& owner) {
    // What stops it, and what sets it free: its owner, the administrator, or
    // the engineer moving it aside.
    QString what, cause, advice;
    // Moving aside is the advice for faults where the file's content or kind is at fault and
    // nobody else must act.
    const QString moveAside = QStringLiteral("「%1」をフォルダ「%2」の外に移すか、名前を変えてください。")
                                  .arg(name, ShownPath(folder));
    // Used where the file belongs to another user, who or an administrator deletes it.
    const QString ownersOwn = QStringLiteral("ユーザー「%1」か管理者に、「%2」を削除してもらってください。").arg(owner, name);
    switch (fault) {
        case OwnFilesFault::NotAFile:
            what = QStringLiteral("ファイルではなく%1のため").arg(detail);
            advice = moveAside;
            break;
        case OwnFilesFault::Unreadable:
        case OwnFilesFault::Unwritable:
            what = QStringLiteral("このユーザーでは%1ため（ファイルの所有者：ユーザー「%2」）")
                       .arg(fault == OwnFilesFault::Unreadable ? QStringLiteral("読み取れない") : QStringLiteral("書き換えられない"),
                            owner);
            advice = ownersOwn;
            break;
        case OwnFilesFault::TooLarge:
            // The limit is shown in whole MB by shifting out 20 bits, rounding down. 8388608 bytes
            // gives 8.
            what = QStringLiteral("このプログラムが読み込める大きさ（%1 MB）を超えているため").arg(kMaxTextFileBytes >> 20);
            advice = moveAside;
            break;
        case OwnFilesFault::ReadFailed:
            what = QStringLiteral("読み込めないため");
            cause = detail;
            advice = moveAside;
            break;
        // Moved aside or renamed, it would take with it what the program
        // knows of its own files: only closed.
        case OwnFilesFault::ReadHeldOpen:
        // Both held-open faults share the cause and advice. Only the reason clause differs: cannot
        // be read, or cannot be rewritten.
        case OwnFilesFault::HeldOpen:
            what = fault == OwnFilesFault::ReadHeldOpen ? QStringLiteral("読み込めないため") : QStringLiteral("書き換えられないため");
            cause = HeldOpenReason();
            advice = QStringLiteral("そのプログラムで「%1」を閉じてください。").arg(name);
            break;
        case OwnFilesFault::Immutable:
            what = QStringLiteral("書き換えられないため");
            cause = QStringLiteral("「%1」は、変更も削除もできないように保護されています（変更不可の属性）。").arg(name);
            advice = QStringLiteral("管理者に、その属性を外してもらってください（chattr -i）。");
            break;
        case OwnFilesFault::AppendOnly:
            what = QStringLiteral("書き換えられないため");
            cause = QStringLiteral("「%1」は、追記しかできないように保護されていて、置き換えられません（追記のみの属性）。").arg(name);
            advice = QStringLiteral("管理者に、その属性を外してもらってください（chattr -a）。");
            break;
        case OwnFilesFault::ReadOnly:
            what = QStringLiteral("書き換えられないため");
            cause = QStringLiteral("「%1」は読み取り専用で、置き換えられません（読み取り専用の属性）。").arg(name);
            advice = QStringLiteral("「%1」のプロパティで「読み取り専用」のチェックを外してください。").arg(name);
            break;
        case OwnFilesFault::NotReplaced:
            what = QStringLiteral("書き換えられないため");
            cause = detail;
            advice = moveAside;
            break;
    }
    // what ends in "ため", so it reads as "cannot be used because …", with cause following directly
    // after.
    return QStringLiteral("件名「%1」の「%2」は、%3使えません。").arg(job, name, what) + cause +
           QStringLiteral("「%1」は、このプログラムが保存したファイルと文字コードの答えを覚えておくためのファイルです。"
                          "使えないあいだは、プログラムを終了するまでしか覚えておけないため、次に起動したときに、"
                          "このプログラムが保存したファイルについても文字コードを尋ねることがあります。\n"
                          "%2次に計算結果を保存するときに、覚えていることを書き込みます。")
               .arg(name, advice);
}

namespace {
// Whose files what a job knows is taken from.
QString TrustedOwners(const QString& jobOwner) {
    // An empty jobOwner means the job file's owner is this user, so only this user's files are
    // trusted.
    return jobOwner.isEmpty() ? QStringLiteral("件名のファイルの所有者であるこのユーザーのファイルに書かれたことしか使いません。")
                              : QStringLiteral("件名のファイルの所有者（ユーザー「%1」）か、このユーザーのファイルに"
                                               "書かれたことしか使いません。")
                                    .arg(jobOwner);
}
}  // namespace

// replaceable means this user may delete the record, and it is rewritten as this user's file at
// the next store. Otherwise the owner or an administrator must delete it.
QString OwnFilesNotTrusted(const QString& job, const QString& name, const QString& owner, const QString& jobOwner,
                           bool replaceable) {
    return QStringLiteral("件名「%1」の「%2」は、ユーザー「%3」のファイルのため、使いません。").arg(job, name, owner) +
           TrustedOwners(jobOwner) +
           QStringLiteral("「%1」は、このプログラムが保存したファイルと文字コードの答えを覚えておくためのファイルです。"
                          "使わないため、このプログラムが保存したファイルについても文字コードを尋ねることがあります。\n")
               .arg(name) +
           (replaceable ? QStringLiteral("「%1」は削除してかまいません。削除しなくても、次に計算結果を保存するときに、"
                                         "このユーザーのファイルとして作り直します。")
                              .arg(name)
                        : QStringLiteral("ユーザー「%1」か管理者に、「%2」を削除してもらってください。").arg(owner, name));
}

QString EarlierRecordNotTrusted(const QString& job, const QString& owner, const QString& jobOwner) {
    // The earlier record's file name is written literally. The text tells the engineer which
    // column to trust when asked: the left for "yes", the right for "no".
    return QStringLiteral("データフォルダの「.vardenel-own-files」は、ユーザー「%1」のファイルのため、件名「%2」については使いません。")
               .arg(owner, job) +
           TrustedOwners(jobOwner) +
           QStringLiteral("「.vardenel-own-files」は、前の版のプログラムが、保存したファイルと文字コードの答えを覚えておくためのファイルです。"
                          "使わないため、前の版のプログラムが保存したファイルについても文字コードを尋ねることがあります。\n"
                          "尋ねられたときは、左の列（Shift_JIS（CP932）で読むと）が正しく読めていれば「はい」を、"
                          "右の列（UTF-8 で読むと）が正しければ「いいえ」をクリックしてください。");
}

// Said before the job's window closes and reopens to ask again. Input not stored is lost.
QString AskAgainCloses() {
    return QStringLiteral("文字コードを尋ね直すため、件名の画面を閉じて開き直します。"
                          "保存していない入力は失われます。\n");
}

// The take-back could not be written, so it holds only until the program ends. The next start
// reads with the earlier answer until the take-back is repeated in a job that can be stored.
QString TakeBackNotKept(const QString& job) {
    return QStringLiteral("件名「%1」のファイルに書き込めないため、文字コードの答えを取り消したことは、"
                          "プログラムを終了するまでしか覚えておけません。"
                          "次に起動したときは、取り消す前の答えで読み取ります。\n"
                          "この件名の計算結果を保存できるようにしてから（データフォルダに書き込めるようにするなど）、"
                          "件名を開き直して、"
                          "もう一度メニューの「ﾌｧｲﾙ」→「文字コードを尋ね直す」を選んでください。")
        .arg(job);
}

// The last take-back was cut short while being recorded, so the earlier answer still stands.
QString TakeBackCut(const QString& job) {
    return QStringLiteral("件名「%1」の前回の「文字コードを尋ね直す」は、答えを取り消したことを記録する途中で終わっていたため、"
                          "文字コードの答えは取り消されていません。\n"
                          "件名を開いたあとで、もう一度メニューの「ﾌｧｲﾙ」→「文字コードを尋ね直す」を選んでください。")
        .arg(job);
}

// The last answer was cut short while being recorded, so the same question comes back for those
// bytes.
QString AnswerNoteCut(const QString& job) {
    return QStringLiteral("件名「%1」の前回の文字コードの問いへの答えは、記録する途中で終わっていたため、記録されていません。\n"
                          "同じファイルについて尋ねられたら、答え直してください。")
        .arg(job);
}

QString OpenedToReadTip(const QString& job) {
    return QStringLiteral("件名「%1」は、このウィンドウでは読み取りと印刷のためだけに開いているため、"
                          "保存も削除もできません。")
        .arg(job);
}

namespace {
// The shared noun for store or delete, put into the message patterns below.
QString StoreOrDelete(bool deleting) { return deleting ? QStringLiteral("削除") : QStringLiteral("保存"); }
}  // namespace

// The job is read again without storing or deleting, and typed values stay in the window.
QString ChangedOutside(const QString& what, bool deleting) {
    return QStringLiteral("%1が、このウィンドウの外で変更されています。\n"
                          "%2せずに、件名を読み込み直します。入力した値はそのまま残します。")
        .arg(what, StoreOrDelete(deleting));
}

// wayOut is appended unchanged, usually UnreadableFileWayOut's text for the file.
QString UnreadNotWritten(const QString& what, bool deleting, const QString& wayOut) {
    return QStringLiteral("%1は読み込めなかったファイルのため、内容を失わないよう%2しませんでした。\n")
               .arg(what, StoreOrDelete(deleting)) +
           wayOut;
}

// HeldOpenWayOut receives the button caption literally: "削除", or "計算結果の保存" for a store. The
// message therefore names the button to click again.
QString HeldOpenNotWritten(const QString& what, bool deleting) {
    return QStringLiteral("%1は、%2しませんでした。\n").arg(what, StoreOrDelete(deleting)) + HeldOpenReason() +
           HeldOpenWayOut(deleting ? QStringLiteral("削除") : QStringLiteral("計算結果の保存"));
}

QString ReadOnlyNotWritten(const QString& what, bool deleting) {
    return QStringLiteral("%1は読み取り専用のため、%2しませんでした。").arg(what, StoreOrDelete(deleting));
}

QString OpenedToReadNotWritten(const QString& job, bool deleting) {
    return QStringLiteral("件名「%1」は、このウィンドウでは読み取りと印刷のためだけに開いているため、%2しませんでした。")
        .arg(job, StoreOrDelete(deleting));
}

QString ItemFileUnread(const QString& file, const QString& why) {
    return QStringLiteral("計算データのファイル「%1」を読み込めませんでした。\n%2").arg(file, why);
}

QString ItemFileNotSaved(const QString& file, const QString& why) {
    return QStringLiteral("計算データのファイル「%1」を保存できませんでした。\n%2").arg(file, why);
}

QString ItemCaseNotDeleted(const QString& file, const QString& why) {
    return QStringLiteral("計算データのファイル「%1」のケースを削除できませんでした。\n%2").arg(file, why);
}

// The store was cut short and could not be rolled back, so it may have been saved. The engineer is
// asked to check the cases after the job is read again.
QString StoreNotPutBack(const QString& file, const QString& job, const QString& why) {
    return QStringLiteral("計算データのファイル「%1」と件名のファイル「%2」の保存が途中で失敗し、元に戻せませんでした。\n%3\n"
                          "保存されている可能性があります。件名を読み込み直しますので、ケースの使用箇所・記号と内容を確かめてください。")
        .arg(file, job, why);
}

QString MakeDiskSpace() { return QStringLiteral("ディスクに空きを作って"); }
QString MakeFolderWritable() { return QStringLiteral("フォルダに書き込めるようにして"); }

// It starts with a newline so it can follow a reason. %1 appears twice, so "nothing was stored"
// and "store again" use the same word.
QString NothingDoneTryAgain(bool deleting, const QString& remedy) {
    return QStringLiteral("\n何も%1していません。%2から、もう一度%1してください。").arg(StoreOrDelete(deleting), remedy);
}

QString JobFileNotWritten(const QString& job, bool deleting, const QString& why) {
    return (deleting ? QStringLiteral("件名のファイル「%1」を書き換えられなかったため、ケースを削除できませんでした。\n%2")
                     : QStringLiteral("件名のファイル「%1」を保存できませんでした。\n%2"))
        .arg(job, why);
}

// cutDelete names the earlier command that was cut short, and deleting names the command refused
// now. A cut store met by a delete gives "途中で終わった保存を元に戻せないため、ケースを削除しませんでした。".
QString CutCommandInTheWay(const QString& job, bool cutDelete, bool deleting, const QString& refused,
                           const QString& journal, const QString& dataFolder) {
    return QStringLiteral("件名「%1」の途中で終わった%2を元に戻せないため、%3。\n%4\n"
                          "ファイル「%5」と、フォルダ「%6」の件名「%1」のファイルを確かめてから、"
                          "ファイル「%5」を別の場所に移すか削除して、もう一度「%7」をクリックしてください。")
        .arg(job, StoreOrDelete(cutDelete),
             deleting ? QStringLiteral("ケースを削除しませんでした") : QStringLiteral("保存しませんでした"), refused,
             ShownPath(journal), ShownPath(dataFolder),
             deleting ? QStringLiteral("削除") : QStringLiteral("計算結果の保存"));
}

QString JournalNotWritten(const QString& job, const QString& journalName, bool deleting, const QString& why) {
    return (deleting ? QStringLiteral("件名「%1」の保存の記録ファイル「%2」を書けなかったため、ケースを削除しませんでした。\n%3")
                     : QStringLiteral("件名「%1」の保存の記録ファイル「%2」を書けなかったため、保存しませんでした。\n%3"))
        .arg(job, journalName, why);
}

// Chained arg calls fill the file name, the case number n and the case caption one at a time.
QString CaseFileMissing(const QString& file, int n, const QString& caption) {
    return QStringLiteral("計算データのファイル「%1」がありません。\n%2番目のケース「%3」を開けません。")
        .arg(file)
        .arg(n)
        .arg(caption);
}

// The missing item file is rebuilt from the cases left on screen at the next store, and printing
// works after that.
QString ItemFileMissingToPrint(const QString& file) {
    return QStringLiteral("計算データのファイル「%1」がありません。\n"
                          "次に計算結果を保存すると、この画面に残っているケースからファイルを作り直します。"
                          "その後で印刷できます。")
        .arg(file);
}

QString ItemFileMissing(const QString& file) { return QStringLiteral("計算データのファイル「%1」がありません。").arg(file); }

// The freeing step from StuckLockFreedBy, then openAgain as the closing step.
QString StuckLockAdvice(const JobLock::Outcome& got, const QString& job, const QString& openAgain) {
    return QStringLiteral("%1、%2").arg(StuckLockFreedBy(got, LockFileText(job)), openAgain);
}

QString LockNotMadeAdvice(const QString& job, const QString& openAgain) {
    return QStringLiteral("ロックファイル「%1」を作成できるようにしてから（ディスクの空きを作るなど）、%2")
        .arg(LockFileText(job), openAgain);
}

// opening true: the job opens to read and print only, because another window could also open it.
// false: a new job, with nothing to read yet, so only storing and deleting are refused.
QString LockNotMade(const QString& job, bool opening, const QString& why, const QString& advice) {
    // A new job has nothing yet to read or print.
    return (opening ? QStringLiteral("件名「%1」のロックファイル「%2」を作成できませんでした。\n%3\n"
                                     "別のウィンドウでもこの件名を開けるため、このウィンドウでは読み取りと印刷のためだけに開きます。"
                                     "計算結果の保存と削除はできません。\n%4")
                    : QStringLiteral("件名「%1」のロックファイル「%2」を作成できませんでした。\n%3\n"
                                     "別のウィンドウでも同じ件名を使えるため、このウィンドウでは、件名「%1」の"
                                     "計算結果は保存も削除もできません。\n%4"))
        .arg(job, LockFileText(job), why, advice);
}

QString CutCommandName(bool deleting) { return StoreOrDelete(deleting); }

// What the undo kept as it found it, one sentence a file: the file, and where
// its earlier version is now. reading: the job opens to read, with the files
// that changed since the cut command read as they are.
QString KeptFilesText(const CutCommit& cut, const QString& command, bool reading) {
    QString text;
    // Finds the earlier version kept for target. An empty result means none was kept, and the
    // sentence about it is then left out.
    auto earlierOf = [&cut](const QString& target) {
        for (const auto& [t, earlier] : cut.kept)
            if (t == target) return earlier;
        return QString();
    };
    // reading: the job opens to read. Each file changed since the cut is described as removed
    // (read as absent) or rewritten (read as it is). kept is used only to name its earlier
    // version.
    if (reading) {
        for (const QString& target : cut.changedSince) {
            text += (cut.removedSince.contains(target)
                         ? QStringLiteral("ファイル「%1」は、途中で終わった%2のあとで削除されているため、ないものとして読み取ります。")
                         : QStringLiteral("ファイル「%1」は、途中で終わった%2のあとで書き換えられているため、そのまま読み取ります。"))
                        .arg(ShownPath(target), command);
            if (const QString earlier = earlierOf(target); !earlier.isEmpty())
                text += QStringLiteral("%1の前のファイルは「%2」として残してあります。").arg(command, ShownPath(earlier));
            text += QLatin1Char('\n');
        }
        return text;
    }
    // Undo case, one sentence per kept file. A file removed since stays removed. An empty earlier
    // means the file was created after the cut and is left as it is. Otherwise the rewritten file
    // stays and its earlier version is named.
    for (const auto& [target, earlier] : cut.kept) {
        if (cut.removedSince.contains(target)) {
            text += QStringLiteral("ファイル「%1」は、途中で終わった%2のあとで削除されていたため、削除されたままにしました。"
                                   "%2の前のファイルは「%3」として残してあります。\n")
                        .arg(ShownPath(target), command, ShownPath(earlier));
            continue;
        }
        text += earlier.isEmpty()
                    ? QStringLiteral("ファイル「%1」は、途中で終わった%2のあとで作られていたため、そのまま残しました"
                                     "（%2の前にはなかったファイルです）。\n")
                          .arg(ShownPath(target), command)
                    : QStringLiteral("ファイル「%1」は、途中で終わった%2のあとで書き換えられていたため、書き換えられたまま残しました。"
                                     "%2の前のファイルは「%3」として残してあります。\n")
                          .arg(ShownPath(target), command, ShownPath(earlier));
    }
    return text;
}

// The first line of a report on a store or delete that was cut short. The other report pieces
// follow it.
QString CutCommandEnded(const QString& job, const QString& command) {
    return QStringLiteral("件名「%1」の前回の%2は途中で終わっていました。\n").arg(job, command);
}

QString OthersPutBack(const QString& command) {
    return QStringLiteral("ほかのファイルは%1の前の状態に戻しました。\n").arg(command);
}

QString CompareKeptFiles(const QString& command) {
    return QStringLiteral("書き換えられたファイルと%1の前のファイルを見比べて、件名のケースが正しいか確かめてください。").arg(command);
}

// Each wording asks the engineer to check whether the last case stored or deleted is as expected.
QString CutCommandUndone(const QString& job, bool deleting) {
    return deleting ? QStringLiteral("件名「%1」の前回の削除は途中で終わっていたため、削除前の状態に戻しました。\n"
                                     "最後に削除したケースが残っているか確かめて、必要ならもう一度削除してください。")
                          .arg(job)
                    : QStringLiteral("件名「%1」の前回の保存は途中で終わっていたため、保存前の状態に戻しました。\n"
                                     "最後に保存したケースが残っているか確かめてください。")
                          .arg(job);
}

QString OpensAsBeforeCut(const QString& command) {
    return QStringLiteral("件名は、途中で終わった%1の前の状態で、読み取りと印刷のためだけに開きます。").arg(command);
}

// files lists the files the cut command may have rewritten, joined with the Japanese comma.
QString OpensWithCutPart(const QString& command, const QStringList& files) {
    return QStringLiteral("件名は読み取りと印刷のためだけに開きますが、%1の前の状態を読み取れないため、"
                          "表示と印刷の内容には途中で終わった%1の一部が含まれているかもしれません。\n"
                          "その%1で書き換えられた可能性のあるファイル：%2\n")
        .arg(command, files.join(QStringLiteral("、")));
}

// shown tells how the job is opened instead, and advice follows it.
QString CutNotUndoneReadOnly(const QString& job, const QString& command, const QString& why, const QString& shown,
                             const QString& advice) {
    return QStringLiteral("件名「%1」の途中で終わった%2を、フォルダに書き込めないため元に戻せませんでした。\n%3\n"
                          "%4計算結果の保存と削除は、フォルダに書き込めるようになっても、件名を開き直すまでできません。\n%5")
        .arg(job, command, why, shown, advice);
}

QString CutNotUndone(const QString& job, const QString& command, const QString& why, const QString& keptFiles,
                     const QString& journal, const QString& dataFolder) {
    // keptFiles is KeptFilesText's output. The journal and data folder are named for the engineer
    // to check.
    return QStringLiteral("件名「%1」の途中で終わった%2を元に戻せませんでした。\n%3\n%4"
                          "ファイル「%5」と、フォルダ「%6」の件名「%1」のファイルを確かめてください。")
        .arg(job, command, why, keptFiles, ShownPath(journal), ShownPath(dataFolder));
}

QString CutJournalHeldOpen(const QString& job, const QString& command, const QString& journal) {
    // No file was changed, and nothing is undone until the journal file can be deleted. Until then
    // the job can be neither opened nor deleted.
    return QStringLiteral("件名「%1」の前回の%2は途中で終わっていましたが、%2の記録ファイル「%3」を元に戻したあとで削除できないため、"
                          "まだ元に戻していません。どのファイルも変えていません。\n")
               .arg(job, command, ShownPath(journal)) +
           HeldOpenReason() + QStringLiteral("そのプログラムでファイルを閉じてから、") + PickAgain() +
           QStringLiteral("それまでは、この件名を開くことも削除することもできません。");
}

// decided true says the cut delete could not be finished. false says it could not be undone.
QString CutDeleteStuck(const QString& job, bool decided, const QString& why) {
    return (decided ? QStringLiteral("件名「%1」の途中で終わった削除を、最後まで終えられませんでした。\n%2\n")
                    : QStringLiteral("件名「%1」の途中で終わった削除を元に戻せませんでした。\n%2\n"))
        .arg(job, why);
}

QString CutDeleteUndone(const QString& job) {
    return QStringLiteral("件名「%1」の前回の削除は途中で終わっていたため、削除前の状態に戻しました。"
                          "件名は削除されていません。")
        .arg(job);
}

// A file placed at the name after the cut delete is kept as it is, and the file from before the
// delete is named beside it.
QString CutDeletePlacedFile(const QString& file, const QString& earlier) {
    return QStringLiteral("ファイル「%1」は、途中で終わった削除のあとで同じ名前のファイルが置かれていたため、"
                          "置かれたファイルをそのまま残しました。削除の前のファイルは「%2」として残してあります。\n")
        .arg(ShownPath(file), ShownPath(earlier));
}

QString ComparePlacedFiles() {
    return QStringLiteral("置かれたファイルと削除の前のファイルを見比べて、件名のケースが正しいか確かめてください。");
}

QString JobNotDeleted(const QString& job, const QStringList& kept, const QStringList& why) {
    // kept and why are each joined one entry per line.
    return QStringLiteral("件名「%1」の次のファイルを削除できないため、件名を削除しませんでした。"
                          "どのファイルも削除していません。\n%2\n%3")
        .arg(job, kept.join('\n'), why.join('\n'));
}

// It starts with a newline so it can follow another message. The renamed files get their names
// back the next time the job is picked or the program starts.
QString SetAsideNotNamedBack(const QString& setAside, const QStringList& why) {
    return QStringLiteral("\n削除のために名前を変えた次のファイルは、元の名前に戻せませんでした。\n%1\n%2\n"
                          "この件名をもう一度選ぶか、プログラムを起動し直すと、元の名前に戻します。")
        .arg(setAside, why.join('\n'));
}

// The job is deleted, and the leftover files are deleted again at the next start.
QString JobDeletedFilesLeft(const QString& job, const QString& setAside, const QStringList& why) {
    return QStringLiteral("件名「%1」を削除しましたが、次のファイルを削除できませんでした。"
                          "プログラムを次に起動したときに、もう一度削除します。\n%2\n%3")
        .arg(job, setAside, why.join('\n'));
}

QString JobDeletedNotOpened(const QString& job) {
    return QStringLiteral("件名「%1」は削除されているため、開けません。").arg(job);
}

QString CutDeleteFinished(const QString& job) {
    return QStringLiteral("件名「%1」の前回の削除は途中で終わっていたため、削除を最後まで終えました。").arg(job);
}

QString CutDeleteNotOpened(const QString& job) {
    // The open is refused while a cut delete is still pending.
    return QStringLiteral("件名「%1」の前回の削除が途中で終わったままのため、開けません。").arg(job);
}

QString CutCommandNotOpened(const QString& job, const QString& command) {
    return QStringLiteral("件名「%1」の途中で終わった%2を元に戻せなかったため、開けません。").arg(job, command);
}

// The open is refused because the file did not read as a job file. why follows on its own line.
QString JobFileNotOpened(const QString& job, const QString& why) {
    return QStringLiteral("「%1」は件名のファイルとして読み込めなかったため、開けません。\n%2").arg(job, why);
}

QString JobFileUnread(const QString& job, const QString& why) {
    return QStringLiteral("「%1」は件名のファイルとして読み込めませんでした。\n%2").arg(job, why);
}

// Earlier item files under this job's name block the name. They are listed one per line under the
// data folder they must be moved out of.
QString EarlierItemFilesLeft(const QString& job, const QString& dataFolder, const QStringList& files) {
    return QStringLiteral("件名「%1」の以前の計算データのファイルが残っているため、この件名は使えません。\n"
                          "フォルダ「%2」の次のファイルを移すか削除してください。\n%3")
        .arg(job, ShownPath(dataFolder), files.join('\n'));
}

// Typed values and cases stay in the window when the job file cannot be read again.
QString JobFileNotReread(const QString& job, const QString& why) {
    return QStringLiteral("件名のファイル「%1」を読み込み直せませんでした。入力した値とケースは、このウィンドウにそのまま残しています。\n%2")
        .arg(job, why);
}

// Clicking again recreates the job file from the window's cases. For a delete, the case is removed
// first and the remaining cases are written.
QString JobFileGone(const QString& job, bool deleting) {
    return deleting ? QStringLiteral("件名のファイル「%1」がなくなっています。入力した値とケースは、このウィンドウにそのまま残しています。\n"
                                     "もう一度「削除」をクリックすると、ケースを削除して、このウィンドウの残りのケースで件名のファイルを作り直します。")
                          .arg(job)
                    : QStringLiteral("件名のファイル「%1」がなくなっています。入力した値とケースは、このウィンドウにそのまま残しています。\n"
                                     "「計算結果の保存」をクリックすると、このウィンドウのケースで件名のファイルを作り直します。")
                          .arg(job);
}

}  // namespace FileMessages
