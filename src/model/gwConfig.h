#pragma once

// The program's settings file Config.Dat in the user folder. TConfig holds the values the
// program keeps for the whole run (read when the main window is made, partly written back at
// exit). Other parts keep further keys in the same file and read and write them through
// ConfigIni() themselves (Editor: UserFont, UserFontSize; Publish: Backup, LastChoice ...).

#include "gwCommonFunc.h"
#include "gwIniFile.h"

#include <QString>
#include <QStringList>

struct TConfig
{
    // General (read only)
    int MinWidth = 10;
    int MinHeight = 10;
    QString SlideShowName = QStringLiteral("bcastr31.swf");
    // Export (read only; the folder names are lower-cased when read)
    QString SubDir = QStringLiteral("images");
    QString DlSubDir = QStringLiteral("files");
    QString DefaultExt = QStringLiteral(".html");
    // Path (written at exit). FlashPath and SoundPath default to the data folder + "flash"
    // and + "sound", without a trailing separator.
    QString OpenPath;
    QString SavePath;
    QString ImagePath;
    QString ExportPath;
    QString FlashPath;
    QString SoundPath;
    // Editor (written at exit)
    bool ShowGrid = false;
    bool SnapToGrid = false;
    int GridSize = 20;
    TColor GridColor = 12632256; // silver
    bool ShowGuide = false;
    int GuideWidth = 800;
    int GuideHeight = 600;
    bool ShowContent = true;
    bool PanelFloat = false;
    int PanelLeft = -1;
    int PanelTop = -1;
    // Publish (written at exit)
    bool EnableIEAcFix = true;
};

// Reads every key of the table above from ini, with its default when absent.
TConfig ReadConfig(const TIniFile &ini);
// Writes the keys of the sections Path, Editor and Publish.
void WriteConfig(TIniFile &ini, const TConfig &config);
// Empty ExportPath becomes the documents folder + "My Webs/" (only "/" appended when the
// documents folder does not exist), created when missing; an empty ImagePath then becomes the
// pictures folder. Returns false when the export folder could not be made.
bool ApplyPathDefaults(TConfig &config);

// The custom colours of the colour dialog: 16 lines ColorA=rrggbb .. ColorP=rrggbb (Misc,
// CustomColor, as comma text); the 16 defaults FFFFFF when the key is empty or absent.
QStringList ReadCustomColors(const TIniFile &ini);
void WriteCustomColors(TIniFile &ini, const QStringList &colors);
QStringList DefaultCustomColors();

// The run's settings file, loaded from ConfigFilePath() on first use.
TIniFile &ConfigIni();
// The run's values: read from ConfigIni() with the path defaults applied on first use.
TConfig &Config();
// Writes Config() into ConfigIni() (Path, Editor, Publish) and saves the file. False when the
// file cannot be written (the old file stays as it was).
bool SaveConfig();
// Forgets the loaded file and values (tests, or after the user folder changed).
void ResetConfig();
