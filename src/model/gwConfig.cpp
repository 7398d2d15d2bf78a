/*
 * Reads and writes the program's settings between a TIniFile and a TConfig value. It also fills
 * missing folders from the user's standard locations and keeps the custom colour list. ConfigIni
 * and Config each create their object on first use and keep it in one shared state. Config reads
 * the values through ConfigIni and then applies path defaults. SaveConfig writes the current
 * values back and saves the file. ResetConfig drops both objects, so the next call reads the file
 * again.
 */
#include "gwConfig.h"

#include <QStandardPaths>

#include <memory>

namespace {
const QString kGeneral = QStringLiteral("General");
const QString kExport = QStringLiteral("Export");
const QString kPath = QStringLiteral("Path");
const QString kEditor = QStringLiteral("Editor");
const QString kPublish = QStringLiteral("Publish");
const QString kMisc = QStringLiteral("Misc");

// Both members start empty and are created lazily by ConfigIni and Config. Clearing them forces a
// fresh read.
struct TConfigState
{
    std::unique_ptr<TIniFile> ini;
    std::unique_ptr<TConfig> values;
};

TConfigState &state()
{
    // A function-local static, so the state is created on first use.
    static TConfigState s;
    return s;
}
} // namespace

// Each key falls back to the value a default-constructed TConfig already holds, so a missing key
// keeps the built-in setting.
TConfig ReadConfig(const TIniFile &ini)
{
    TConfig c;
    c.MinWidth = ini.ReadInteger(kGeneral, QStringLiteral("MinWidth"), c.MinWidth);
    c.MinHeight = ini.ReadInteger(kGeneral, QStringLiteral("MinHeight"), c.MinHeight);
    c.SlideShowName = ini.ReadString(kGeneral, QStringLiteral("SlideShowName"), c.SlideShowName);

    // Both become folder names inside export targets: one clean component each.
    const auto folderName
        = [](const QString &name) { return name.isEmpty() ? name : CleanFileName(name.toLower()); };
    // An empty setting stays empty. CleanFileName would otherwise turn it into "_".
    c.SubDir = folderName(ini.ReadString(kExport, QStringLiteral("SubDir"), c.SubDir));
    c.DlSubDir = folderName(ini.ReadString(kExport, QStringLiteral("DlSubDir"), c.DlSubDir));
    c.DefaultExt = ini.ReadString(kExport, QStringLiteral("DefaultExt"), c.DefaultExt);

    // The four user folders default to empty. ApplyPathDefaults fills ExportPath, and ImagePath
    // along with it, afterwards.
    c.OpenPath = ini.ReadString(kPath, QStringLiteral("OpenPath"), QString());
    c.SavePath = ini.ReadString(kPath, QStringLiteral("SavePath"), QString());
    c.ImagePath = ini.ReadString(kPath, QStringLiteral("ImagePath"), QString());
    c.ExportPath = ini.ReadString(kPath, QStringLiteral("ExportPath"), QString());
    // The flash and sound folders default to subfolders of DataFolder().
    c.FlashPath = ini.ReadString(kPath, QStringLiteral("FlashPath"),
                                 DataFolder() + QStringLiteral("flash"));
    c.SoundPath = ini.ReadString(kPath, QStringLiteral("SoundPath"),
                                 DataFolder() + QStringLiteral("sound"));

    c.ShowGrid = ini.ReadBool(kEditor, QStringLiteral("ShowGrid"), c.ShowGrid);
    c.SnapToGrid = ini.ReadBool(kEditor, QStringLiteral("SnapToGrid"), c.SnapToGrid);
    c.GridSize = ini.ReadInteger(kEditor, QStringLiteral("GridSize"), c.GridSize);
    // The colour is stored as an int in the file and converted back to TColor in both directions.
    c.GridColor = TColor(ini.ReadInteger(kEditor, QStringLiteral("GridColor"), int(c.GridColor)));
    c.ShowGuide = ini.ReadBool(kEditor, QStringLiteral("ShowGuide"), c.ShowGuide);
    c.GuideWidth = ini.ReadInteger(kEditor, QStringLiteral("GuideWidth"), c.GuideWidth);
    c.GuideHeight = ini.ReadInteger(kEditor, QStringLiteral("GuideHeight"), c.GuideHeight);
    c.ShowContent = ini.ReadBool(kEditor, QStringLiteral("ShowContent"), c.ShowContent);
    c.PanelFloat = ini.ReadBool(kEditor, QStringLiteral("PanelFloat"), c.PanelFloat);
    c.PanelLeft = ini.ReadInteger(kEditor, QStringLiteral("PanelLeft"), c.PanelLeft);
    c.PanelTop = ini.ReadInteger(kEditor, QStringLiteral("PanelTop"), c.PanelTop);

    c.EnableIEAcFix = ini.ReadBool(kPublish, QStringLiteral("EnableIEAcFix"), c.EnableIEAcFix);
    return c;
}

