#pragma once

// Drawn pictures kept between runs, so that a site whose drawings did not change is exported,
// previewed and published without drawing again.
//
// An entry is found by the drawing's key (DrawingKey): a hash of everything the renderers read
// for the element (every attribute of its node and of the nodes below, the size, time and
// identity of every file an attribute names, the font files the captions resolve to) and of
// the renderers' own version. An entry holds the GIF files of one drawing with a checksum;
// one that does not check out is drawn again and replaced. A hit is a copy of the bytes into
// the work folder, never a link, so an edited output file never changes the cache.
//
// The folder is $QUILLMARK_CACHE, else <user folder>/RenderCache/ when $QUILLMARK_HOME is set,
// else the per-user cache location + "Quillmark V2/Render/". It is held under a size limit
// ($QUILLMARK_RENDER_CACHE_MB, default 256; 0 turns the cache off); the least recently used
// entries go first.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>

class TXMLWebComponent;

// Changed whenever a renderer draws any picture differently.
constexpr int kRendererVersion = 2;

// The key of an element's drawing: 32 hexadecimal characters.
QString DrawingKey(const TXMLWebComponent &element);

class TRenderCache
{
public:
    // The files of one drawing: a name suffix ("" for one picture, "0i.gif" ... for the
    // buttons of a bar) and the file's bytes.
    using TFiles = QList<QPair<QString, QByteArray>>;

    // folder empty or limit 0: a cache that keeps nothing.
    TRenderCache(const QString &folder, qint64 limitBytes);

    // The process's cache, from the environment.
    static TRenderCache &Instance();
    // Forgets the process's cache: the next Instance() reads the environment again (tests).
    static void ResetInstance();

    bool Enabled() const { return !m_folder.isEmpty() && m_limit > 0; }
    QString Folder() const { return m_folder; }
    // The files of key; false (files empty) when there is no entry or it is damaged.
    bool Fetch(const QString &key, TFiles &files);
    // Keeps the files under key; a failure to write costs only the saving.
    void Store(const QString &key, const TFiles &files);
    // Removes the least recently used entries until the folder holds at most the limit.
    void Trim();

    QString EntryPath(const QString &key) const;

private:
    QString m_folder;
    qint64 m_limit;
    QMutex m_mutex;
    qint64 m_storedSinceTrim = 0;
    bool m_trimmed = false;
};
