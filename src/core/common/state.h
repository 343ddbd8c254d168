#pragma once
// The shared state of the run: the job, the current item, the section slots
// and the output surface. Lives for the whole run.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "common/command_line.h"
#include "common/design_item.h"
#include "common/drawing_surface.h"
#include "common/record.h"
#include "common/section.h"

struct AppState {
    QString JobName;
    QString JobFilePath;
    std::optional<int> CurrentItemNo;
    QString CurrentItemLetter;
    SectionSlotArray SectionSlots{};

    // Absolute folders; the "current folder" is program state, not the process's.
    QString ProgramFolder;
    QString CurrentFolder;

    // OutputSurface: a drawing target, or the form that calls the catalogue.
    DrawingSurface* Surface = nullptr;
    SectionListOwner* CatalogueForm = nullptr;
};

AppState& State();

// Entry of SectionSlots that CurrentItemNo names (0 when unset).
int CurrentSlotIndex();
SectionProperties& CurrentSection();

void SetOutputSurface(DrawingSurface* surface);
void SetOutputSurface(SectionListOwner* form);
// What sheets draw on: the surface, or a sink when OutputSurface holds a form.
DrawingSurface& Out();

// The data root (job files; item files in DataFile below it): the folder
// the command line names with "--data", else the user's data folder.
// Messages in Japanese, or in English where japanese is false.
bool DataRootFromArguments(const CommandLineAnswer& line, QString* root, QString* error, bool japanese = true);
// The same from arguments as main() gets them, read by ReadCommandLine;
// false with its message for arguments it refuses.
bool DataRootFromArguments(const QStringList& args, QString* root, QString* error);
// Makes the folder if needed, checks that the program can write in it (or,
// where it cannot, that it holds jobs to read and print) and makes it the
// program folder.
bool UseDataRoot(const QString& root, QString* error, bool japanese = true);
// Why a data folder could not be made, where that can be told: the drive
// or network share it lies on is not there (where: "Q:", "//server/share"),
// or the nearest folder above it takes no new folder (where: that folder).
struct DataFolderCause {
    enum class Kind { Unknown, NoDrive, NoShare, FolderTakesNothing };
    Kind kind = Kind::Unknown;
    QString where;
};
DataFolderCause WhyDataFolderNotMade(const QString& root);
// What UseDataRoot says in Japanese: a file at the folder's name, a file
// (file) at a folder's name above it, a folder not made (why, and what to
// do), or one that holds no job and cannot be written.
QString DataFolderIsAFile(const QString& root);
QString DataFolderBelowAFile(const QString& root, const QString& file);
QString DataFolderNotMade(const QString& root, const DataFolderCause& cause = {});
QString DataFolderNotWritable(const QString& root);

QString DataFileFolder();          // <program folder>/DataFile
QString ItemFilePath(ItemId id);   // DataFile/<JobName><suffix>
QString JobFilePathFor(const QString& name);

// Entering a job empties every item's cases and result arrays; items
// register how to empty their own.
void RegisterJobReset(std::function<void()> reset);
void ResetJobState();