// Only the Path, Editor and Publish sections are written. General and Export are read but never
// written back here.
void WriteConfig(TIniFile &ini, const TConfig &c)
{
    ini.WriteString(kPath, QStringLiteral("OpenPath"), c.OpenPath);
    ini.WriteString(kPath, QStringLiteral("SavePath"), c.SavePath);
    ini.WriteString(kPath, QStringLiteral("ImagePath"), c.ImagePath);
    ini.WriteString(kPath, QStringLiteral("ExportPath"), c.ExportPath);
    ini.WriteString(kPath, QStringLiteral("FlashPath"), c.FlashPath);
    ini.WriteString(kPath, QStringLiteral("SoundPath"), c.SoundPath);

    ini.WriteBool(kEditor, QStringLiteral("ShowGrid"), c.ShowGrid);
    ini.WriteBool(kEditor, QStringLiteral("SnapToGrid"), c.SnapToGrid);
    ini.WriteInteger(kEditor, QStringLiteral("GridSize"), c.GridSize);
    ini.WriteInteger(kEditor, QStringLiteral("GridColor"), int(c.GridColor));
    ini.WriteBool(kEditor, QStringLiteral("ShowGuide"), c.ShowGuide);
    ini.WriteInteger(kEditor, QStringLiteral("GuideWidth"), c.GuideWidth);
    ini.WriteInteger(kEditor, QStringLiteral("GuideHeight"), c.GuideHeight);
    ini.WriteBool(kEditor, QStringLiteral("ShowContent"), c.ShowContent);
    ini.WriteBool(kEditor, QStringLiteral("PanelFloat"), c.PanelFloat);
    ini.WriteInteger(kEditor, QStringLiteral("PanelLeft"), c.PanelLeft);
    ini.WriteInteger(kEditor, QStringLiteral("PanelTop"), c.PanelTop);

    ini.WriteBool(kPublish, QStringLiteral("EnableIEAcFix"), c.EnableIEAcFix);
}

bool ApplyPathDefaults(TConfig &c)
{
    // Nothing is changed when an export folder is already set, including the image folder.
    if (!c.ExportPath.isEmpty())
        return true;
    const QString documents = IncludeTrailingBackslash(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    c.ExportPath = documents;
    // The image folder gets a default only together with a new export folder.
    if (c.ImagePath.isEmpty())
        c.ImagePath = IncludeTrailingBackslash(
            QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // "My Webs/" is added only when the documents folder exists. Otherwise the documents path
    // itself is used and created.
    if (DirectoryExists(documents))
        c.ExportPath += QStringLiteral("My Webs/");
    // The result reports whether the export folder exists after creation. Config ignores it.
    return ForceDirectories(c.ExportPath);
}

QStringList DefaultCustomColors()
{
    QStringList colors;
    // Sixteen entries, "ColorA=FFFFFF" through "ColorP=FFFFFF".
    for (char letter = 'A'; letter <= 'P'; ++letter)
        colors.append(QStringLiteral("Color") + QLatin1Char(letter) + QStringLiteral("=FFFFFF"));
    return colors;
}

QStringList ReadCustomColors(const TIniFile &ini)
{
    const QStringList colors
        = SplitCommaText(ini.ReadString(kMisc, QStringLiteral("CustomColor"), QString()));
    // An empty or missing entry gives the sixteen white defaults.
    return colors.isEmpty() ? DefaultCustomColors() : colors;
}

void WriteCustomColors(TIniFile &ini, const QStringList &colors)
{
    ini.WriteString(kMisc, QStringLiteral("CustomColor"), CommaText(colors));
}

TIniFile &ConfigIni()
{
    TConfigState &s = state();
    // The file is opened at ConfigFilePath() on first use and reused after that.
    if (!s.ini)
        s.ini = std::make_unique<TIniFile>(ConfigFilePath());
    return *s.ini;
}

TConfig &Config()
{
    TConfigState &s = state();
    if (!s.values) {
        s.values = std::make_unique<TConfig>(ReadConfig(ConfigIni()));
        // Path defaults are applied once, when the values are first read.
        ApplyPathDefaults(*s.values);
    }
    return *s.values;
}

bool SaveConfig()
{
    // Calling Config() here loads the values first if nothing has read them yet.
    WriteConfig(ConfigIni(), Config());
    return ConfigIni().Save();
}

void ResetConfig()
{
    // Replacing the state destroys both objects. The next ConfigIni or Config call reads the file
    // again.
    state() = TConfigState();
}
